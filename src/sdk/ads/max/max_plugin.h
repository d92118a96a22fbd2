#pragma once

#include <map>
#include <string>

#include "platform/ads/ad_network.h"
#include "sdk/plugins/core/providers.h"

namespace velmora::Nexlet {

struct MAXConfigInfo;

// The provider over the outside ad network. It has one ad unit for each format, and reloads a full-screen one
// whenever its ad has been shown or has failed.
class MaxPlugin final : public IAdsProvider {
 public:
  static constexpr char RewardedVideoRevenueKey[] = "ADS_REWARDED_VIDEO_REVENUE";
  static constexpr char InterstitialRevenueKey[] = "ADS_INTERSTITIAL_REVENUE";

  // Empty for a format that is not used.
  struct AdUnitIds {
    std::string rewarded, interstitial, banner, mrec;
  };
  // The first two throw without a rewarded or an interstitial unit.
  static AdUnitIds SetupAndroidAdUnits(const MAXConfigInfo& config);
  static AdUnitIds SetupIosAdUnits(const MAXConfigInfo& config);
  static AdUnitIds SetupAmazonAdUnits(const MAXConfigInfo& config);

  void Initialize() override;
  void HandleLoad(AD_Type type) override;
  bool PlayAds(const AdsUnitDefine& unit, const std::string& placement) override;
  bool DisposeAd(const AdsUnitDefine& unit) override;
  bool IsAdsReady(const AdsUnitDefine* unit) const override;
  double GetLoadedAdRevenue(AD_Type type) const override;

  void ShowBanner() override { Network().SetViewShown(_banner.unitId, true); }
  void HideBanner() override { Network().SetViewShown(_banner.unitId, false); }
  void ShowMRec() override { Network().SetViewShown(_mrec.unitId, true); }
  void HideMRec() override { Network().SetViewShown(_mrec.unitId, false); }
  void UpdateBannerPosition(float x, float y) override { Network().MoveView(_banner.unitId, {x, y}); }
  void UpdateMRECPosition(float x, float y) override { Network().MoveView(_mrec.unitId, {x, y}); }
  void SetBannerWidth(float width) override { Network().SetViewWidth(_banner.unitId, width); }
  void SetMuted(bool muted) override { Network().SetMuted(muted); }
  bool IsMuted() const override { return Network().IsMuted(); }
  void SetTestDeviceAdvertisingIdentifiers(const std::string& adid) override;

  // Each load of a full-screen unit has an id of its own. Empty for a unit that has never loaded.
  std::string GetAdInstanceId(const std::string& adUnitId) const;

 private:
  struct Slot {
    AD_Type type;
    AdFormat format;
    // For the log.
    const char* word;
    std::string unitId;
    // While set, the next load asks the header bidder first.
    std::string bidSlotId;
    bool hasLoaded = false;
    double revenue = 0;

    bool IsFullScreen() const { return type == AD_Type::Interstitial || type == AD_Type::RewardVideo; }
  };

  static AdNetwork& Network() { return *adNetwork; }
  const Slot* SlotOf(AD_Type type) const;

  void InitializeAps();
  void OnSdkInitialized();
  void Listen(Slot& slot);
  void Update();

  void PlanLoad(Slot& slot);
  void BidThenLoad(Slot* slot);
  void Load(const Slot& slot);

  void OnLoaded(Slot* slot, const NetworkAdInfo& info);
  void OnLoadFailed(Slot* slot, const std::string& unitId, const std::string& message);
  void OnDisplayFailed(Slot* slot, const NetworkAdInfo& info);
  void OnHidden(Slot* slot, const NetworkAdInfo& info);
  void OnRewardReceived(const NetworkAdInfo& info);
  AdsUnitPtr Convert(const NetworkAdInfo& info, AD_Type type) const;

  Slot _rewarded{AD_Type::RewardVideo, AdFormat::Rewarded, "rewarded"};
  Slot _interstitial{AD_Type::Interstitial, AdFormat::Interstitial, "inter"};
  Slot _banner{AD_Type::Banner, AdFormat::Banner, "banner"};
  Slot _mrec{AD_Type::Mrec, AdFormat::Mrec, "mrec"};
  std::map<std::string, std::string> _adInstanceIds;
  bool _userIdSet = false;
  bool _receiveReward = false;
};

}  // namespace velmora::Nexlet
