#pragma once

#include <optional>
#include <string>

#include "sdk/ads/inhouse/ua_sdk_callbacks.h"
#include "sdk/plugins/core/providers.h"

namespace velmora::Nexlet {

// The provider over the in-house ad client: interstitials and rewarded videos only. Failed loads are retried at
// growing intervals, without end.
class UaPlugin final : public IAdsProvider {
 public:
  static constexpr char InterstitialUnitId[] = "test-interstitial-unit-id";
  static constexpr char RewardedVideoUnitId[] = "test-rewarded-video-unit-id";

  void Initialize() override;
  void HandleLoad(AD_Type type) override;
  bool IsAdsReady(const AdsUnitDefine* unit) const override;
  bool PlayAds(const AdsUnitDefine& unit, const std::string& placement) override;
  bool DisposeAd(const AdsUnitDefine&) override { return false; }
  // Both are of the last ad of that type to have loaded.
  double GetLoadedAdRevenue(AD_Type type) const override;
  std::string GetAdExtraData(AD_Type type) const;

  void SetMuted(bool muted) override;
  bool IsMuted() const override;
  void SetTestDeviceAdvertisingIdentifiers(const std::string& adid) override;
  // The client's runner is made anew with each start of the game: both tick on the new one.
  void StartAgain() override;

 private:
  struct Slot {
    AD_Type type;
    int failuresInARow = 0;
    // Set while a retry is pending.
    std::optional<int> ticksToRetry;
    double revenue = 0;
    std::string extraData;
  };

  const Slot* SlotOf(AD_Type type) const;
  void Listen(UA::UaAdEvents& events, Slot& slot);
  void OnSdkInitialized();
  void OnTickUpdate();
  void OnLoaded(Slot* slot, const UA::UaAdInfo& info);
  void OnLoadFailed(Slot* slot, const UA::UaAdInfo& info);
  void OnDisplayFailed(AD_Type type, const UA::UaAdInfo& info);
  void OnRewardReceived(const UA::UaAdInfo& info);
  void OnHidden(AD_Type type, const UA::UaAdInfo& info);
  AdsUnitPtr Convert(const UA::UaAdInfo& info, AD_Type type) const;

  Slot _interstitial{AD_Type::Interstitial};
  Slot _rewarded{AD_Type::RewardVideo};
  bool _receiveReward = false;
};

}  // namespace velmora::Nexlet
