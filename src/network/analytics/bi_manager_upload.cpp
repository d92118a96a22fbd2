/*
 * Takes events from the queue in batches, describes the player, device and app they came from, and
 * sends them to the game server. BuildBatch fills one common block through DescribeUpload and
 * copies it into each event it removes from the queue. From then on the events live only in the
 * batch that Upload and its callbacks hold. Upload is a coroutine that waits for a network, sends,
 * and on failure starts a new run of itself with a higher attempt number.
 */
#include <fmt/format.h>

#include <algorithm>

#include "engine/timing/clock.h"
#include "framework/device/device_helper.h"
#include "framework/services/account_ports.h"
#include "network/analytics/bi_manager.h"
#include "network/analytics/ports.h"
#include "network/api_manager.h"
#include "network/network_status.h"
#include "network/remote/changeable_config.h"
#include "proto/bi.pb.h"
#include "storage/device_id.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

using Block = proto::BiEvent::Common;

// Daylight saving only ever adds, in one half of the year or the other.
double StandardUtcOffsetHours() {
  // Berlin has offsets of 1 in January and 2 in July, Sydney 11 and 10, so the minimum gives the
  // standard offsets 1 and 10 on both sides of the equator.
  const int year = Clock::UtcNow().Year();
  return std::min(Clock::UtcOffsetAt({year, 1, 1}), Clock::UtcOffsetAt({year, 7, 1})).TotalHours();
}

const char* NameOf(DeviceHelper::NetworkStatus status) {
  // The status is the index, so the names must stay in the order of DeviceHelper::NetworkStatus,
  // and a new status needs a name here too.
  constexpr const char* kNames[] = {"Unknown", "NoNetwork", "Cellular", "Wifi"};
  return kNames[static_cast<int>(status)];
}

proto::PlayerType PlayerTypeOf(const StorageCommon& player) {
  // Facebook wins: a player with both a Facebook binding and an email counts as Facebook. A
  // missing email and an empty one both mean guest.
  if (networkAccount->HasBindFacebook()) return proto::PLAYER_TYPE_FACEBOOK;
  return player.Email().value_or("").empty() ? proto::PLAYER_TYPE_GUEST : proto::PLAYER_TYPE_EMAIL;
}

void DescribePlayer(const StorageCommon& player, Block& block) {
  block.set_player_id(player.PlayerId());
  block.set_player_type(PlayerTypeOf(player));
  block.set_player_name(player.Name());
  block.set_player_email(player.Email().value_or(""));
  block.set_facebook_id(player.FacebookId());
  block.set_facebook_email(player.FacebookEmail());
  block.set_facebook_name(player.FacebookName());
  block.set_installed_at(player.InstalledAt());
  block.set_revenue_usd_cents(player.RevenueUSDCents());
  block.set_adid(player.Adid());
  block.set_idfa(player.Idfa());
  block.set_adjust_id(player.AdjustId());
  block.set_device_country(player.Country());
  block.set_resource_version(player.ResVersion());
  block.set_user_group_ad(static_cast<uint32_t>(player.AdsPredictUserGroup()));
  block.set_campaign_type_code(player.CampaignTypeCode());
  block.mutable_abtest_map()->insert(player.Abtests().begin(), player.Abtests().end());
  // For a player who is no target the field stays unset, while the map above is sent either way.
  if (ChangeableConfig::Instance().IsTargetPlayer()) block.set_abtests(ChangeableConfig::Instance().GetGroups());
}

void DescribeDevice(Block& block) {
  block.set_platform(static_cast<proto::Platform>(DeviceHelper::GetPlatform()));
  block.set_device_id(DeviceHelper::GetDeviceId());
  block.set_device_os_name(DeviceHelper::GetOSName());
  block.set_device_os_version(DeviceHelper::GetOSVersion());
  block.set_device_screen_resolution(DeviceHelper::GetResolution());
  block.set_device_language(DeviceHelper::GetLanguage());
  block.set_device_memory(std::to_string(DeviceHelper::GetTotalMemory()));
  block.set_device_model(DeviceHelper::GetDeviceModel());
  block.set_device_type(DeviceHelper::GetDeviceType());
  // An offset of 5.5 is written as "5.5", where std::to_string would give "5.500000".
  block.set_device_timezone(fmt::format("{}", StandardUtcOffsetHours()));
  block.set_network_type(NameOf(DeviceHelper::GetNetworkStatus()));
  block.set_ip(DeviceHelper::GetLocalIp());
}

