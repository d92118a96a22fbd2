/*
 * Holds one record for each kind of outside service, and a manager that finds a record by plugin
 * name. The records share PluginsInfoBase, so a single map can hold every kind behind a pointer to
 * the base, and the ad networks also share the weights and placement lists of AdsPluginInfoBase.
 * JSON text becomes a PluginConfigInfo through Parse and goes back through ToJsonText. A caller
 * asks UsePlugin whether a name is listed, then asks GetPluginConfig for it with the record class
 * that it expects.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/data/fields.h"
#include "framework/core/singleton.h"

// The plugin configuration: which outside services a build uses, with their ids.
namespace velmora::Nexlet {

// KVPairs is a plain vector of these, so entries keep their order and a key can occur twice;
// finding a key means walking the list.
struct KVPair {
  std::string key, value;
  FIELDS(KVPair, key, value);
};
using KVPairs = std::vector<KVPair>;

struct PluginsInfoBase {
  // Besides cleaning up through the base, this makes the records polymorphic, which the dynamic
  // cast in GetPluginConfig cannot do without.
  virtual ~PluginsInfoBase() = default;

  std::string pluginName;
  FIELDS(PluginsInfoBase, pluginName);
};

// In each list the key is an ad unit's id, and the provider knows what the value means.
struct AdsPluginInfoBase : PluginsInfoBase {
  // Both weights are 0 for a record that is given none.
  int adsWeight = 0;
  int interstitialWeight = 0;
  // Each ad format has one list for iOS and one for Android. The record does not choose between
  // them, so its reader has to take the list of the platform it runs on.
  KVPairs iOSInterstitialPlacementsWithEcpmFloor, AndroidInterstitialPlacementsWithEcpmFloor;
  KVPairs iOSRewardedPlacementsWithEcpmFloor, AndroidRewardedPlacementsWithEcpmFloor;
  KVPairs iOSOfferWallPlacements, AndroidOfferWallPlacements;
  KVPairs iOSBannerPlacementsWithEcpmFloor, AndroidBannerPlacementsWithEcpmFloor;
  KVPairs iOSMRECPlacementsWithEcpmFloor, AndroidMRECPlacementsWithEcpmFloor;
  // The base is named first, so pluginName comes from the base's own list and is not repeated. A
  // new member has to be added here too, or it is not among the record's listed fields.
  DERIVED_FIELDS(AdsPluginInfoBase, PluginsInfoBase, adsWeight, interstitialWeight,
                 iOSInterstitialPlacementsWithEcpmFloor, AndroidInterstitialPlacementsWithEcpmFloor,
                 iOSRewardedPlacementsWithEcpmFloor, AndroidRewardedPlacementsWithEcpmFloor, iOSOfferWallPlacements,
                 AndroidOfferWallPlacements, iOSBannerPlacementsWithEcpmFloor, AndroidBannerPlacementsWithEcpmFloor,
                 iOSMRECPlacementsWithEcpmFloor, AndroidMRECPlacementsWithEcpmFloor);
};

struct AdjustConfigInfo : PluginsInfoBase {
  // Gives appToken, not appTokenAmazon. The reference is valid only as long as the record lives.
  const std::string& GetAppToken() const { return appToken; }
  // The token of an event, or of a tracker; empty for an unknown name.
  std::string GetValue(std::string_view key) const;
  std::string GetTrackerToken(std::string_view name) const;

  std::string appToken, appTokenAmazon;
  // Amazon has lists of its own, so one event name can have a different token there.
  KVPairs events, trackers, eventsAmazon, trackersAmazon;
  // A tracker's link is this, then its token.
  std::string trackerUrlBase;
  DERIVED_FIELDS(AdjustConfigInfo, PluginsInfoBase, appToken, events, trackers, appTokenAmazon, eventsAmazon,
                 trackersAmazon, trackerUrlBase);
};

struct APSConfigInfo : PluginsInfoBase {
  // This getter and the three below read the Google ids; the iOS and Amazon ids are read straight
  // from their fields.
  const std::string& GetAppId() const { return GoogleAppId; }
  const std::string& GetInterstitialSlotId() const { return GoogleInterstitialSlotId; }
  const std::string& GetRewardedSlotId() const { return GoogleRewardedSlotId; }
  const std::string& GetBannerSlotId() const { return GoogleBannerSlotId; }

  std::string iOSAppId, iOSInterstitialSlotId, iOSRewardedSlotId, iOSBannerSlotId;
  std::string GoogleAppId, GoogleInterstitialSlotId, GoogleRewardedSlotId, GoogleBannerSlotId;
  std::string AmazonAppId, AmazonInterstitialSlotId, AmazonRewardedSlotId, AmazonBannerSlotId;
  DERIVED_FIELDS(APSConfigInfo, PluginsInfoBase, iOSAppId, iOSInterstitialSlotId, iOSRewardedSlotId, iOSBannerSlotId,
                 GoogleAppId, GoogleInterstitialSlotId, GoogleRewardedSlotId, GoogleBannerSlotId, AmazonAppId,
                 AmazonInterstitialSlotId, AmazonRewardedSlotId, AmazonBannerSlotId);
};

// Adds no field, but has to be a type of its own: GetPluginConfig tells records apart by their
// class.
struct FirebaseConfigInfo : PluginsInfoBase {};
struct AudienceConfigInfo : AdsPluginInfoBase {};

struct FacebookConfigInfo : PluginsInfoBase {
  std::string AppID, ClientToken, LimitedLoginNonce;
  DERIVED_FIELDS(FacebookConfigInfo, PluginsInfoBase, AppID, ClientToken, LimitedLoginNonce);
};

struct OneSignalConfigInfo : PluginsInfoBase {
  std::string appID;
  DERIVED_FIELDS(OneSignalConfigInfo, PluginsInfoBase, appID);
};

struct APTPluginInfo : PluginsInfoBase {
  std::string APIKey;
  DERIVED_FIELDS(APTPluginInfo, PluginsInfoBase, APIKey);
};

struct AdmobConfigInfo : AdsPluginInfoBase {
  std::string iOSAppID, AndroidAppID;
  DERIVED_FIELDS(AdmobConfigInfo, AdsPluginInfoBase, iOSAppID, AndroidAppID);
};

struct AdColonyConfigInfo : AdsPluginInfoBase {
  std::string iOSAppID, iOSZoneID, AndroidAppID, AndroidZoneID;
  DERIVED_FIELDS(AdColonyConfigInfo, AdsPluginInfoBase, iOSAppID, iOSZoneID, AndroidAppID, AndroidZoneID);
};

struct ChartboostConfigInfo : AdsPluginInfoBase {
  std::string iOSAppID, iOSAppSecret, AndroidAppID, AndroidAppSecret;
  // Both formats count as unsupported until the configuration turns them on.
  bool supportRewardVideo = false;
  bool supportInterstitial = false;
  DERIVED_FIELDS(ChartboostConfigInfo, AdsPluginInfoBase, iOSAppID, iOSAppSecret, AndroidAppID, AndroidAppSecret,
                 supportRewardVideo, supportInterstitial);
};

struct IronSourceConfigInfo : AdsPluginInfoBase {
  std::string iOSAppKey, AndroidAppKey;
  // One flag for each platform, both off by default, so setting one says nothing about the other.
  bool ExclusivehMaxiOS = false;
  bool ExclusivehMaxAndroid = false;
  DERIVED_FIELDS(IronSourceConfigInfo, AdsPluginInfoBase, iOSAppKey, AndroidAppKey, ExclusivehMaxiOS,
                 ExclusivehMaxAndroid);
};

struct KestrelAdsConfigInfo : AdsPluginInfoBase {
  std::string iOSAppID, AndroidAppID;
  DERIVED_FIELDS(KestrelAdsConfigInfo, AdsPluginInfoBase, iOSAppID, AndroidAppID);
};

struct AppLovinConfigInfo : AdsPluginInfoBase {
  // A single key, not split by platform as the app ids of other networks are.
  std::string SDKKey;
  DERIVED_FIELDS(AppLovinConfigInfo, AdsPluginInfoBase, SDKKey);
};

// Has the same shape as AppLovinConfigInfo but is its sibling, so a cast from one to the other
// gives null.
struct MAXConfigInfo : AdsPluginInfoBase {
  std::string SDKKey;
  DERIVED_FIELDS(MAXConfigInfo, AdsPluginInfoBase, SDKKey);
};

struct TapjoyConfigInfo : AdsPluginInfoBase {
  std::string iOSSDKKey, AndroidSDKKey;
  DERIVED_FIELDS(TapjoyConfigInfo, AdsPluginInfoBase, iOSSDKKey, AndroidSDKKey);
};

// A list of plugins by class, for a native side.
struct SDKJsonConfig {
  struct PluginJsonConfig {
    std::string id, className;
    std::vector<int> services;
    std::string appId;
    FIELDS(PluginJsonConfig, id, className, services, appId);
  };

  std::vector<PluginJsonConfig> managed, native;
  FIELDS(SDKJsonConfig, managed, native);
};

struct PluginConfigInfo {
  // Unknown plugins are left out. Throws JsonError.
  static PluginConfigInfo Parse(std::string_view json);
  std::string ToJsonText() const;

  // The key is the name that UsePlugin and GetPluginConfig take. The value points to the base, so
  // a reader has to cast it to reach a service's own fields.
  OrderedMap<std::string, std::shared_ptr<PluginsInfoBase>> map;
};

// Reads the enciphered configuration once. One that is missing or damaged counts as empty.
class PluginsInfoManager : public Singleton<PluginsInfoManager> {
 public:
  static constexpr char kAssetName[] = "Settings/PluginsConfig";

  PluginsInfoManager();

  // An empty optional means that nothing was loaded, which differs from a configuration that lists
  // no plugins.
  static std::optional<PluginConfigInfo> LoadPluginConfig(bool autoDecrypt);
  // Writes it, enciphered, below the data folder.
  static void SaveToResourceJson(const PluginConfigInfo& info);

  // Checks the name only. A listed plugin can still give null from GetPluginConfig if the caller
  // asks for the wrong class.
  bool UsePlugin(const std::string& pluginName) const { return configInfo.map.contains(pluginName); }
  // Null for a record of another class; and, with an error in the log, for a plugin that is not listed.
  template <class T>
  std::shared_ptr<const T> GetPluginConfig(const std::string& pluginName) const {
    // The result shares ownership, so a caller may keep the record even after its entry leaves the
    // map. Asking for AdsPluginInfoBase works for the record of any ad network, while asking for
    // AdmobConfigInfo where an AdjustConfigInfo is stored gives null.
    return std::dynamic_pointer_cast<const T>(Find(pluginName));
  }

  // Open to change from outside: whatever is altered here shows in the next UsePlugin or
  // GetPluginConfig.
  PluginConfigInfo configInfo;

 private:
  // Not a template, so the lookup and its error log can be kept out of the header. The pointer is
  // to const, so callers cannot change a shared record.
  std::shared_ptr<const PluginsInfoBase> Find(const std::string& pluginName) const;
};

}  // namespace velmora::Nexlet
