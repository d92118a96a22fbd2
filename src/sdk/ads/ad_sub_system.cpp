/*
 * Plays the game's ads and settles what follows from them: sound, counters, rewards and the
 * caller's answer. Init registers the gate's checks, and a play then runs from BeginPlay through
 * AdLogicManager to a callback that calls EndPlay before it handles the result. The playing state
 * ties this together: it turns away a second play and tells a return from an ad from a return by
 * the player. PlayRV and PlayInterstital ask no daily limits or cooldowns, so callers ask the
 * matching CanPlay method first.
 */
#include "sdk/ads/ad_sub_system.h"

#include <fmt/format.h>

#include "app/modes.h"
#include "app/scene_port.h"
#include "configs/ad_const_define.h"
#include "economy/rewards/common_rewards.h"
#include "engine/scene/engine.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "network/analytics/bi_manager.h"
#include "network/analytics/game_bi_manager.h"
#include "network/kept_claims.h"
#include "platform/device.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ad_config/user_group_manager.h"
#include "sdk/ads/ad_placement_monitors.h"
#include "sdk/ads/ports.h"
#include "sdk/plugins/core/native_bridge.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/audio/setting_manager.h"
#include "ui/dialogs/notice.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

StorageAdData& AdData() { return UserGroupManager::AdData(); }

}  // namespace

void AdSubSystem::Init() {
  // Later calls return here, so the checks are registered once and the camera comes from the UI
  // root that exists at the first call.
  if (std::exchange(_init, true)) return;
  RefreshLoginTime();
  RegAdManager();
  if (UIRoot::HasInstance()) AdRewardedVideoPlacementMonitor::BindUICamera(UIRoot::Instance().mUICamera);
}

void AdSubSystem::BeginPlay(PlayingState state) {
  _playingAdState = state;
  TarnwellNativeBridge::PauseAllSound();
  PauseMusic(true);
}

void AdSubSystem::EndPlay() {
  _playingAdState = PlayingState::None;
  TarnwellNativeBridge::ResumeAllSound();
  PauseMusic(false);
  // The return from the ad came while it still counted as playing, and left the music paused.
  if (!Engine::Instance().IsPaused()) AudioManager::Instance().ResumeAllMusic();
}

void AdSubSystem::PauseMusic(bool pause) {
  // Ending an ad does not force music on: with the pause lifted, the player's own setting decides.
  AudioManager::Instance().SetMusicClose(pause || SettingManager::Instance().MusicClose());
}

void AdSubSystem::PlayRV(std::string_view pl, Action<bool> cb, bool outerReward) {
  // The debug path leaves sound and playing state alone, but it still counts the play and grants
  // the bonus.
  if (IsDebugAd) return OnRVRet(true, std::string(pl), cb, outerReward);
  // A second tap must not take the running ad's answer away from its caller.
  if (GetIsPlayingRVOrInterstitial()) return cb(false);
  // Offline no video can come: say so at once, as a purchase does, rather than wait for one.
  if (!thisDevice->IsOnline()) {
    CommonUtils::TellNoConnection();
    return cb(false);
  }
  // The state is set before the ad is requested, so a second tap or a return from the ad already
  // finds one playing.
  BeginPlay(PlayingState::RewardedVideo);
  _skipPauseInt = true;
  // The placement is copied because the view may no longer be valid when the ad ends.
  const auto onEnded = [this, placement = std::string(pl), cb, outerReward](bool success, const std::string&) {
    EndPlay();
    OnRVRet(success, placement, cb, outerReward);
  };
  AdLogicManager::Instance().PlayRV(pl, Guard(this, onEnded));
}

void AdSubSystem::OnRVRet(bool success, const std::string& pl, const Action<bool>& cb, bool outerReward) {
  if (!success) return cb(false);
  const auto row = AdConfigHandle::Instance().GetRvAd(pl);
  // IsFailedByRVWithinLimit compares these records with the daily limits. A placement in a group
  // counts in both records; one without a config row counts for itself and grants no bonus.
  CountPlay(*AdData().AdPlayRecords().GetOrAdd(pl));
  if (row && row->LimitSumGroup != 0) CountPlay(*AdData().RvLimitSumGroupData().GetOrAdd(row->LimitSumGroup));

  const bool grants = !outerReward && row && row->Bonus > 0;
  const ResList bonus = grants ? AdConfigHandle::Instance().GetBonus(row->Bonus, /*isUpdateIndex=*/true) : ResList();
  if (bonus.empty()) return cb(true);
  CommonUtils::ShowRewardUpdate(
      bonus, {ItemChangeReason::Ads, adsTileLevels->PassedLevels(), adsTileLevels->NextLevelId(), pl},
      [cb] { cb(true); });
  // The play counted and its bonus given go to the disk together, before the window shows the bonus.
  KeptClaims::SaveWithProfile();
}

void AdSubSystem::PlayInterstital(std::string_view pl, Action<bool> cb, int sourceType) {
  // Held back once, as after a video that doubled a screw win; the caller still hears that none was shown, so that
  // what waits for the answer (a replay, the next level) goes on.
  if (!std::exchange(canPlayInterstital, true)) return cb(false);
  if (GetIsPlayingRVOrInterstitial()) return cb(false);
  BeginPlay(PlayingState::Interstitial);
  const auto onEnded = [this, cb, sourceType](bool success, const std::string&) {
    EndPlay();
    OnInterstitalRet(success, cb, sourceType);
  };
  AdLogicManager::Instance().PlayInterstital(pl, Guard(this, onEnded));
}

