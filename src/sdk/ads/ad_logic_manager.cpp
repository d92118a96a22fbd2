/*
 * Decides whether an ad placement may show, and plays ads through AdsManager. RegisterFailDelegate
 * fills a table with one check per ad type and reason; the ShouldShow methods walk it through
 * FirstRefusal, and the TryShow methods ask them before playing, while PlayRV and PlayInterstital
 * play without asking. Rewarded videos and interstitials hold their callback in a member until the
 * ad ends. InitImmediately has to run first, as it creates the table and starts the routines that
 * poll monitors and begin loading interstitials.
 */
#include "sdk/ads/ad_logic_manager.h"

#include "engine/core/numbers.h"
#include "engine/timing/clock.h"
#include "framework/core/debug_util.h"
#include "framework/timers/delay_action_manager.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "network/analytics/bi_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ad_config/user_group_manager.h"
#include "sdk/ads/ad_sub_system.h"
#include "sdk/ads/mediation/ads_manager.h"
#include "sdk/plugins/services/facebook_sdk_plugin.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

using enum CommonMonetizationAdEventType;
using enum CommonMonetizationAdEventFailedReason;
using Nexlet::AdsManager;
using Reason = AdLogicManager::Reason;

// Buttons ask over and over, so most refusals are reported only once the asking has stopped for this long.
int RewardedReportDelayMs(Reason reason) {
  switch (reason) {
    case CommonMonetizationEventReasonAdNewuserlevel:
    case CommonMonetizationEventReasonAdOverdisplay:
    case CommonMonetizationEventReasonAdSeperateCooldown: return 5100;
    case CommonMonetizationEventReasonAdNofill: return 5200;
    default: return 0;
  }
}

int InterstitialReportDelayMs(Reason reason) {
  switch (reason) {
    case CommonMonetizationEventReasonAdPaid:
    case CommonMonetizationEventReasonAdNewuserlevel:
    case CommonMonetizationEventReasonAdSeperateCooldown:
    case CommonMonetizationEventReasonAdNofill:
    case CommonMonetizationEventReasonAdMysteryPower: return 1000;
    default: return 0;
  }
}

// The placement alone is the debounce key, so refusals of one placement for different reasons
// share one wait. The lambda holds copies, since it may run long after the caller's string is
// gone.
void ReportRefusal(CommonMonetizationAdEventType type, const std::string& placement, Reason reason, int delayMs) {
  DelayActionManager::Instance().DebounceInMainThread(
      placement, delayMs, [=] { BIManager::Instance().SendCommonMonetizationAdEvent(type, placement, reason); });
}

}  // namespace

// An empty check never fails.
void AdLogicManager::InitImmediately() {
  using enum AD_Type;
  // Gives each type a full set of empty checks. A later run would wipe the registered ones, and a
  // type left out here is turned away by RegisterFailDelegate and makes FirstRefusal throw.
  for (const AD_Type type : {RewardVideo, Interstitial, Banner, Mrec, OfferWall}) _fails[type] = {};
  StartRoutine(CheckMonitors());
  StartRoutine(StartLoadingInterstitials());
}

void AdLogicManager::RegisterFailDelegate(AD_Type type, Reason reason, FailDelegate fail) {
  if (!_fails.contains(type)) return DebugUtil::LogError("还没支持这种类型");
  // There is one slot per reason, so a second check for the same type and reason replaces the
  // first.
  _fails[type].at(static_cast<size_t>(reason)) = std::move(fail);
}

// The first check that returns true gives the reason, and checks run in the order of the reason
// codes. If the checks for codes 2 and 5 would both refuse, 2 is returned. Interstitials make one
// exception, asking the mystery power check before the rest.
std::optional<Reason> AdLogicManager::FirstRefusal(AD_Type type, std::string_view placement) const {
  constexpr auto kLeading = static_cast<size_t>(CommonMonetizationEventReasonAdMysteryPower);
  const Checks& checks = _fails.at(type);
  const bool hasLeading = type == AD_Type::Interstitial;
  if (hasLeading && !IgnoreMysteryPowerInterstitial.contains(placement) && checks[kLeading](placement))
    return static_cast<Reason>(kLeading);
  for (size_t code = 0; code < checks.size(); ++code) {
    // The leading check is skipped here for interstitials. For placements in the ignore list it
    // therefore does not run at all, rather than just later.
    if (!(hasLeading && code == kLeading) && checks[code](placement)) return static_cast<Reason>(code);
  }
  return std::nullopt;
}

