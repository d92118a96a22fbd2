#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/manager.h"
#include "proto/bi.enums.h"
#include "sdk/plugins/core/ad_types.h"

namespace velmora {

// A component that counts how often its placement is really offered to the player.
class AdPlacementMonitor : public Component {
 public:
  virtual void Check() = 0;
};

// The gate between the features and the mediation. It runs a type's checks in the order of their reasons, reports
// refusals and plays, and drives the placement monitors. Features go through AdSubSystem.
class AdLogicManager : public Manager<AdLogicManager> {
 public:
  using Reason = CommonMonetizationAdEventFailedReason;
  // True when the ad must not show.
  using FailDelegate = Callback<bool(std::string_view placement)>;
  using ResultCallback = Action<bool, const std::string&>;

  void RegisterFailDelegate(AD_Type type, Reason reason, FailDelegate fail);

  // `withBI` asks for a refusal to be reported.
  bool ShouldShowRV(std::string_view placementId, bool withBI = true) const;
  bool ShouldShowInterstitial(std::string_view placementId, bool withBI = true) const;
  bool ShouldShowBanner(std::string_view placementId, bool withBI = true) const;
  bool ShouldShowMrec(std::string_view placementId, bool withBI = true) const;
  bool ShouldShowOfferWall(std::string_view placementId, bool withBI = true) const;

  // These two run no checks. An empty callback leaves the stored one in place.
  void PlayRV(std::string_view pl, ResultCallback cb);
  void PlayInterstital(std::string_view pl, ResultCallback cb);
  void PlayBanner(std::string_view pl) { TryShowBannerInternal(pl); }
  void HideBanner();

  // These run the checks themselves, and are false when one refuses.
  bool TryShowRewardedVideoInternal(std::string_view pl, ResultCallback cb);
  bool TryShowInterstitialInternal(std::string_view pl, ResultCallback cb);
  bool TryShowBannerInternal(std::string_view pl);
  bool TryShowMrecrInternal(std::string_view pl);
  bool TryShowOfferWallInternal(std::string_view pl, const std::string& name, int waitRequestMillisecond,
                                Action<bool> showPreCallback, Action<bool> showPostCallback);

  // Set by every play and by the start of a purchase. Reading clears it.
  bool SpecialOrder();
  void SetSpecialOrder(bool special) { _specialOrder = special; }

  void RegisterPlacementMonitor(AdPlacementMonitor* monitor);
  void UnregisterPlacementMonitor(AdPlacementMonitor* monitor);

  // Counts a completed rewarded video towards the stages of the universal day.
  void AddRewardWatchCount();
  void OnAddRewardWatchCountEvent(const std::string& evt);

  // Placements that are exempt from the interstitial's first check.
  std::set<std::string, std::less<>> IgnoreMysteryPowerInterstitial;
  // Exposures counted by the monitors since the start.
  int ValidShouleTotalCnt = 0;

 protected:
  void InitImmediately() override;

 private:
  static constexpr size_t kReasonCount = 13;
  using Checks = std::array<FailDelegate, kReasonCount>;
  // Whether a play's events carry the player's groups.
  enum class Detail { Bare, WithGroups };

  std::optional<Reason> FirstRefusal(AD_Type type, std::string_view placement) const;
  bool PassesUnreported(AD_Type type, std::string_view label, std::string_view placement) const;
  void PlayRewardVideo(const std::string& pl, ResultCallback cb, Detail detail);
  void PlayInterstitalAd(const std::string& pl, ResultCallback cb, Detail detail);
  void OnRewardVideoEnded(const std::string& pl, Detail detail, AdResult result);
  static void ReportPlay(CommonMonetizationAdEventType type, const std::string& pl, Detail detail);
  Routine CheckMonitors();
  Routine StartLoadingInterstitials();

  std::map<AD_Type, Checks> _fails;
  bool _specialOrder = false;
  ResultCallback _rewardedVideoCallback;
  ResultCallback _interstitialCallback;
  Action<bool> _offerWallCallback;
  std::vector<Ref<AdPlacementMonitor>> _monitorRV;
};

}  // namespace velmora
