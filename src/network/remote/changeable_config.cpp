/*
 * Serves configuration values, remote ones before registered defaults, and keeps the player's test
 * group. A fetch passes through FetchDataAsync, FetchComplete, the service's activation and
 * OnFetchSuccess, and is posted to the engine after the fetch and again after the activation.
 * OnFetchSuccess then settles the group, asks the server which test group should take its place,
 * and merges the Taichi thresholds. The group lives in _groupId and in the preferences, which
 * carry it from one run to the next.
 */
#include "network/remote/changeable_config.h"

#include <algorithm>

#include "engine/core/strings.h"
#include "engine/data/preferences.h"
#include "engine/scene/engine.h"
#include "framework/core/debug_util.h"
#include "network/api_manager.h"
#include "network/firebase_state.h"
#include "network/ports.h"
#include "platform/tracking/analytics_service.h"
#include "platform/tracking/remote_config_service.h"
#include "proto/account.pb.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

constexpr char kPlatform[] = "android";
constexpr char kOtherCountries[] = "OTHERS";

bool IsServiceReady() { return FirebaseState::Instance().Initialized(); }

// Empty both when the service has not started and when it answers with empty text, so callers need
// one test only.
std::string RemoteString(const std::string& key) {
  return IsServiceReady() ? remoteConfigService->GetString(key) : std::string();
}

const char* TextOf(RemoteFetchInfo::Ending ending) {
  if (ending == RemoteFetchInfo::Ending::Canceled) return "Firebase RemoteConfig Fetch canceled.";
  if (ending == RemoteFetchInfo::Ending::Faulted) return "Firebase RemoteConfig Fetch encountered an error.";
  return "Firebase RemoteConfig Fetch completed successfully!";
}

void LogUnsuccessful(const RemoteFetchInfo& info) {
  if (info.status == RemoteFetchInfo::Status::Pending) {
    DebugUtil::Log("Latest Fetch call still pending.");
  } else if (info.failureReason == RemoteFetchInfo::FailureReason::Throttled) {
    DebugUtil::Log("Fetch throttled until {0}", info.throttledEndTime);
  } else if (info.failureReason == RemoteFetchInfo::FailureReason::Error) {
    DebugUtil::Log("Fetch failed for unknown reason");
  } else {
    DebugUtil::Log("Fetch failed for other reason : " + EnumName(info.failureReason));
  }
}

}  // namespace

const TaichiAC25Config ChangeableConfig::DEFAULT_TAICHI_AC_25_CONFIG{
    "", kPlatform, kOtherCountries, {0.97f, 0.64f, 0.46f, 0.35f, 0.26f}};

std::optional<std::string> ChangeableConfig::AddChangeableConfig(const std::string& key, const std::string& value) {
  if (key.empty() || value.empty()) return std::nullopt;
  _defaults[key] = value;
  // The result need not be the value just registered: with a default of 3 and a remote value of 5,
  // it is 5.
  return GetRemoteStringValue(key);
}

std::optional<std::string> ChangeableConfig::GetRemoteStringValue(const std::string& key) const {
  if (key.empty()) {
    DebugUtil::LogWarning("ChangeableConfig: key must not be null or empty");
    return std::nullopt;
  }
  if (std::string remote = RemoteString(key); !remote.empty()) return remote;
  const auto found = _defaults.find(key);
  return found == _defaults.end() ? std::nullopt : std::optional(found->second);
}

std::shared_ptr<const ChangeableConfig::FetchTask> ChangeableConfig::FetchDataAsync(bool fetchImmediately) {
  constexpr int kCacheHours = 12;
  if (!IsServiceReady()) {
    DebugUtil::Log("Firebase RemoteConfig Fetching data... Firebase Not Inited");
    return nullptr;
  }
  DebugUtil::Log("Firebase RemoteConfig Fetching data...");
  // Zero hours makes the service fetch afresh; otherwise values fetched within the last 12 hours
  // are recent enough.
  const TimeSpan cacheExpiry = TimeSpan::FromHours(DebugUtil::kDebugBuild || fetchImmediately ? 0 : kCacheHours);
  // Shared by the caller and the handlers, so it lives until the last of them lets go of it.
  auto task = std::make_shared<FetchTask>();
  remoteConfigService->Fetch(cacheExpiry, [this, task](RemoteFetchInfo info) {
    Engine::Instance().Post([this, info, task] { FetchComplete(info, task); });
  });
  return task;
}