// The answer is the same with or without withBI, which just decides whether a refusal is reported.
bool AdLogicManager::ShouldShowRV(std::string_view placementId, bool withBI) const {
  const auto reason = FirstRefusal(AD_Type::RewardVideo, placementId);
  if (reason && withBI) {
    ReportRefusal(CommonMonetizationEventRewardVideoShouldNotDisplay, std::string(placementId), *reason,
                  RewardedReportDelayMs(*reason));
  }
  return !reason;
}

bool AdLogicManager::ShouldShowInterstitial(std::string_view placementId, bool withBI) const {
  const auto reason = FirstRefusal(AD_Type::Interstitial, placementId);
  if (!reason) return true;
  if (withBI) {
    ReportRefusal(CommonMonetizationEventInterstitialAdShouldNotDisplay, std::string(placementId), *reason,
                  InterstitialReportDelayMs(*reason));
  }
  // Logged on each refusal, even when withBI is false and nothing is reported.
  DebugUtil::LogWarning("不能曝光插屏{0}广告位，原因是：{1}", placementId, EnumName(*reason));
  return false;
}

// Shared by the types whose refusals go to the log but not to analytics, which is why their
// ShouldShow methods ignore the second argument.
bool AdLogicManager::PassesUnreported(AD_Type type, std::string_view label, std::string_view placement) const {
  const auto reason = FirstRefusal(type, placement);
  if (reason) DebugUtil::LogWarning("不能曝{0}{1}广告位，原因是：{2}", label, placement, EnumName(*reason));
  return !reason;
}

bool AdLogicManager::ShouldShowBanner(std::string_view placementId, bool) const {
  return PassesUnreported(AD_Type::Banner, "banner", placementId);
}

bool AdLogicManager::ShouldShowMrec(std::string_view placementId, bool) const {
  return PassesUnreported(AD_Type::Mrec, "Mrec", placementId);
}

bool AdLogicManager::ShouldShowOfferWall(std::string_view placementId, bool) const {
  return PassesUnreported(AD_Type::OfferWall, "OfferWall", placementId);
}

void AdLogicManager::ReportPlay(CommonMonetizationAdEventType type, const std::string& pl, Detail detail) {
  BIManager::Texts groups;
  // Adds the group text, such as "100_201", as the one extra value; a bare report sends an empty
  // list.
  if (detail == Detail::WithGroups) groups = {UserGroupManager::Instance().GetPlatformUserGroupString()};
  BIManager::Instance().SendCommonMonetizationAdEvent(type, pl, CommonMonetizationEventReasonAdNone, groups);
}

void AdLogicManager::PlayRV(std::string_view pl, ResultCallback cb) {
  DebugUtil::Log("尝试展示激励视频 ：{0}", pl);
  // The flag is set just when the subsystem already exists, so playing a video does not create it.
  if (AdSubSystem::HasInstance()) AdSubSystem::Instance().isPlayRv = true;
  PlayRewardVideo(std::string(pl), std::move(cb), Detail::WithGroups);
}

bool AdLogicManager::TryShowRewardedVideoInternal(std::string_view pl, ResultCallback cb) {
  DebugUtil::Log("尝试展示激励视频 ：{0}", pl);
  // Asked without reporting, unlike the interstitial counterpart, which passes true.
  if (!ShouldShowRV(pl, false)) return false;
  PlayRewardVideo(std::string(pl), std::move(cb), Detail::Bare);
  return true;
}

// The analytics are backed up first: the player may never come back from the ad.
void AdLogicManager::PlayRewardVideo(const std::string& pl, ResultCallback cb, Detail detail) {
  ReportPlay(CommonMonetizationEventRewardVideoDisplay, pl, detail);
  BIManager::Instance().LocalBackupImmediately();
  if (cb) _rewardedVideoCallback = std::move(cb);
  // Stays set until SpecialOrder() is next called, whatever becomes of the ad.
  _specialOrder = true;
  AdsManager::Instance().PlayReward(Bind(this, &AdLogicManager::OnRewardVideoEnded, pl, detail), pl);
}

