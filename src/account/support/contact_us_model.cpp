/*
 * Loads the support conversation and sends new messages through APIManager, leaving the results in
 * members for the window to read. Both requests share one pair of callbacks, looked up when the
 * reply arrives, so a request begun before the last one has answered takes over its outcome. A
 * sent message is filled in from the account record, the level progress and the device. The free
 * functions at the end prepare a reply for drawing and decide whether a tapped link may be opened.
 */
#include "account/support/contact_us_model.h"

#include <regex>

#include "engine/core/strings.h"
#include "engine/text/rich_text.h"
#include "framework/core/debug_util.h"
#include "framework/device/device_helper.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_group_system.h"
#include "network/api_manager.h"
#include "network/network_status.h"
#include "proto/user_complain.pb.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

StorageCommon& Common() { return *StorageManager::GetStorage<StorageCommon>(); }

proto::UserComplainMessage Describe(const std::string& email, const std::string& text) {
  const StorageCommon& common = Common();
  proto::UserComplainMessage message;
  message.set_player_id(common.PlayerId());
  message.set_message(text);
  message.set_message_type(proto::UserComplainMessage::COMPLAIN);
  // The time is the device's own clock, in milliseconds. The cell added after a send shows this
  // same value.
  message.set_created_at(static_cast<uint64_t>(TimeUtils::DeviceMilliseconds()));
  message.set_email(email);
  message.set_revenue_usd_cents(common.RevenueUSDCents());
  message.set_last_level(static_cast<uint32_t>(LevelGroupSystem::Instance().GetCurLevelCountIdx()));
  message.set_device_type(DeviceHelper::GetDeviceType());
  message.set_device_model(DeviceHelper::GetDeviceModel());
  message.set_device_memory(std::to_string(DeviceHelper::GetTotalMemory()));
  message.set_network_type(std::string(EnumName(DeviceHelper::GetNetworkStatus())));
  message.set_res_version(common.ResVersion());
  message.set_native_version(std::to_string(DeviceHelper::GetVersionCode()));
  message.set_platform(static_cast<proto::Platform>(DeviceHelper::GetPlatform()));
  return message;
}

}  // namespace

void ContactUsModel::GetMessageList(Action<> resultCB, Action<> errorCB) {
  ResultCB = std::move(resultCB);
  ErrorCB = std::move(errorCB);
  APIManager::Instance().Send<proto::SListUserComplainMessage>(
      proto::CListUserComplainMessage(),
      Guard(this,
            [this](const proto::SListUserComplainMessage& reply) {
              // Stored before the callback runs, because the window reads MessageList inside it. A
              // failed request leaves the former list in place.
              MessageList = std::make_shared<const proto::SListUserComplainMessage>(reply);
              if (ResultCB) ResultCB();
            }),
      Guard(this, [this](ErrorCode code, const std::string& message, const proto::SListUserComplainMessage*) {
        if (ErrorCB) ErrorCB();
        DebugUtil::Log("ContactUs get messageList failed errno = {0} errmsg = {1}", EnumName(code), message);
      }));
}

void ContactUsModel::SenMyMessage(const std::string& email, const std::string& message, Action<> resultCB,
                                  Action<> errorCB) {
  ResultCB = std::move(resultCB);
  ErrorCB = std::move(errorCB);
  proto::CSendUserComplainMessage request;
  *request.mutable_message() = Describe(email, message);
  // The window draws the sent message from this copy, as the reply is not looked at. It is set
  // before the outcome is known, so read it from the success callback.
  TempSendMessage = std::make_shared<const proto::UserComplainMessage>(request.message());
  APIManager::Instance().Send<proto::SSendUserComplainMessage>(
      request,
      Guard(this,
            [this] {
              if (ResultCB) ResultCB();
            }),
      Guard(this, [this](ErrorCode code, const std::string& text, const proto::SSendUserComplainMessage*) {
        DebugUtil::Log("ContactUs send message failed errno = {0} errmsg = {1}", EnumName(code), text);
        if (ErrorCB) ErrorCB();
      }));
}

std::string ContactUsModel::GetSubscribeEmailAddress() {
  const StorageCommon& common = Common();
  // An address that is missing and one that is empty are treated alike: both fall through to the
  // Facebook one.
  if (const std::string email = common.Email().value_or(""); !email.empty()) return email;
  return common.FacebookEmail();
}

std::string ReplyAsRichText(std::string_view text) {
  // The host needs at least one dot. No character the pattern accepts is an angle bracket, so a
  // match can go between the tags unescaped.
  static const std::regex kAddress(R"(https?://([\w-]+\.)+[\w-]+(/[\w\-./?%&=]*)?)");
  std::string shown;
  const std::string source(text);
  auto rest = source.cbegin();
  for (std::sregex_iterator match(source.cbegin(), source.cend(), kAddress), end; match != end; ++match) {
    // The text between two addresses is escaped by itself; escaping the finished string would also
    // break the link tags added below.
    shown += RichText::Escape(std::string_view(&*rest, static_cast<size_t>((*match)[0].first - rest)));
    const std::string address = match->str();
    shown += "<link=" + address + "><u><color=#1F7AD1>" + address + "</color></u></link>";
    rest = (*match)[0].second;
  }
  // Without a match this is the whole text. When an address ends the text, the piece is empty.
  shown += RichText::Escape(std::string_view(source).substr(static_cast<size_t>(rest - source.cbegin())));
  return shown;
}

bool IsWebAddress(std::string_view address) {
  // The lower-case copy serves the comparison alone, so a scheme in capitals passes too.
  const std::string lower = Strings::ToLower(address);
  return lower.starts_with("https://") || lower.starts_with("http://");
}

}  // namespace velmora