void ChangeableConfig::FetchComplete(const RemoteFetchInfo& info, const std::shared_ptr<FetchTask>& task) {
  DebugUtil::Log(TextOf(info.ending));
  if (info.status != RemoteFetchInfo::Status::Success) {
    LogUnsuccessful(info);
    // A failed fetch is done too, or a routine waiting for the task would never go on.
    task->done = true;
    return;
  }
  // Until the activation has ended, the service still answers with the old values.
  const auto onActivated = [this, task, fetchTime = info.fetchTime] {
    task->done = true;
    _hasNewRemoteData = true;
    OnFetchSuccess();
    DebugUtil::Log("Remote data loaded and ready (last fetch time {0}).", fetchTime);
  };
  remoteConfigService->Activate([onActivated] { Engine::Instance().Post(onActivated); });
}

void ChangeableConfig::OnFetchSuccess() {
  // A group already held wins over the remote one.
  _groupId = GetGroups();
  if (IsServiceReady() && remoteConfigService->GetBool(REMOTE_CONFIG_PREDICT_KEY_FOR_MARKETING)) {
    analyticsService->LogEvent({"prediction_payer"});
  }
  if (!_groupId.empty()) RequestTestGroups();
  if (const std::string text = RemoteString(REMOTE_CONFIG_TAICHI_CONFIGS); !text.empty()) MergeTaichiConfigs(text);
}

void ChangeableConfig::RequestTestGroups() {
  proto::CGetTestGroups request;
  request.set_group_id(_groupId);
  APIManager::Instance().Send<proto::SGetTestGroups>(
      request,
      [this](const proto::SGetTestGroups& reply) {
        // Only the first group counts, and a reply without groups leaves the present one in force.
        if (!reply.group_ids().empty()) SetGroupId(reply.group_ids(0));
      },
      [](ErrorCode, const std::string& text, const proto::SGetTestGroups*) { DebugUtil::LogError(text); });
}

void ChangeableConfig::MergeTaichiConfigs(const std::string& text) {
  DebugUtil::Log("taichi config fetched " + text);
  try {
    // The whole text is parsed before the first entry is stored, so bad JSON changes nothing. A
    // country in the text replaces its old entry entirely, and the others stay.
    for (auto& [country, configs] : FromJsonText<decltype(_taichiAC25Configs)>(text)) {
      _taichiAC25Configs[country] = std::move(configs);
    }
  } catch (const JsonError& error) {
    DebugUtil::LogError(error);
  }
}

TaichiAC25Config ChangeableConfig::GetTaichiAC25Config() const {
  const StorageCommon* player = StorageManager::FindStorage<StorageCommon>();
  // The order is the player's country, then OTHERS, then the built-in default; "us" in the profile
  // is looked up as "US". A country that is there but has no android entry goes straight to the
  // default.
  auto country = _taichiAC25Configs.find(player ? Strings::ToUpper(player->Country()) : kOtherCountries);
  if (country == _taichiAC25Configs.end()) country = _taichiAC25Configs.find(kOtherCountries);
  if (country == _taichiAC25Configs.end() || !country->second.contains(kPlatform)) return DEFAULT_TAICHI_AC_25_CONFIG;
  return country->second.at(kPlatform);
}

std::string ChangeableConfig::GetGroups() const { return _groupId.empty() ? RemoteString(KEY_GROUP) : _groupId; }

// The stored group makes the answer hold after a restart, before a reply has set _isTarget.
bool ChangeableConfig::IsTargetPlayer() const { return _isTarget || !Preferences::GetString(KEY_GROUP).empty(); }

void ChangeableConfig::SetGroupId(const std::string& groupId) {
  _groupId = groupId;
  _isTarget = !groupId.empty();
  if (_isTarget) {
    Preferences::SetString(KEY_GROUP, groupId);
  } else {
    Preferences::DeleteKey(KEY_GROUP);
  }
  Preferences::Save();
  // Both calls ignore an empty id, so leaving the test keeps the history in KEY_GROUPAll.
  SetDataTrakerGroupId(groupId);
  UpdateGroupsAll(groupId);
}

std::string ChangeableConfig::GetGroupsAll() const { return Preferences::GetString(KEY_GROUPAll); }

void ChangeableConfig::UpdateGroupsAll(const std::string& groupId) {
  std::string all = GetGroupsAll();
  // The added commas make only whole ids match: with "12,3" stored, ",2," is not in ",12,3,", so 2
  // is added and gives "12,3,2".
  if (groupId.empty() || Strings::Contains("," + all + ",", "," + groupId + ",")) return;
  all += all.empty() ? groupId : "," + groupId;
  DebugUtil::Log("ABTest: Add new group:" + groupId + ", all group:" + all);
  Preferences::SetString(KEY_GROUPAll, std::move(all));
  Preferences::Save();
}

void ChangeableConfig::SetDataTrakerGroupId(const std::string& groupId) {
  // Logged only when a plugin took the parameter.
  if (!groupId.empty() && trackingPlugins->SetPartnerParameter("abtests", groupId)) {
    DebugUtil::Log("Sync ABTest to adjust " + groupId);
  }
}

}  // namespace velmora