// Completed counts the video and passes true to the callback. Closing early reports a cancel and
// passes false; any other result passes false with no report from here.
void AdLogicManager::OnRewardVideoEnded(const std::string& pl, Detail detail, AdResult result) {
  if (result == AdResult::Completed) {
    DebugUtil::Log("激励视频播放成功");
    ReportPlay(CommonMonetizationEventRewardVideoDisplaySuccess, pl, detail);
    // A bare play skips the lookup. A placement without a row in the current group sends no game
    // event, but its video still counts below.
    if (const auto row = detail == Detail::WithGroups ? AdConfigHandle::Instance().GetRvAd(pl) : nullptr)
      GameBIManager::Instance().SendGameEvent(GameEventType::GameEventTileRvDisplaySuccess, pl, row->LimitSumGroup);
    AddRewardWatchCount();
  } else if (result == AdResult::ClosedEarly) {
    DebugUtil::Log("激励视频播放取消");
    ReportPlay(CommonMonetizationEventRewardVideoUserCanceled, pl, Detail::Bare);
  }
  // Taken out before it runs: it may start the next video.
  std::exchange(_rewardedVideoCallback, nullptr)(result == AdResult::Completed, "");
}

void AdLogicManager::PlayInterstital(std::string_view pl, ResultCallback cb) {
  DebugUtil::Log("尝试展示插屏广告 ：{0}", pl);
  PlayInterstitalAd(std::string(pl), std::move(cb), Detail::WithGroups);
}

bool AdLogicManager::TryShowInterstitialInternal(std::string_view pl, ResultCallback cb) {
  DebugUtil::Log("尝试展示插屏广告 ：{0}", pl);
  if (!ShouldShowInterstitial(pl, true)) return false;
  PlayInterstitalAd(std::string(pl), std::move(cb), Detail::Bare);
  return true;
}

void AdLogicManager::PlayInterstitalAd(const std::string& pl, ResultCallback cb, Detail detail) {
  ReportPlay(CommonMonetizationEventInterstitialAdDisplay, pl, detail);
  BIManager::Instance().LocalBackupImmediately();
  if (cb) _interstitialCallback = std::move(cb);
  _specialOrder = true;
  // An interstitial closed early still counts as shown; Failed is the one result that passes false
  // to the callback.
  const auto onEnded = [this, pl, detail](AdResult result) {
    const bool shown = result != AdResult::Failed;
    if (shown) ReportPlay(CommonMonetizationEventInterstitialAdDisplaySuccess, pl, detail);
    // Emptied before the call, as for videos, so that a callback which starts another interstitial
    // does not have its new callback cleared.
    std::exchange(_interstitialCallback, nullptr)(shown, "");
  };
  AdsManager::Instance().PlayInterstitial(Guard(this, onEnded), pl);
}

bool AdLogicManager::TryShowBannerInternal(std::string_view pl) {
  DebugUtil::Log("尝试展示Banner ：{0}", pl);
  if (!ShouldShowBanner(pl, false)) return false;
  AdsManager::Instance().ShowBanner();
  return true;
}

void AdLogicManager::HideBanner() { AdsManager::Instance().HideBanner(); }

bool AdLogicManager::TryShowMrecrInternal(std::string_view pl) {
  DebugUtil::Log("尝试展示Mrec ：{0}", pl);
  if (!ShouldShowMrec(pl, false)) return false;
  AdsManager::Instance().ShowMrec();
  return true;
}

bool AdLogicManager::TryShowOfferWallInternal(std::string_view pl, const std::string& name, int waitRequestMillisecond,
                                              Action<bool> showPreCallback, Action<bool> showPostCallback) {
  DebugUtil::Log("尝试展示OfferWall ：{0}", pl);
  // On a refusal neither callback runs, so the caller has to act on the returned false.
  if (!ShouldShowOfferWall(pl, false)) return false;
  ReportPlay(CommonMonetizationEventOfferwallAdDisplay, std::string(pl), Detail::Bare);
  BIManager::Instance().LocalBackupImmediately();
  _offerWallCallback = std::move(showPostCallback);
  const auto onEnded = [this, placement = std::string(pl)](bool shown) {
    if (shown) ReportPlay(CommonMonetizationEventOfferwallAdDisplaySuccess, placement, Detail::Bare);
    _offerWallCallback(shown);
  };
  return AdsManager::Instance().ShowOfferwall(name, waitRequestMillisecond, std::move(showPreCallback),
                                              Guard(this, onEnded));
}

