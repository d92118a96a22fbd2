#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/callback.h"
#include "engine/timing/date_time.h"
#include "framework/core/sub_system.h"

namespace velmora {

class StorageAdPlayRecord;

// The game's ad policy: whether a placement may show an ad, and what a played one counts and grants. A feature asks
// CanPlay… right before it plays. `pl` is one of ADConstDefine's placements.
class AdSubSystem : public GlobalSystem<AdSubSystem>, public IOnApplicationPause {
 public:
  // Where an interstitial was played from.
  static constexpr int kMainGame = 1;
  static constexpr int kTripleMatch = 2;

  enum class PlayingState { None, RewardedVideo, Interstitial };

  // Once, after loading. Until then every check of the gate passes.
  void Init();

  bool CanPlayRV(std::string_view pl) const;
  bool CanPlayRVNotDealUnlockLevel(std::string_view pl) const;
  bool CanPlayRVFlowerDungeon(std::string_view pl) const { return CanPlayRVNotDealUnlockLevel(pl); }
  bool IsRVPlacementEnable(std::string_view pl) const;
  bool IsRVReady() const;
  // Both give the plays left today, and 0 for a placement that has no record yet.
  int GetRVSurplusPlayCount(std::string_view pl) const;
  int GetRVPlayCount(std::string_view pl) const { return GetRVSurplusPlayCount(pl); }
  // `cb` runs once: true when the video was watched to its reward. Unless `outerReward` says that the caller grants
  // it, the placement's bonus is granted and shown first.
  void PlayRV(std::string_view pl, Action<bool> cb, bool outerReward = false);

  bool CanPlayInterstitial(std::string_view pl) const;
  bool IsReachInterstitialDailyLimit() const;
  // `cb` runs once, with false when no ad could be shown or canPlayInterstital held it back.
  void PlayInterstital(std::string_view pl, Action<bool> cb, int sourceType = kMainGame);

  bool CanPlayBannder(std::string_view pl) const;
  bool CanPlayBannderForSM(std::string_view pl) const { return IsBannerUnlock() && CanPlayBannder(pl); }
  bool IsBannerUnlock() const;
  void PlayBanner(std::string_view pl);
  void PlayBannerForSM(std::string_view pl);
  void HideBanner();

  bool IsBuyNoAds() const;
  bool IsInNoAdsTime() const;
  // In seconds.
  int GetNoAdsLeftTime() const;
  std::string GetNoAdsLeftTimeString() const;
  // Does nothing in a release build.
  void DebugSetNoAddTime(int sec);

  PlayingState PlayingAdState() const { return _playingAdState; }
  bool GetIsPlayingRVOrInterstitial() const { return _playingAdState != PlayingState::None; }
  void PauseMusic(bool pause);
  // The next return from the background shows no interstitial.
  void SkipAPauseInt() { _skipPauseInt = true; }
  bool CheckSkipPauseInt();

  DateTime InstallTime() const;
  TimeSpan TimeAfterInstall() const;
  // Since the day's first start.
  TimeSpan TimeAfterFirstLogin() const;

  void OnApplicationPause(bool pauseStatus) override;
  void OnApplicationQuit();

  // The gate's checks: true refuses.
  bool IsFailedByRvReached(std::string_view pl) const;
  bool IsFailedByRVWithinLimit(std::string_view pl) const;
  bool IsFailedByRVCDOK(std::string_view pl) const;
  bool IsFailedRVByAdNotFilled(std::string_view pl) const { return !IsRVReady(); }
  bool IsFailedByInterstitalConfiged(std::string_view pl) const;
  bool IsFailedInterstitalByNoAdsPaid(std::string_view pl) const { return IsBuyNoAds(); }
  bool IsFailedByInterstitialLevelReached(std::string_view pl) const;
  bool IsFailedByInterstitalShareCDOK(std::string_view pl) const;
  bool IsFailedInterstitalByAdNoFilled(std::string_view pl) const;
  bool IsFailedByInterstitalLoginTimeOK(std::string_view pl) const;

  // The coming return from the background is that from a rewarded video.
  bool isPlayRv = false;
  // Rewarded checks pass, and rewarded plays succeed at once without an ad.
  bool IsDebugAd = false;
  // When cleared, the next PlayInterstital shows nothing and answers false.
  bool canPlayInterstital = true;
  // An interstitial has been completed since the app started.
  bool PlayedInterstitialDuringLogin = false;
  bool PlayedInterstitalDurLoginForTM = false;

 private:
  static void CountPlay(StorageAdPlayRecord& record);
  void RefreshLoginTime();
  void RegAdManager();
  void BeginPlay(PlayingState state);
  void EndPlay();
  void OnRVRet(bool success, const std::string& pl, const Action<bool>& cb, bool outerReward);
  void OnInterstitalRet(bool success, const Action<bool>& cb, int sourceType);
  void OnBackFromBackground();

  bool _init = false;
  bool _skipPauseInt = false;
  PlayingState _playingAdState = PlayingState::None;
  // Local milliseconds.
  int64_t _lastINAdTime = 0;
};

}  // namespace velmora
