#pragma once

#include <memory>
#include <string>

#include "engine/core/ordered_map.h"
#include "framework/core/singleton.h"
#include "sdk/plugins/core/records.h"

namespace velmora::Nexlet {

struct AdsPluginInfoBase;

// The ad networks' weights, which are always above 0. They come from the plugin configuration in the first run, and
// from the preferences ever after.
class AdConfig : public Singleton<AdConfig> {
 public:
  using Weights = OrderedMap<std::string, int>;

  static constexpr char AD_GLOBAL_KEY[] = "ad/global";
  static constexpr char AD_INTERSIT_GLOBAL[] = "ad/globalinterstitial";
  static constexpr char AD_OFFERWALL_GLOBAL[] = "ad/globalofferwall";

  AdConfig() { ReloadConfigs(); }
  void ReloadConfigs();

  // The first is for rewarded videos.
  const Weights& GetAdWeight() const { return _adWeight; }
  const Weights& GetInterstitialWeight() const { return _interstitialWeight; }
  const Weights& GetOfferwallWeight() const { return _offerwallWeight; }
  // Each gives 0 for what it does not know.
  int GetAdWeightByPluginName(const std::string& name) const { return _adWeight.ValueOr(name); }
  int GetInterstitialWeightByPluginName(const std::string& name) const { return _interstitialWeight.ValueOr(name); }
  float GetEcpmFloorByAdPlacementID(const std::string& placement) const { return _placementEcpm.ValueOr(placement); }

  // A table without any weight above 0 is ignored.
  void UpdateAdConfig(const Weights& weights) { Update(_adWeight, weights); }
  void UpdateInterstitialConfig(const Weights& weights) { Update(_interstitialWeight, weights); }
  void UpdateOfferwallConfig(const Weights& weights) { Update(_offerwallWeight, weights); }

 private:
  void Update(Weights& table, const Weights& weights);
  Weights VideoDefaults(int AdsPluginInfoBase::* weight);
  void ProcessEcpmInfo(const AdsPluginInfoBase& plugin);
  void SyncAdConfig() const;

  Weights _adWeight;
  Weights _interstitialWeight;
  Weights _offerwallWeight;
  OrderedMap<std::string, float> _placementEcpm;
};

// eCPM floors by placement.
class AdsPlacementEcpmMap : public Singleton<AdsPlacementEcpmMap> {
 public:
  // The placement "0" stands for none.
  void Put(const std::string& placement, float ecpm) {
    if (placement != "0") _floors[placement] = ecpm;
  }
  float GetEcpmFloor(const std::string& placement) const { return placement.empty() ? 0 : _floors.ValueOr(placement); }

 private:
  OrderedMap<std::string, float> _floors;
};

enum class AdUnitProgress { Inited, Loading, Loaded, Watching, Watched };

// A base for a network that wraps each of its ad units in an object.
class AdUnit {
 public:
  virtual ~AdUnit() = default;

  virtual void Cache() {}
  virtual void Play() {}
  virtual bool IsReady() const { return false; }
  virtual void Dispose() {}
  virtual std::string GetPlacement() const { return {}; }

  AdUnitProgress _progress = AdUnitProgress::Inited;
  AdsUnitDefine _adsUnitDefine;
  bool disposed = false;
};

struct AdPlacement {
  std::string _placementId;
  float ecpmFloor = 0;
  std::shared_ptr<AdUnit> _adUnit;
};

}  // namespace velmora::Nexlet