// Reading clears the flag: after an ad has been started the first call returns true, and further
// calls return false until the next one.
bool AdLogicManager::SpecialOrder() { return std::exchange(_specialOrder, false); }

// Counts completed videos up to a daily reset and sends one event as each stage is reached. The
// stage bits are stored, so a restart does not send an event again. The 15th video sets 0x1, the
// 16th finds it set and sends nothing, and the 20th makes the state 0x11.
void AdLogicManager::AddRewardWatchCount() {
  constexpr struct {
    int count, bit;
    const char* event;
  } kStages[] = {{15, 0x1, "RV_DIDREWARD_STAGE_1"},
                 {20, 0x10, "RV_DIDREWARD_STAGE_2"},
                 {30, 0x100, "RV_DIDREWARD_STAGE_3"},
                 {50, 0x1000, "RV_DIDREWARD_STAGE_4"}};

  StorageCommon& common = *StorageManager::GetStorage<StorageCommon>();
  // The reset stamp is a whole second, met by the nearest whole second of Unix time.
  const TimeSpan sinceEpoch = Clock::UtcNow() - DateTime::UnixEpoch();
  // The comparison is strict and uses the rounded time: with a reset stamp of 100, 100.4 rounds to
  // 100 and still belongs to the old count, while 100.6 rounds to 101 and starts a new one.
  // Resetting before the increment makes the current video the first of the new count.
  if (Numbers::ToInt64(Numbers::Round(sinceEpoch.TotalSeconds())) > common.AdCountResetTime()) {
    common.SetAdCountResetTime(TimeUtils::GetTomorrowTimestamp());
    common.SetAdCountStageState(0);
    common.SetAdRewardWatchedCount(0);
  }
  common.SetAdRewardWatchedCount(common.AdRewardWatchedCount() + 1);
  for (const auto& [count, bit, event] : kStages) {
    // Each stage has its own bit, so a count that already meets several stages sends every event
    // not yet sent, in ascending order.
    if (common.AdRewardWatchedCount() < count || (common.AdCountStageState() & bit)) continue;
    OnAddRewardWatchCountEvent(event);
    common.SetAdCountStageState(common.AdCountStageState() | bit);
  }
}

void AdLogicManager::OnAddRewardWatchCountEvent(const std::string& evt) {
  Nexlet::FacebookSDKPlugin::LogAppEvent({evt});
  BIManager::Instance().OnThirdPartyTracking(evt);
}

void AdLogicManager::RegisterPlacementMonitor(AdPlacementMonitor* monitor) {
  constexpr size_t kMostMonitors = 15;
  _monitorRV.emplace_back(monitor);
  // This is a warning, not a limit: the monitor has already been added and will be checked.
  if (_monitorRV.size() > kMostMonitors) DebugUtil::LogError("$同时监控的广告位数量超过15个，请检测是否存在滥用！！！");
}

void AdLogicManager::UnregisterPlacementMonitor(AdPlacementMonitor* monitor) {
  std::erase_if(_monitorRV, [monitor](const auto& listed) { return listed.Get() == monitor; });
}

Routine AdLogicManager::CheckMonitors() {
  constexpr float kIntervalSeconds = 0.1f;
  while (true) {
    // Walks a copy, because a check may register or unregister monitors, and changing the vector
    // during the loop would invalidate its iterators.
    for (const auto& monitor : std::vector(_monitorRV)) {
      // An entry whose monitor no longer exists is passed over; it stays listed until it is
      // unregistered.
      if (monitor) EngineErrors::Contain("an ad placement monitor", [&] { monitor->Check(); });
    }
    co_await Seconds(kIntervalSeconds);
  }
}

// The networks keep interstitials loaded once they have been asked, which a player without ads is spared.
Routine AdLogicManager::StartLoadingInterstitials() {
  constexpr float kIntervalSeconds = 2;
  constexpr auto kPaid = static_cast<size_t>(CommonMonetizationEventReasonAdPaid);
  // Waits before the first question, which leaves time to register the paid check after
  // InitImmediately has emptied it. An empty check does not refuse, so without one loading starts
  // after the first two seconds. While the check returns true it is asked again every two seconds,
  // and loading begins once it stops refusing.
  do {
    co_await Seconds(kIntervalSeconds);
  } while (_fails[AD_Type::Interstitial][kPaid](""));
  AdsManager::Instance().HandleLoad(AD_Type::Interstitial);
}

}  // namespace velmora
