/*
 * Fetches the remote version record, asks the server whether this build is still supported, and
 * runs offline mode. Loading goes from the local record to the remote one, and a failed download
 * leaves a clone of the local one in its place. The app check keeps its last status and repeats it
 * within its cooldown. Offline mode keeps both off the network until a routine sees the connection
 * return.
 */
#include "assets/core/plain_request.h"
#include "assets/version/version_manager.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/data/json.h"
#include "engine/data/preferences.h"
#include "engine/timing/time.h"
#include "engine/tweens/tween.h"
#include "framework/device/device_helper.h"
#include "framework/events/sdk_events.h"
#include "framework/services/account_ports.h"
#include "framework/settings/file_path_tools.h"
#include "network/api_manager.h"
#include "proto/others.pb.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

constexpr float kCheckAppVersionCD = 86400;
// Kept in the preferences, because the wait is set by one run's reply and used by the next check.
constexpr std::string_view kWaitTimeKey = "CheckAppVersionWaitTime";

// {"google": 120, "force": {"google": true}}, where "force" may also be the text of its object.
AppUpdateResult Judge(const std::string& config) {
  const Json limits = Json::TryParse(config).value_or(nullptr);
  const Json& oldest = limits["google"];
  // The limit may be a number or its text, so 120 and "120" read alike. Anything else counts as 0,
  // which a build with a code of 0 or more satisfies.
  const int remote = Numbers::TryParseInt(oldest.IsString() ? oldest.AsString() : oldest.Dump()).value_or(0);
  const int local = DeviceHelper::GetVersionCode();
  Log::Info("localVersionCode : {}   remoteVersionCode : {}", local, remote);
  if (local >= remote) return AppUpdateResult::Newest;

  const Json force =
      limits["force"].IsString() ? Json::TryParse(limits["force"].AsString()).value_or(nullptr) : limits["force"];
  // With a limit of 120, build 120 is Newest. Build 118 is Force if this flag is true, as a
  // boolean or as text, and otherwise Suggested.
  return force["google"] == true || force["google"] == "true" ? AppUpdateResult::Force : AppUpdateResult::Suggested;
}

std::string NameOf(AppUpdateResult result) {
  return result == AppUpdateResult::Newest ? "Newest" : result == AppUpdateResult::Force ? "Force" : "Suggested";
}

}  // namespace

void VersionManager::LoadVersionFile(Action<bool> onFinished) {
  if (IsVersionInfoValid()) return onFinished(true);
  // The order matters: the remote step may need the local record to clone.
  StartRoutine(LoadLocalVersionFile([this, onFinished] { StartRoutine(LoadRemoteVersionFile(onFinished)); }));
}

Routine VersionManager::LoadRemoteVersionFile(Action<bool> onFinished) {
  if (_offlineMode) {
    TryLoadRemoteVersionOffline();
    onFinished(true);
    co_return;
  }

  const std::string url = FilePathTools::AssetBundleDownloadPath() + "/" + RemoteVersionFileName();
  const auto call = Http::Send(PlainRequest::For(url));
  while (!call->IsDone()) co_await EndOfFrame();

  // A failed request and a body that does not parse both give null, and take the same fallback.
  const VersionInfoPtr remote =
      PlainRequest::IsOk(call->Response()) ? VersionInfo::Parse(call->Response().body) : nullptr;
  if (remote) {
    _remoteVersionFile = remote;
    // Set on success only, so a failed download does not count as a fresh one.
    _lastDownloadRemoteVersionTime = Time::Now();
    if (auto* common = StorageManager::FindStorage<StorageCommon>()) common->SetResVersion(remote->Version);
  } else {
    Log::Error(PlainRequest::Complaint(url, call->Response()));
    TryLoadRemoteVersionOffline();
  }
  // False still leaves the fallback as the remote record, when there was one to copy.
  onFinished(remote != nullptr);
}

void VersionManager::CheckAppVersion(Action<AppUpdateResult> callback, float waitWhenForced) {
  AskAppVersion(std::move(callback), waitWhenForced);
}

void VersionManager::CheckAppVersionSync(Action<AppUpdateResult> callback) {
  AskAppVersion(std::move(callback), std::nullopt);
}

void VersionManager::AskAppVersion(Action<AppUpdateResult> callback, std::optional<float> waitWhenForced) {
  if (_offlineMode || (_lastCheckAppVersionTime > 0 && Time::Now() - _lastCheckAppVersionTime < kCheckAppVersionCD)) {
    return callback(_versionStatus);
  }
  Log::Info("Start CheckAppVersion");
  // Set before the reply, so a second call meanwhile gets the last status instead of sending
  // another request. A failed check uses up the cooldown too.
  _lastCheckAppVersionTime = Time::Now();
  networkAnalytics->SendCommonGameEvent(CommonGameEventType::CheckUpdateStart, {});

  // The reply, the error and the timer may each try to answer. They share this one callback, and
  // the first takes it out, so the caller hears once.
  const auto unanswered = std::make_shared<Action<AppUpdateResult>>(std::move(callback));
  const Action<> answer = Guard(this, [this, unanswered] { std::exchange(*unanswered, nullptr)(_versionStatus); });

  const auto onReply = [this, answer, waitWhenForced](const proto::SGetConfig& reply) {
    // Must precede the answer below, which reads the status when it runs.
    _versionStatus = Judge(reply.config().json());
    EventManager::Instance()
        .Trigger<CheckUpdateEvent>()
        .Data(CheckUpdateEventType::CHECK_UPDATE_EVENT_TYPE_FINISH, _versionStatus, "")
        .Trigger();
    networkAnalytics->SendCommonGameEvent(CommonGameEventType::CheckUpdateSuccess, {NameOf(_versionStatus)});
    // Only a start that follows a forced answer waits for the server.
    if (waitWhenForced)
      Preferences::SetFloat(kWaitTimeKey, _versionStatus == AppUpdateResult::Force ? *waitWhenForced : 0);
    answer();
  };
  const auto onError = [this, answer](ErrorCode code, const std::string& message, const proto::SGetConfig*) {
    Log::Info("check version get config failed with errno = {} errmsg = {}", EnumName(code), message);
    // A check that fails must not lock the player out, so it counts as Newest. The stored wait is
    // left alone.
    _versionStatus = AppUpdateResult::Newest;
    networkAnalytics->SendCommonGameEvent(CommonGameEventType::CheckUpdateFailure, {EnumName(code), message});
    answer();
  };
  proto::CGetConfig request;
  request.set_route("minSupportAppVer");
  APIManager::Instance().Send<proto::SGetConfig>(request, Guard(this, onReply), Guard(this, onError));
  // With a stored wait of 5, a reply after 2 seconds answers first. Without one, the last status
  // is given at 5, and a later reply still updates the status for the next call.
  // CheckAppVersionSync has no such timer.
  if (waitWhenForced) Tweens::DelayedCall(Preferences::GetFloat(kWaitTimeKey), answer);
}

void VersionManager::StartOfflineMode() {
  _offlineMode = true;
  StartRoutine(LeaveOfflineModeWhenConnected());
}

Routine VersionManager::LeaveOfflineModeWhenConnected() {
  constexpr float kShortestSeconds = 10;
  // If the network returns after 3 seconds, offline mode still lasts the full 10. After that the
  // connection is polled once a second.
  co_await Seconds(kShortestSeconds);
  while (!APIManager::Instance().HasNetwork()) co_await Seconds(1);
  _offlineMode = false;
}

}  // namespace velmora
