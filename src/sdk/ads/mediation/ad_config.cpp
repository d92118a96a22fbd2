/*
 * Fills a weight table for each kind of ad, from local storage if it can be read and otherwise
 * from the plugins in use. Tables are filtered to weights above 0 on the way in, and every reload
 * or accepted update writes all three back, which is how the next run finds them.
 */
#include "sdk/ads/mediation/ad_config.h"

#include "engine/core/numbers.h"
#include "framework/core/debug_util.h"
#include "framework/utils/utils.h"
#include "sdk/plugins/core/plugin_config.h"

namespace velmora::Nexlet {
namespace {

using namespace Constants;
using Weights = AdConfig::Weights;

// Works on a copy, so the caller's table stays whole: {A: 5, B: 0, C: -1} gives {A: 5}.
Weights AboveZero(Weights weights) {
  weights.EraseIf([](const auto& entry) { return entry.second <= 0; });
  return weights;
}

// None when nothing is stored, or what is stored is damaged.
std::optional<Weights> ReadStored(const char* key) try {
  const std::string text = CommonUtils::ReadFromLocal(key);
  if (text.empty()) return std::nullopt;
  const Json stored = Json::Parse(text);
  Weights weights;
  for (const auto& [name, weight] : stored.Members()) weights[name] = weight.AsInt();
  // May be empty if no stored weight is above 0. That still counts as stored, so the defaults are
  // not used.
  return AboveZero(weights);
} catch (const std::exception& error) {
  // A throw at any point drops the whole table, with the weights already read.
  DebugUtil::LogError(error);
  return std::nullopt;
}

void Store(const char* key, const Weights& weights) {
  Json stored = Json::EmptyObject();
  for (const auto& [name, weight] : weights) stored.Set(name, weight);
  CommonUtils::SaveToLocal(key, stored.Dump());
}

std::shared_ptr<const AdsPluginInfoBase> UsedNetwork(const std::string& name) {
  const PluginsInfoManager& plugins = PluginsInfoManager::Instance();
  return plugins.UsePlugin(name) ? plugins.GetPluginConfig<AdsPluginInfoBase>(name) : nullptr;
}

Weights Defaults(std::initializer_list<const char*> networks, int AdsPluginInfoBase::* weight) {
  Weights weights;
  for (const char* name : networks) {
    if (const auto network = UsedNetwork(name)) weights[name] = *network.*weight;
  }
  return AboveZero(weights);
}

}  // namespace

void AdConfig::ReloadConfigs() {
  // All three are read before SyncAdConfig writes, as it overwrites every key.
  const auto rewarded = ReadStored(AD_GLOBAL_KEY);
  const auto interstitial = ReadStored(AD_INTERSIT_GLOBAL);
  const auto offerWall = ReadStored(AD_OFFERWALL_GLOBAL);
  _adWeight = rewarded ? *rewarded : VideoDefaults(&AdsPluginInfoBase::adsWeight);
  _interstitialWeight = interstitial ? *interstitial : VideoDefaults(&AdsPluginInfoBase::interstitialWeight);
  _offerwallWeight = offerWall ? *offerWall : Defaults({Tapjoy, IronSource}, &AdsPluginInfoBase::adsWeight);
  SyncAdConfig();
}

Weights AdConfig::VideoDefaults(int AdsPluginInfoBase::* weight) {
  Weights weights = Defaults({Admob, Chartboost, IronSource, KestrelAds, AdColony, Audience, AppLovin}, weight);
  // Cannot be null: Defaults kept only names for which UsedNetwork had found a configuration.
  for (const std::string& name : weights.Keys()) ProcessEcpmInfo(*UsedNetwork(name));
  return weights;
}

void AdConfig::ProcessEcpmInfo(const AdsPluginInfoBase& plugin) {
  for (const auto& [placement, value] : plugin.AndroidInterstitialPlacementsWithEcpmFloor) {
    // Caught inside the loop, so a malformed value costs only its own placement.
    try {
      _placementEcpm.insert_or_assign(placement, Numbers::ParseFloat(value));
    } catch (const std::invalid_argument& error) {
      DebugUtil::LogError("placement {0} ecpm value format error. value is {1}. error is {2}", placement, value, error);
    }
  }
}

void AdConfig::Update(Weights& table, const Weights& weights) {
  Weights kept = AboveZero(weights);
  if (kept.empty()) return;
  // Replaces the table instead of merging: {A: 3, B: 2} updated with {B: 5, C: 0} becomes {B: 5}.
  table = std::move(kept);
  SyncAdConfig();
}

void AdConfig::SyncAdConfig() const {
  Store(AD_GLOBAL_KEY, _adWeight);
  Store(AD_INTERSIT_GLOBAL, _interstitialWeight);
  Store(AD_OFFERWALL_GLOBAL, _offerwallWeight);
}

}  // namespace velmora::Nexlet
