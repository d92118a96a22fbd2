/*
 * Runs one showing of an in-house ad, from opening its page to the final event sent to the client.
 * Show creates a callback object, hands it to the web view and starts a timer for pages that never
 * report being shown. Page messages set the state flags and are passed on as rewarded or
 * interstitial events. Closing, losing the page and the timeout all meet in End, which lets the
 * first of them decide the outcome.
 */
#include "sdk/ads/inhouse/ua_ad_display.h"

#include "framework/core/debug_util.h"
#include "sdk/ads/inhouse/ua_sdk_utility.h"

namespace velmora::UA {
namespace {

using namespace UaSdkCallbackEvents;

constexpr char kClosedMessage[] = "OnUASdkAdsClosed";
constexpr float kSecondsToAppear = 10;

Routine AfterRealSeconds(float seconds, Action<> action) {
  co_await RealSeconds(seconds);
  action();
}

}  // namespace

void UaAdsEventCallback::Show(UaAdvertisementPtr ad, std::string placement, const std::string& pagePath,
                              std::string statement) {
  const auto callback = std::make_shared<UaAdsEventCallback>();
  callback->_advertisement = std::move(ad);
  callback->_placement = std::move(placement);
  callback->_statement = std::move(statement);
  UaSdkWebViewUtility::ShowWebView(pagePath, callback);
  UaSdkUtility::StartRoutine(AfterRealSeconds(kSecondsToAppear, Bind(callback, &UaAdsEventCallback::GiveUpIfSilent)));
}

void UaAdsEventCallback::OnPageLoaded() {
  // The statement is emptied as it is taken, so a later load of the page does not run it again.
  if (!_statement.empty()) UaSdkWebViewUtility::Call(std::exchange(_statement, ""));
}

void UaAdsEventCallback::OnEvent(const std::string& eventName, const std::map<std::string, std::string>&) {
  DebugUtil::Log("[UASdk] WebView event received: " + eventName);
  // Messages after the end are logged but raise nothing, so no click or reward can follow the
  // final event.
  if (_ended) return;
  if (eventName == "OnUASdkAdsShown") {
    _shown = true;
    Raise(OnRewardedAdDisplayedEvent, OnInterstitialDisplayedEvent);
  } else if (eventName == "OnUASdkAdsClicked") {
    Raise(OnRewardedAdClickedEvent, OnInterstitialClickedEvent);
  } else if (eventName == "OnUASdkAdsRewarded") {
    _rewarded = true;
    Raise(OnRewardedAdReceivedRewardEvent, nullptr);
  } else if (eventName == kClosedMessage) {
    // A close message from the ad's own page counts as shown even if no shown message came before
    // it.
    End(/*shown=*/true);
  }
}

// Another page may let the player out, and nothing more.
void UaAdsEventCallback::OnForeignEvent(const std::string& eventName) {
  // Before the ad has been shown this ends as a display failure, afterwards as a normal hide.
  if (eventName == kClosedMessage) End(_shown);
}

// A player who has watched to the end keeps the reward.
void UaAdsEventCallback::OnPageLost() { End(_rewarded); }

void UaAdsEventCallback::GiveUpIfSilent() {
  // Once the page has reported itself shown, the timer has no effect, however long the ad runs. A
  // reward received without a shown message still ends as hidden, not as failed.
  if (!_shown) End(_rewarded);
}

void UaAdsEventCallback::End(bool shown) {
  // The flag is set before the events are raised, so a call back into End from a listener or from
  // hiding the view returns here.
  if (std::exchange(_ended, true)) return;
  if (shown) {
    Raise(OnRewardedAdHiddenEvent, OnInterstitialHiddenEvent);
  } else {
    Raise(OnRewardedAdFailedToDisplayEvent, OnInterstitialAdFailedToDisplayEvent);
  }
  UaSdkWebViewUtility::HideWebView();
}

void UaAdsEventCallback::Raise(const char* rewardedEvent, const char* interstitialEvent) const {
  const char* event = _advertisement->Type == UaAdvertisementType::RewardVideo ? rewardedEvent : interstitialEvent;
  // A null name means that the ad type has no such event, as with the reward of an interstitial.
  if (event) UaSdkCallbacks::ForwardEvent(event, _advertisement->GenerateProperties(_placement));
}

}  // namespace velmora::UA