void DescribeApp(Block& block) {
  const APIManager& api = APIManager::Instance();
  const StorageManager& storage = StorageManager::Instance();
  block.set_environment("prod");
  block.set_client_version(std::to_string(DeviceHelper::GetVersionCode()));
  block.set_client_version_name(DeviceHelper::GetAppVersion());
  // This is server time at the moment the batch is described, the same for each event in it, and
  // not the time the event was reported. Upload takes sent_at from the device instead.
  block.set_created_at(api.GetServerTime());
  block.set_has_login(api.HasLogin());
  block.set_has_network(api.HasNetwork());
  block.set_local_version(storage.LocalVersion());
  block.set_remote_version_ack(storage.RemoteVersionACK());
  block.set_remote_version_local(storage.RemoteVersionSYN());
}

}  // namespace

// Storage has to be ready because the description reads the player's record and the save versions.
// An empty queue answers false before the other managers are asked.
bool BIManager::CanUpload() const {
  return _eventQueue.Size() > 0 && APIManager::Instance().HasNetwork() && APIManager::Instance().Inited() &&
         StorageManager::Instance().Inited();
}

// Needs an existing StorageCommon, since the result of GetStorage is dereferenced at once;
// BuildBatch looks for it first.
Block BIManager::DescribeUpload() const {
  Block block;
  DescribePlayer(*StorageManager::GetStorage<StorageCommon>(), block);
  DescribeDevice(block);
  DescribeApp(block);

  TextMap extras;
  if (_extraCommonFiller) _extraCommonFiller(extras);
  block.mutable_common_extras()->insert(extras.begin(), extras.end());
  // A group dictionary that has been set replaces the hub's groups as a whole; the two are never
  // merged.
  const TextMap groups = _userGroupDic ? *_userGroupDic : biConfigHub->GetStatusInfo();
  block.mutable_user_groups()->insert(groups.begin(), groups.end());
  return block;
}

BIManager::Batch BIManager::BuildBatch() {
  // Before anything leaves the queue, so that a failure here loses no event.
  std::optional<Block> block;
  // Without a player record the events still go out, but with no common block and no sequence
  // number.
  if (StorageManager::FindStorage<StorageCommon>()) block = DescribeUpload();

  const auto batch = std::make_shared<proto::CSendEvents>();
  _eventQueue.MoveOldestTo(*batch, BATCH_SIZE);
  if (!block) return batch;
  for (proto::BiEvent& event : *batch->mutable_bi_events()) {
    // The one block is reused and only its number changes: with _sequence at 7, three events get
    // 7, 8 and 9, and the next batch starts at 10. A retry sends the same batch, so its numbers
    // stay as they are.
    block->set_sequence(_sequence++);
    *event.mutable_common() = *block;
  }
  return batch;
}

Routine BIManager::Upload(Batch batch, int attempt) {
  // Attempts 1, 2 and 3 wait 2, 4 and 8 seconds; attempt 0 skips the wait before the send.
  const auto backOff = [](int doublings) { return Seconds(static_cast<float>(1 << doublings)); };
  if (attempt > 0) co_await backOff(attempt);
  // Time spent offline uses up no retries.
  while (!APIManager::Instance().HasNetwork()) {
    attempt = std::max(attempt, 1);
    co_await backOff(attempt);
  }

  // Stamped anew on each attempt, after the waiting, so it tells when this send began.
  batch->set_sent_at(DeviceHelper::CurrentTimeMillis());
  APIManager::Instance().Send<proto::SSendEvents>(*batch, Bind(this, &BIManager::LocalBackupImmediately),
                                                  Guard(this, [this, batch, attempt] {
                                                    // The callback shares ownership of the batch, which
                                                    // therefore outlives this coroutine; the coroutine
                                                    // ends without waiting for the answer. Once attempt
                                                    // reaches SEND_MAX_RETRY no further run is started
                                                    // and the batch is released.
                                                    if (attempt < SEND_MAX_RETRY)
                                                      StartRoutine(Upload(batch, attempt + 1));
                                                  }));
}

}  // namespace velmora
