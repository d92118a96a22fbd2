/*
 * Asks the server for its announcements, settles on one for this player and downloads its picture.
 * The reply goes to Choose, which puts one entry after another in Data and tests it with
 * GetOpenState, so the same check serves for choosing and for asking later whether the popup may
 * show. An entry's conditions are JSON text, checked against a table of filters by name. LoadImage
 * runs as a routine, so wwwImage is filled some time after Data, or stays empty when the download
 * fails.
 */
#include "services/new_event_model.h"

#include "engine/core/numbers.h"
#include "engine/data/json.h"
#include "engine/net/http_client.h"
#include "framework/core/debug_util.h"
#include "framework/device/device_helper.h"
#include "framework/services/account_ports.h"
#include "framework/utils/time_utils.h"
#include "network/api_manager.h"
#include "proto/others.pb.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

constexpr int kPlatform = static_cast<int>(DeviceHelper::GetPlatform());

// Both ends of the range count as inside.
bool InstalledWithin(const Json& range) {
  const uint64_t installedAt = StorageManager::GetStorage<StorageCommon>()->InstalledAt();
  const uint64_t earliest = range.At(0).AsUInt64();
  const uint64_t latest = range.At(1).AsUInt64();
  return installedAt >= earliest && installedAt <= latest;
}

bool MatchesFacebook(const Json& bound) { return bound.AsBool() == networkAccount->HasBindFacebook(); }

// A single cent of revenue is enough to count as paid.
bool MatchesPaid(const Json& paid) {
  return paid.AsBool() == (StorageManager::GetStorage<StorageCommon>()->RevenueUSDCents() != 0);
}

bool MatchesPlatform(const Json& platform) { return platform.AsInt() == kPlatform; }

// The keys are platform numbers written as text. An entry of 50 for this platform lets version
// code 49 through and stops 50; a platform without an entry passes.
bool IsOlderThan(const Json& versionsByPlatform) {
  for (const auto& [platform, version] : versionsByPlatform.Members()) {
    if (Numbers::ParseInt(platform) == kPlatform) return DeviceHelper::GetVersionCode() < version.AsInt();
  }
  return true;
}

// Filters that cannot be read let everybody through.
bool PassesFilters(const std::string& playerCondition) {
  constexpr std::pair<const char*, bool (*)(const Json&)> kFilters[] = {
      {"createdTimeRange", InstalledWithin}, {"isFacebook", MatchesFacebook},   {"isPaid", MatchesPaid},
      {"platform", MatchesPlatform},         {"maxNativeVersion", IsOlderThan},
  };
  if (playerCondition.empty()) return true;
  try {
    const Json conditions = Json::Parse(playerCondition);
    // The order matters for conditions that throw: a filter earlier in the table can still reject
    // the player before the unreadable one is reached.
    for (const auto& [name, passes] : kFilters) {
      const Json* condition = conditions.Find(name);
      // A condition that the announcement leaves out is not checked; those present must all hold.
      if (!condition || passes(*condition)) continue;
      DebugUtil::Log("New Event : rejected by {0}", name);
      return false;
    }
  } catch (const std::exception& error) {
    DebugUtil::LogError(error);
  }
  return true;
}

void LogFailure(ErrorCode code, const std::string& text, const proto::SListAnnouncements* reply) {
  DebugUtil::LogError("New Event : 获取版本升级公告 - 失败, error code : {0}, string : {1}, message : {2}", code, text,
                      reply ? reply->ShortDebugString() : "");
}

}  // namespace

void NewEventModel::GetUpdateInfo() {
  APIManager::Instance().Send<proto::SListAnnouncements>(proto::CListAnnouncements(),
                                                         Bind(this, &NewEventModel::Choose), LogFailure);
}

bool NewEventModel::GetOpenState() const {
  if (!Data) return false;
  // The cast comes before the multiplication so that it is done in 64 bits: thirty days are
  // 2,592,000 seconds, and as milliseconds they no longer fit in 32.
  const int64_t coolUntil = LastPopWindowTime + static_cast<int64_t>(Data->cd_seconds()) * kMillisecondsPerSecond;
  return APIManager::Instance().GetServerTime() >= coolUntil && PassesFilters(Data->player_condition());
}

std::string NewEventModel::GetCustomizeMsg() const {
  if (!Data) return {};
  const auto& messages = Data->locale_msg_infos();
  for (const std::string& locale : {LocalizationManager::Instance().GetCurrentLocale(), std::string("en")}) {
    if (const auto found = messages.find(locale); found != messages.end()) return found->second;
  }
  return Data->msg_text();
}

Routine NewEventModel::LoadImage() {
  if (!Data || wwwImage || _loadingImage) co_return;

  // While the download is awaited wwwImage is still empty, so this flag is what stops a second
  // call from starting another one.
  _loadingImage = true;
  const std::shared_ptr<HttpCall> download = Http::Send({.url = Data->img_url()});
  co_await download;
  _loadingImage = false;
  if (download->Response().Succeeded()) wwwImage = Texture::FromBytes("Announcement", download->Response().body);
  if (!wwwImage) DebugUtil::LogError("New Event : no picture: {0}", download->Response().error);
}

void NewEventModel::Choose(const proto::SListAnnouncements& list) {
  for (int index = 0; index < list.announcement_size(); ++index) {
    // GetOpenState reads Data, so the candidate has to be stored before it can be tested.
    Data = std::make_shared<proto::Announcement>(list.announcement(index));
    if (!GetOpenState()) continue;
    DebugUtil::Log("New Event : announcement {0} matches", index + 1);
    StartRoutine(LoadImage());
    return;
  }
  // The loop leaves the last rejected entry in Data; without this it would pass for the chosen
  // one, and its message would be given out.
  Data = nullptr;
  DebugUtil::Log("New Event : no announcement matches");
}

}  // namespace velmora