void AdSubSystem::OnInterstitalRet(bool success, const Action<bool>& cb, int sourceType) {
  if (success) {
    // This stamp starts the cooldown that IsFailedByInterstitalShareCDOK measures. It lives in
    // memory, so a restart of the app clears the cooldown. A failed ad changes neither the stamp
    // nor the daily count.
    _lastINAdTime = TimeUtils::LocalClockMilliseconds();
    AdData().SetPlayedInterstitalToday(AdData().PlayedInterstitalToday() + 1);
    if (sourceType == kMainGame) PlayedInterstitialDuringLogin = true;
    if (sourceType == kTripleMatch) PlayedInterstitalDurLoginForTM = true;
  }
  // Listeners are told of a failed ad too, and before the caller gets its answer.
  EventDispatcher::Instance().DispatchEvent(EventEnum::ON_INTER_AD_PLAY);
  cb(success);
}

bool AdSubSystem::IsBannerUnlock() const {
  // Passed levels count, not the current one: with an unlock level of 5, a player on level 5 has
  // passed 4 and gets no banner, while one on level 6 does.
  return ModeOf(GameMode::Screw).Level() - 1 >= ModeOf(GameMode::Screw).BannerUnlockLevel();
}

bool AdSubSystem::CanPlayBannder(std::string_view pl) const {
  if (IsBuyNoAds()) return false;
  const bool allowed = AdLogicManager::Instance().ShouldShowBanner(pl, true);
  DebugUtil::LogWarning("Can PlayBannder {0}", allowed);
  return allowed;
}

void AdSubSystem::PlayBanner(std::string_view pl) { AdLogicManager::Instance().PlayBanner(pl); }

void AdSubSystem::PlayBannerForSM(std::string_view pl) {
  if (!IsBuyNoAds() && IsBannerUnlock()) PlayBanner(pl);
}

void AdSubSystem::HideBanner() { AdLogicManager::Instance().HideBanner(); }

bool AdSubSystem::IsBuyNoAds() const { return StorageManager::GetStorage<StorageHome>()->ShopData().GotNoAds(); }

// The end is held in device milliseconds, while plays are stamped with the local clock, so code
// that sets it must use the device clock.
bool AdSubSystem::IsInNoAdsTime() const { return AdData().NoADEndTime() >= TimeUtils::DeviceMilliseconds(); }

int AdSubSystem::GetNoAdsLeftTime() const {
  // The division drops the fraction: with 1,999 ms left the answer is 1, and in the last second it
  // is 0 although the no-ads time still runs.
  return IsInNoAdsTime() ? static_cast<int>((AdData().NoADEndTime() - TimeUtils::DeviceMilliseconds()) / 1000) : 0;
}

std::string AdSubSystem::GetNoAdsLeftTimeString() const {
  constexpr int kMinute = 60, kHour = 3600;
  const int seconds = GetNoAdsLeftTime();
  // 3725 seconds give 01h02m and 125 seconds give 02:05. Exactly one hour still takes the second
  // form, as 60:00.
  if (seconds > kHour) return fmt::format("{:02}h{:02}m", seconds / kHour, seconds % kHour / kMinute);
  return fmt::format("{:02}:{:02}", seconds / kMinute, seconds % kMinute);
}

void AdSubSystem::DebugSetNoAddTime(int sec) {
  // The seconds are widened before the multiplication, which would overflow an int from 2,147,484
  // seconds on.
  if (DebugUtil::kDebugBuild) AdData().SetNoADEndTime(TimeUtils::DeviceMilliseconds() + int64_t{sec} * 1000);
}

bool AdSubSystem::CheckSkipPauseInt() { return std::exchange(_skipPauseInt, false); }

void AdSubSystem::OnApplicationPause(bool pauseStatus) {
  if (!pauseStatus) return OnBackFromBackground();
  // The event carries the state as a number (0 none, 1 rewarded video, 2 interstitial), so
  // reordering PlayingState changes what analytics receives.
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventAppPause, static_cast<int>(_playingAdState));
}

void AdSubSystem::OnBackFromBackground() {
  // An ad puts the app into the background itself.
  if (std::exchange(isPlayRv, false) || GetIsPlayingRVOrInterstitial()) return;
  if (!sceneFlow->ClientInited() || !sceneFlow->ClientLogin() || !CanPlayInterstitial(ADConstDefine::IN_BackGround))
    return;
  const StatusType scene = sceneFlow->Current();
  // CheckSkipPauseInt clears the flag it reads. It stands last, so the skip is used up only when
  // nothing before it has stopped the interstitial.
  if (scene == StatusType::Game || scene == StatusType::SMGame || CheckSkipPauseInt()) return;
  PlayInterstital(ADConstDefine::IN_BackGround, {}, kMainGame);
}

void AdSubSystem::OnApplicationQuit() {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventAppQuit, static_cast<int>(_playingAdState));
}

}  // namespace velmora
