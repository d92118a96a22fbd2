/*
 * Turns an event name and a map of text properties into a typed ad info and brings it to that
 * event's subscribers. ForwardEvent looks the name up in a fixed table, builds the info and lets
 * the event queue one task on the main thread, so handlers do not run inside the caller's own
 * call. The names in the header and the table must be kept in step: a name without a row ends in a
 * warning and reaches nobody.
 */
#include "sdk/ads/inhouse/ua_sdk_callbacks.h"

#include <fmt/format.h>

#include "engine/core/numbers.h"
#include "framework/core/debug_util.h"
#include "sdk/ads/inhouse/ua_sdk_utility.h"
#include "sdk/plugins/core/collection_extensions.h"

namespace velmora::UA {
namespace {

// ForwardEvent takes a null result as an unknown name.
const UaEvent* EventNamed(std::string_view name) {
  namespace Names = UaSdkCallbackEvents;
  using namespace UaSdkCallbacks;
  // Built on the first call. The keys view constant arrays and the values point at namespace-level
  // events, so neither dangles while the program runs.
  static const std::map<std::string_view, const UaEvent*> kEvents = {
      {Names::OnSdkInitializedEvent, &OnSdkInitializedEvent},
      {Names::OnRewardedAdLoadedEvent, &Rewarded.OnAdLoadedEvent},
      {Names::OnRewardedAdLoadFailedEvent, &Rewarded.OnAdLoadFailedEvent},
      {Names::OnRewardedAdDisplayedEvent, &Rewarded.OnAdDisplayedEvent},
      {Names::OnRewardedAdFailedToDisplayEvent, &Rewarded.OnAdDisplayFailedEvent},
      {Names::OnRewardedAdClickedEvent, &Rewarded.OnAdClickedEvent},
      {Names::OnRewardedAdRevenuePaidEvent, &Rewarded.OnAdRevenuePaidEvent},
      {Names::OnRewardedAdReceivedRewardEvent, &Rewarded.OnAdReceivedRewardEvent},
      {Names::OnRewardedAdHiddenEvent, &Rewarded.OnAdHiddenEvent},
      {Names::OnInterstitialLoadedEvent, &Interstitial.OnAdLoadedEvent},
      {Names::OnInterstitialLoadFailedEvent, &Interstitial.OnAdLoadFailedEvent},
      {Names::OnInterstitialDisplayedEvent, &Interstitial.OnAdDisplayedEvent},
      {Names::OnInterstitialAdFailedToDisplayEvent, &Interstitial.OnAdDisplayFailedEvent},
      {Names::OnInterstitialClickedEvent, &Interstitial.OnAdClickedEvent},
      {Names::OnInterstitialAdRevenuePaidEvent, &Interstitial.OnAdRevenuePaidEvent},
      {Names::OnInterstitialHiddenEvent, &Interstitial.OnAdHiddenEvent},
      {Names::OnBannerAdLoadedEvent, &Banner.OnAdLoadedEvent},
      {Names::OnBannerAdLoadFailedEvent, &Banner.OnAdLoadFailedEvent},
      {Names::OnBannerAdClickedEvent, &Banner.OnAdClickedEvent},
      {Names::OnBannerAdRevenuePaidEvent, &Banner.OnAdRevenuePaidEvent},
  };
  return Nexlet::DictionaryExtensions::GetValue(kEvents, name);
}

}  // namespace

// InstanceId is the one field whose key, "Id", differs from its name. A revenue of "0.05" becomes
// 0.05, and text that is not a number becomes 0.
UaAdInfo UaAdInfo::From(const UaProperties& properties) {
  const auto text = [&](const char* key) { return Nexlet::DictionaryExtensions::GetValue(properties, key); };
  return {.AdUnitIdentifier = text("AdUnitIdentifier"),
          .AdFormat = text("AdFormat"),
          .NetworkName = text("NetworkName"),
          .NetworkPlacement = text("NetworkPlacement"),
          .Placement = text("Placement"),
          .Revenue = Numbers::TryParseDouble(text("Revenue")).value_or(0),
          .RevenuePrecision = text("RevenuePrecision"),
          .CreativeIdentifier = text("CreativeIdentifier"),
          .CreativeName = text("CreativeName"),
          .AppUrl = text("AppUrl"),
          .ExtraData = text("ExtraData"),
          .InstanceId = text("Id"),
          .AppId = text("AppId"),
          .AppName = text("AppName")};
}

std::string UaAdInfo::ToString() const {
  return fmt::format("[UaAdInfo unit: {}, creative: {}, instance: {}, revenue: {}]", AdUnitIdentifier,
                     CreativeIdentifier, InstanceId, Revenue);
}

void UaEvent::operator+=(const Handler& handler) {
  DebugUtil::Log("[UASdk] Listener has been added to callback: " + _logName);
  _subscribers += handler;
}

void UaEvent::operator-=(const Handler& handler) {
  DebugUtil::Log("[UASdk] Listener has been removed from callback: " + _logName);
  _subscribers -= handler;
}

void UaEvent::InvokeEvent(const UaAdInfo& info, std::string eventName) const {
  DebugUtil::Log("Invoking event: {0}. Params: {1}, {2}", eventName, info.AdUnitIdentifier, info.ToString());
  // Everything is captured by value, because the caller's info is gone when the task runs and the
  // subscribers may have changed. A handler removed in between is still called for this event.
  UaSdkUtility::EnqueueMainThreadTask([subscribers = _subscribers, info, eventName] {
    // This guard puts the event's name into the report; the runner's own could only say that some
    // task failed.
    EngineErrors::Contain("Caught exception in publisher event: " + eventName, [&] { subscribers(info); });
  });
}

void UaSdkCallbacks::ForwardEvent(std::string_view eventName, const UaProperties& properties) {
  // This name has no row in the table and would otherwise be reported as unknown.
  if (eventName == UaSdkCallbackEvents::OnInitialCallbackEvent) return DebugUtil::Log("Initial background callback.");
  const UaEvent* event = EventNamed(eventName);
  if (!event) return DebugUtil::LogWarning("Unknown UA Ads event fired: {0}", eventName);
  // The name becomes a string of its own, since the view's text may not last until the task runs.
  event->InvokeEvent(UaAdInfo::From(properties), std::string(eventName));
}

}  // namespace velmora::UA
