/*
 * Connects the in-house ad client to the plugin hub. Requests to load and show go to the client,
 * and its events come back through the listeners set up in Initialize, are converted to ad units
 * and handed to the hub. Each of the two ad types has a slot that keeps the data of its last
 * loaded ad and its retry countdown. A failed load starts the countdown, the tick listener runs it
 * down and requests the next load. The end of a showing, hidden or failed, requests a new ad at
 * once.
 */
#include "sdk/ads/inhouse/ua_plugin.h"

#include <algorithm>
#include <array>

#include "sdk/ads/inhouse/ua_info_report_callback.h"
#include "sdk/ads/inhouse/ua_sdk.h"
#include "sdk/ads/inhouse/ua_sdk_utility.h"
#include "sdk/plugins/core/hubs.h"

namespace velmora::Nexlet {
namespace {

using UA::UaAdInfo;
using UA::UaSdk;

// In ticks, by the number of earlier failures in a row.
constexpr std::array kRetryCounts = {1, 2, 4, 8, 16, 32};

AdsEventDispatcher& Hub() { return PluginHubs::Instance().AdsDispather(); }

void OnAdEvent(AD_Type type, AD_Event_Type event, const UaAdInfo& info) {
  DebugUtil::Log("UAPlugin : adUnit {0} {1}.", info.AdUnitIdentifier,
                 event == AD_Event_Type::Click ? "clicked" : "displayed");
  PluginHubs::Instance().LogAdEvent(type, event);
}

}  // namespace

void UaPlugin::Initialize() {
  pluginDefine = {"", Constants::UA, "1.0"};
  // Subscribed before the client is started, so the event is not missed if it is raised during
  // that call.
  UA::UaSdkCallbacks::OnSdkInitializedEvent += Bind(this, &UaPlugin::OnSdkInitialized);
  UaSdk::Instance().InitializeSdk();
  UA::UaSdkUtility::AddLooseUpdateListener(Bind(this, &UaPlugin::OnTickUpdate), 1);
  Listen(UA::UaSdkCallbacks::Interstitial, _interstitial);
  Listen(UA::UaSdkCallbacks::Rewarded, _rewarded);
}

// Renews only the tick listener. The ad event listeners from Initialize stay as they are; adding
// them again would handle each event twice.
void UaPlugin::StartAgain() {
  UaSdk::Instance().StartAgain();
  UA::UaSdkUtility::AddLooseUpdateListener(Bind(this, &UaPlugin::OnTickUpdate), 1);
}

void UaPlugin::Listen(UA::UaAdEvents& events, Slot& slot) {
  // The slot is passed by address. It is a member, so the pointer stays valid as long as the
  // plugin does.
  events.OnAdLoadedEvent += Bind(this, &UaPlugin::OnLoaded, &slot);
  events.OnAdLoadFailedEvent += Bind(this, &UaPlugin::OnLoadFailed, &slot);
  events.OnAdDisplayedEvent += Guard(this, std::bind_front(OnAdEvent, slot.type, AD_Event_Type::Impression));
  events.OnAdClickedEvent += Guard(this, std::bind_front(OnAdEvent, slot.type, AD_Event_Type::Click));
  events.OnAdDisplayFailedEvent += Bind(this, &UaPlugin::OnDisplayFailed, slot.type);
  events.OnAdReceivedRewardEvent += Bind(this, &UaPlugin::OnRewardReceived);
  events.OnAdHiddenEvent += Bind(this, &UaPlugin::OnHidden, slot.type);
}

void UaPlugin::OnSdkInitialized() {
  DebugUtil::Log("UAPlugin : UaSdk initialized");
  // Only the rewarded video is requested here. The first interstitial has to be asked for through
  // HandleLoad.
  HandleLoad(AD_Type::RewardVideo);
  UaInfoReportCallback::Setup();
}

void UaPlugin::HandleLoad(AD_Type type) {
  // The request is queued for the main thread and not made during this call. For other ad types
  // the task does nothing.
  UA::UaSdkUtility::EnqueueMainThreadTask([type] {
    if (type == AD_Type::RewardVideo) UaSdk::Instance().LoadRewardedAd(RewardedVideoUnitId);
    if (type == AD_Type::Interstitial) UaSdk::Instance().LoadInterstitial(InterstitialUnitId);
  });
}

// A countdown from N loads on tick N + 2.
void UaPlugin::OnTickUpdate() {
  for (Slot* slot : {&_interstitial, &_rewarded}) {
    // The value is compared before it is lowered. Starting from 1, tick one sees 1, tick two sees
    // 0, and tick three sees -1 and loads.
    if (!slot->ticksToRetry || (*slot->ticksToRetry)-- >= 0) continue;
    // Cleared before the load is requested, so that a new failure can set a fresh countdown.
    slot->ticksToRetry.reset();
    HandleLoad(slot->type);
  }
}

bool UaPlugin::IsAdsReady(const AdsUnitDefine* unit) const {
  if (!unit) return false;
  const UaSdk& client = UaSdk::Instance();
  if (unit->type == AD_Type::RewardVideo) return client.IsRewardedAdReady(RewardedVideoUnitId, unit->instanceId);
  return unit->type == AD_Type::Interstitial && client.IsInterstitialReady(InterstitialUnitId, unit->instanceId);
}

bool UaPlugin::PlayAds(const AdsUnitDefine& unit, const std::string& placement) {
  // Cleared even if nothing can be played, so a reward left from an earlier showing is not
  // credited to the next one.
  _receiveReward = false;
  if (!IsAdsReady(&unit)) return false;
  // The readiness check has already refused null and other types, so whatever is not a rewarded
  // video is an interstitial.
  if (unit.type == AD_Type::RewardVideo) {
    UaSdk::Instance().ShowRewardedAd(RewardedVideoUnitId, placement, unit.instanceId);
  } else {
    UaSdk::Instance().ShowInterstitial(InterstitialUnitId, placement, unit.instanceId);
  }
  return true;
}

// Null for a type without a slot, such as a banner; the getters then return 0 or an empty string.
const UaPlugin::Slot* UaPlugin::SlotOf(AD_Type type) const {
  return type == AD_Type::Interstitial ? &_interstitial : type == AD_Type::RewardVideo ? &_rewarded : nullptr;
}

double UaPlugin::GetLoadedAdRevenue(AD_Type type) const { return SlotOf(type) ? SlotOf(type)->revenue : 0; }

std::string UaPlugin::GetAdExtraData(AD_Type type) const { return SlotOf(type) ? SlotOf(type)->extraData : ""; }

void UaPlugin::SetMuted(bool muted) { UaSdk::Instance().SetMuted(muted); }

bool UaPlugin::IsMuted() const { return UaSdk::Instance().IsMuted(); }

void UaPlugin::SetTestDeviceAdvertisingIdentifiers(const std::string& adid) {
  UaSdk::Instance().SetTestDeviceAdvertisingIdentifiers({adid});
}

// The slot is replaced as a whole. The fields not named fall back to their defaults, which ends
// the run of failures and cancels a pending retry.
void UaPlugin::OnLoaded(Slot* slot, const UaAdInfo& info) {
  DebugUtil::Log("UAPlugin : adUnit {0} is loaded.", info.AdUnitIdentifier);
  *slot = {.type = slot->type, .revenue = info.Revenue, .extraData = info.ExtraData};
  Hub().ProcessAdsLoaded(Convert(info, slot->type));
}

void UaPlugin::OnLoadFailed(Slot* slot, const UaAdInfo& info) {
  DebugUtil::LogWarning("UAPlugin : adUnit {0} fail to load.", info.AdUnitIdentifier);
  // The index grows with each failure and stops at the last entry. The first failure sets 1, the
  // third 4, and the sixth and later ones 32, which means a load on tick 34.
  slot->ticksToRetry = kRetryCounts[std::min<size_t>(slot->failuresInARow++, kRetryCounts.size() - 1)];
  const char* message = slot == &_rewarded ? "ua rewarded load fail" : "ua interstitial load fail";
  Hub().ProcessAdsLoaded(Convert({}, slot->type), {Constants::kErrorUnknown, 0, message});
}

void UaPlugin::OnDisplayFailed(AD_Type type, const UaAdInfo& info) {
  DebugUtil::Log("UAPlugin : adUnit {0} failed to display.", info.AdUnitIdentifier);
  // The ad is spent even though it failed to display, so its replacement is requested before the
  // hub hears of the failure.
  HandleLoad(type);
  Hub().ProcessAdsPlayFinished(Convert(info, type), {Constants::kErrorUnknown, 0, "ua display fail"});
}

void UaPlugin::OnRewardReceived(const UaAdInfo& info) {
  // Only noted here. The hub learns of the reward when the ad is hidden, through needReward.
  _receiveReward = true;
  DebugUtil::Log("UAPlugin : adUnit {0} received reward.", info.AdUnitIdentifier);
}

void UaPlugin::OnHidden(AD_Type type, const UaAdInfo& info) {
  const bool rewarded = type == AD_Type::RewardVideo;
  DebugUtil::Log("UAPlugin : adUnit {0} {1}.", info.AdUnitIdentifier, rewarded ? "dismissed" : "is closed");
  HandleLoad(type);
  const AdsUnitPtr unit = Convert(info, type);
  // Reading the flag also clears it, so one reward counts for one showing. An interstitial doesn't
  // touch it. This must come before the hub calls, which both receive this unit.
  unit->needReward = rewarded && std::exchange(_receiveReward, false);
  Hub().ProcessAdsPlayFinished(unit);
  // Called for a rewarded video closed early as well; needReward tells the two cases apart.
  if (rewarded) Hub().ProcessAdsWatched(unit);
}

AdsUnitPtr UaPlugin::Convert(const UaAdInfo& info, AD_Type type) const {
  AdsUnitPtr unit = NewUnit(type);
  unit->networkName = Constants::UA;
  // The ad's revenue is passed on unscaled as the unit's price.
  unit->ecpmFloor = info.Revenue;
  unit->placement = unit->networkPlacement = info.Placement;
  unit->adUnitIdentifier = info.AdUnitIdentifier;
  unit->creativeIdentifier = info.CreativeIdentifier;
  unit->revenuePrecision = info.RevenuePrecision;
  unit->instanceId = info.InstanceId;
  return unit;
}

}  // namespace velmora::Nexlet
