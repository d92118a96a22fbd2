#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/callback.h"

namespace velmora::UA {

using UaProperties = std::map<std::string, std::string>;

// What the client says of an ad. A property that is missing is empty, or 0.
struct UaAdInfo {
  static UaAdInfo From(const UaProperties& properties);
  std::string ToString() const;

  std::string AdUnitIdentifier, AdFormat, NetworkName, NetworkPlacement, Placement;
  double Revenue = 0;
  std::string RevenuePrecision, CreativeIdentifier, CreativeName, AppUrl;
  // A JSON object.
  std::string ExtraData;
  std::string InstanceId, AppId, AppName;
};

namespace UaSdkCallbackEvents {
inline constexpr char OnInitialCallbackEvent[] = "OnInitialCallbackEvent";
inline constexpr char OnSdkInitializedEvent[] = "OnSdkInitializedEvent";
inline constexpr char OnRewardedAdLoadedEvent[] = "OnRewardedAdLoadedEvent";
inline constexpr char OnRewardedAdLoadFailedEvent[] = "OnRewardedAdLoadFailedEvent";
inline constexpr char OnRewardedAdDisplayedEvent[] = "OnRewardedAdDisplayedEvent";
inline constexpr char OnRewardedAdFailedToDisplayEvent[] = "OnRewardedAdFailedToDisplayEvent";
inline constexpr char OnRewardedAdClickedEvent[] = "OnRewardedAdClickedEvent";
inline constexpr char OnRewardedAdRevenuePaidEvent[] = "OnRewardedAdRevenuePaidEvent";
inline constexpr char OnRewardedAdReceivedRewardEvent[] = "OnRewardedAdReceivedRewardEvent";
inline constexpr char OnRewardedAdHiddenEvent[] = "OnRewardedAdHiddenEvent";
inline constexpr char OnInterstitialLoadedEvent[] = "OnInterstitialLoadedEvent";
inline constexpr char OnInterstitialLoadFailedEvent[] = "OnInterstitialLoadFailedEvent";
inline constexpr char OnInterstitialDisplayedEvent[] = "OnInterstitialDisplayedEvent";
inline constexpr char OnInterstitialAdFailedToDisplayEvent[] = "OnInterstitialAdFailedToDisplayEvent";
inline constexpr char OnInterstitialClickedEvent[] = "OnInterstitialClickedEvent";
inline constexpr char OnInterstitialAdRevenuePaidEvent[] = "OnInterstitialAdRevenuePaidEvent";
inline constexpr char OnInterstitialHiddenEvent[] = "OnInterstitialHiddenEvent";
inline constexpr char OnBannerAdLoadedEvent[] = "OnBannerAdLoadedEvent";
inline constexpr char OnBannerAdLoadFailedEvent[] = "OnBannerAdLoadFailedEvent";
inline constexpr char OnBannerAdClickedEvent[] = "OnBannerAdClickedEvent";
inline constexpr char OnBannerAdRevenuePaidEvent[] = "OnBannerAdRevenuePaidEvent";
}  // namespace UaSdkCallbackEvents

// The subscribers to one event. Every event brings the ad's info, which is empty where there is no ad.
class UaEvent {
 public:
  using Handler = Action<const UaAdInfo&>;

  explicit UaEvent(std::string logName) : _logName(std::move(logName)) {}

  void operator+=(const Handler& handler);
  void operator-=(const Handler& handler);
  // Whoever has subscribed by now is called in a task of its own.
  void InvokeEvent(const UaAdInfo& info, std::string eventName) const;

 private:
  std::string _logName;
  Multicast<const UaAdInfo&> _subscribers;
};

// A format never raises the events that make no sense for it.
struct UaAdEvents {
  std::string prefix;
  UaEvent OnAdLoadedEvent{prefix + "LoadedEvent"};
  UaEvent OnAdLoadFailedEvent{prefix + "LoadFailedEvent"};
  UaEvent OnAdDisplayedEvent{prefix + "DisplayedEvent"};
  UaEvent OnAdDisplayFailedEvent{prefix + "DisplayFailedEvent"};
  UaEvent OnAdClickedEvent{prefix + "ClickedEvent"};
  UaEvent OnAdRevenuePaidEvent{prefix + "RevenuePaidEvent"};
  UaEvent OnAdReceivedRewardEvent{prefix + "ReceivedRewardEvent"};
  UaEvent OnAdHiddenEvent{prefix + "HiddenEvent"};
};

// Through these the in-house client reports what happens to its ads, always in a later task on the main thread.
namespace UaSdkCallbacks {

inline UaEvent OnSdkInitializedEvent{"OnSdkInitializedEvent"};
inline UaAdEvents Rewarded{"OnRewardedAd"};
inline UaAdEvents Interstitial{"OnInterstitialAd"};
inline UaAdEvents Banner{"OnBannerAd"};

void ForwardEvent(std::string_view eventName, const UaProperties& properties = {});

}  // namespace UaSdkCallbacks
}  // namespace velmora::UA
