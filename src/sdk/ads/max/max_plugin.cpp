/*
 * Runs each ad unit through a cycle of planning, bidding, loading and showing. Initialize fills
 * the slots and starts the network, whose answer attaches the listeners and plans the first loads.
 * PlanLoad debounces, BidThenLoad draws a new instance id and may ask the header bidder, and Load
 * turns to the network. The outcome comes back through the network's events, which update the
 * slot, tell the ads hub and, for a full-screen ad that failed or was closed, plan the next load.
 * The slots and the table of instance ids are the state that all these steps share.
 */
#include "sdk/ads/max/max_plugin.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/data/preferences.h"
#include "engine/render/screen.h"
#include "framework/timers/delay_action_manager.h"
#include "framework/timers/timer_manager.h"
#include "platform/ads/header_bidder.h"
#include "sdk/ads/max/max_info_report_callback.h"
#include "sdk/plugins/core/hubs.h"
#include "sdk/plugins/core/plugin_config.h"
#include "sdk/plugins/sdk.h"
#include "sdk/plugins/services/adjust_plugin.h"
#include "sdk/plugins/services/firebase_plugin.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora::Nexlet {
namespace {

AdsEventDispatcher& Hub() { return PluginHubs::Instance().AdsDispather(); }

// The key of an entry is the unit id. Only the first entry of a list is used.
std::string FirstUnit(const KVPairs& units) { return units.empty() ? "" : units.front().key; }

std::string RequiredUnit(const KVPairs& units) {
  if (units.empty()) throw std::runtime_error("the ad network needs a rewarded and an interstitial unit");
  return units.front().key;
}

// Looks an entry up by its value and returns its key: {"u1", "Other"}, {"u2", "Amazon"} gives
// "u2". A missing one is logged and gives an empty id, where RequiredUnit would throw.
std::string AmazonUnit(const KVPairs& units, const char* name) {
  const auto found = std::ranges::find(units, "Amazon", &KVPair::value);
  if (found != units.end()) return found->key;
  DebugUtil::LogError("MaxPlugin : can not find subChannel Amazon {0}!", name);
  return {};
}

// An interstitial is asked for without a size. A video follows the screen: 1080 by 1920 asks for
// 320 by 480, and 1920 by 1080 for 480 by 320. A square screen counts as landscape.
HeaderBidder::Request BidRequest(AD_Type type, const std::string& slotId) {
  constexpr int kShortSide = 320, kLongSide = 480, kBannerHeight = 50;
  if (type == AD_Type::Interstitial) return {slotId};
  if (type == AD_Type::Banner) return {slotId, kShortSide, kBannerHeight};
  const bool portrait = Screen::Width() < Screen::Height();
  DebugUtil::Log("MaxPlugin : APS portrait : {0}", portrait);
  return {slotId, portrait ? kShortSide : kLongSide, portrait ? kLongSide : kShortSide};
}

void LogBid(AD_Type type, bool success, const std::string& answer) {
  const char* kind = type == AD_Type::Interstitial ? "Interstitial" : type == AD_Type::Banner ? "Banner" : "Video";
  DebugUtil::Log("MaxPlugin : APS APS{0}AdRequest {1}.", kind, success ? "success" : "error : " + answer);
}

// Listen binds this to the displayed and clicked events alone, so whatever is no click was a
// display.
void OnAdEvent(AD_Type type, AD_Event_Type event, const NetworkAdInfo& info) {
  DebugUtil::Log("MaxPlugin : adUnit {0} {1}.", info.adUnitIdentifier,
                 event == AD_Event_Type::Click ? "clicked" : "displayed");
  PluginHubs::Instance().LogAdEvent(type, event);
}

void OnRevenuePaid(const NetworkAdInfo& paid) {
  // The record is captured by value, because the work may run after the event, and the reference
  // with it, has gone.
  Util::RunSoon([paid] {
    DebugUtil::Log("MaxPlugin : adUnit {0} get revenue paid. revenue: {1} , network : {2} , placement: {3}",
                   paid.adUnitIdentifier, paid.revenue, paid.networkName, paid.placement);
    if (auto* attribution = SDK::GetInstance().GetAdjustPlugin())
      attribution->TrackAdRevenue(paid.revenue, paid.networkName, paid.adUnitIdentifier, paid.placement);
    if (auto* analytics = SDK::GetInstance().GetFirebasePlugin())
      analytics->TrackAdRevenue(paid.revenue, paid.networkName, paid.adUnitIdentifier, paid.placement, paid.adFormat);
  });
}

}  // namespace

MaxPlugin::AdUnitIds MaxPlugin::SetupAndroidAdUnits(const MAXConfigInfo& config) {
  DebugUtil::Log("MaxPlugin : Setup android ad units.");
  return {RequiredUnit(config.AndroidRewardedPlacementsWithEcpmFloor),
          RequiredUnit(config.AndroidInterstitialPlacementsWithEcpmFloor),
          FirstUnit(config.AndroidBannerPlacementsWithEcpmFloor), FirstUnit(config.AndroidMRECPlacementsWithEcpmFloor)};
}

MaxPlugin::AdUnitIds MaxPlugin::SetupIosAdUnits(const MAXConfigInfo& config) {
  DebugUtil::Log("MaxPlugin : Setup ios ad units.");
  return {RequiredUnit(config.iOSRewardedPlacementsWithEcpmFloor),
          RequiredUnit(config.iOSInterstitialPlacementsWithEcpmFloor),
          FirstUnit(config.iOSBannerPlacementsWithEcpmFloor), FirstUnit(config.iOSMRECPlacementsWithEcpmFloor)};
}

// The banner and rectangle ids stay empty, so PlanLoad passes over both formats.
MaxPlugin::AdUnitIds MaxPlugin::SetupAmazonAdUnits(const MAXConfigInfo& config) {
  DebugUtil::Log("MaxPlugin : Setup amazon ad units.");
  return {AmazonUnit(config.AndroidRewardedPlacementsWithEcpmFloor, "rewardedAdUnitId"),
          AmazonUnit(config.AndroidInterstitialPlacementsWithEcpmFloor, "interstitialAdUnitId")};
}

void MaxPlugin::Initialize() {
  DebugUtil::Log("MaxPlugin : Try to initialize MAX SDK");
  // Attached before the network starts, so that its answer cannot come too early to be heard.
  Network().initialized += Bind(this, &MaxPlugin::OnSdkInitialized);
  const auto config = PluginsInfoManager::Instance().GetPluginConfig<MAXConfigInfo>(Constants::MAX);
  // The slots keep their empty unit ids and the network is not started, so no load is planned.
  if (!config) return DebugUtil::LogError("MaxPlugin : MAX config is null. please check SDKEditor");

  pluginDefine = {config->SDKKey, Constants::MAX, "1.0"};
  // May throw, and does so before a slot has been touched or the network started. AdsManager logs
  // the exception and goes on with its other providers.
  const AdUnitIds ids = SetupAndroidAdUnits(*config);
  _rewarded.unitId = ids.rewarded;
  _interstitial.unitId = ids.interstitial;
  _banner.unitId = ids.banner;
  _mrec.unitId = ids.mrec;
  // The bid slots must be in place before the network starts, since its answer sets off the first
  // loads.
  InitializeAps();
  Network().Initialize(config->SDKKey);
}

void MaxPlugin::InitializeAps() {
  const PluginsInfoManager& plugins = PluginsInfoManager::Instance();
  const auto config =
      plugins.UsePlugin(Constants::APS) ? plugins.GetPluginConfig<APSConfigInfo>(Constants::APS) : nullptr;
  // Without the bidder the bid slots stay empty, and BidThenLoad goes straight to the network.
  if (!config) return;
  _interstitial.bidSlotId = config->GetInterstitialSlotId();
  _rewarded.bidSlotId = config->GetRewardedSlotId();
  _banner.bidSlotId = config->GetBannerSlotId();
  headerBidder->Initialize({.appId = config->GetAppId(), .mediatingNetwork = Constants::MAX});
  DebugUtil::Log("MAX APS Initialize TestMode : {0}.", headerBidder->IsTestMode());
  DebugUtil::Log("MAX Use APS.");
}

// Interstitials wait for the gate's word: the player may have paid to be rid of them.
void MaxPlugin::OnSdkInitialized() {
  DebugUtil::Log("MaxPlugin : MAX SDK init successfully");
  Network().SetVerboseLogging(false);
  for (Slot* slot : {&_rewarded, &_interstitial, &_banner, &_mrec}) {
    // Listening comes before the load is planned, so no outcome can be missed.
    Listen(*slot);
    if (slot != &_interstitial) PlanLoad(*slot);
  }
  TarnwellCore::TimerManager::Instance().AddDelegate(Bind(this, &MaxPlugin::Update));
  MaxInfoReportCallback::Setup(this);
}

// The handlers keep a pointer to the slot, which holds because the slots are members and never
// move within the plugin.
void MaxPlugin::Listen(Slot& slot) {
  AdNetwork::Events& events = Network().EventsOf(slot.format);
  events.loaded += Bind(this, &MaxPlugin::OnLoaded, &slot);
  events.revenuePaid += &OnRevenuePaid;
  // A banner or a rectangle needs no more than these two. What follows deals with a play and its
  // end, or with reloading.
  if (!slot.IsFullScreen()) return;
  events.loadFailed += Bind(this, &MaxPlugin::OnLoadFailed, &slot);
  events.displayFailed += Bind(this, &MaxPlugin::OnDisplayFailed, &slot);
  events.displayed += std::bind_front(OnAdEvent, slot.type, AD_Event_Type::Impression);
  events.clicked += std::bind_front(OnAdEvent, slot.type, AD_Event_Type::Click);
  events.rewardReceived += Bind(this, &MaxPlugin::OnRewardReceived);
  events.hidden += Bind(this, &MaxPlugin::OnHidden, &slot);
}

void MaxPlugin::Update() {
  // The player id may be known only some time after the start, so each tick asks again until it is
  // not 0. Once it has been sent, the null skips the storage lookup.
  const StorageCommon* common = _userIdSet ? nullptr : StorageManager::FindStorage<StorageCommon>();
  if (!common || common->PlayerId() == 0) return;
  Network().SetUserId(std::to_string(common->PlayerId()));
  _userIdSet = true;
}

const MaxPlugin::Slot* MaxPlugin::SlotOf(AD_Type type) const {
  for (const Slot* slot : {&_rewarded, &_interstitial, &_banner, &_mrec}) {
    if (slot->type == type) return slot;
  }
  return nullptr;
}

// Banner and rectangle are passed over: their one load is planned when the network has started.
void MaxPlugin::HandleLoad(AD_Type type) {
  if (type == AD_Type::RewardVideo) PlanLoad(_rewarded);
  if (type == AD_Type::Interstitial) PlanLoad(_interstitial);
}

// Requests that come close together make one load.
void MaxPlugin::PlanLoad(Slot& slot) {
  // An empty id marks a format that is not used.
  if (slot.unitId.empty()) return;
  DebugUtil::Log("MaxPlugin : plan to load {0} adUnit {1}.", slot.word, slot.unitId);
  // The unit id is the debounce key, so requests for one unit merge while those for another run on
  // their own.
  DelayActionManager::Instance().DebounceInMainThread(slot.unitId, 1, Bind(this, &MaxPlugin::BidThenLoad, &slot));
}

void MaxPlugin::BidThenLoad(Slot* slot) {
  DebugUtil::Log("MaxPlugin : start to load {0} adUnit {1}.", slot->word, slot->unitId);
  // Drawn before the bid and the load, so that what is reported about this load carries its id. It
  // replaces the id of the unit's previous load.
  if (slot->IsFullScreen()) _adInstanceIds[slot->unitId] = Util::NewGuid();
  if (slot->bidSlotId.empty()) return Load(*slot);
  // Either answer leads to the load: a failed bid costs the bid, not the ad.
  const auto onAnswer = [this, slot](bool success, const std::string& answer) {
    LogBid(slot->type, success, answer);
    // Has to come before Load, or the request would go out without the bidder's answer.
    Network().SetLocalExtraParameter(slot->unitId, success ? "amazon_ad_response" : "amazon_ad_error", answer);
    Load(*slot);
  };
  // Taking the bid slot id out of the slot makes this the only load that bids. The next one finds
  // it empty and goes straight to Load.
  headerBidder->RequestBid(BidRequest(slot->type, std::exchange(slot->bidSlotId, "")), Guard(this, onAnswer));
}

void MaxPlugin::Load(const Slot& slot) {
  // Full-screen units are loaded here and shown later by PlayAds. For the other formats, creating
  // the view is the request itself.
  if (slot.IsFullScreen()) return Network().Load(slot.format, slot.unitId);
  if (slot.type == AD_Type::Mrec) return Network().CreateView(slot.format, slot.unitId, AdNetwork::Position::Centered);
  Network().CreateView(slot.format, slot.unitId, AdNetwork::Position::BottomCenter);
  Network().SetViewBackground(slot.unitId, Color::Bytes(0, 0, 0, 0));
  Network().SetViewPlacement(slot.unitId, "MY_BANNER_PLACEMENT");
}

bool MaxPlugin::IsAdsReady(const AdsUnitDefine* unit) const {
  const Slot* slot = unit ? SlotOf(unit->type) : nullptr;
  // The network is asked about a full-screen ad each time, as one may expire. A view stays ready
  // from its first load on. A null unit is never ready.
  return slot && (slot->IsFullScreen() ? Network().IsReady(slot->unitId) : slot->hasLoaded);
}

// The revenue of the latest load, which stays after that ad has been shown. It is 0 before the
// first load and for a type without a slot.
double MaxPlugin::GetLoadedAdRevenue(AD_Type type) const { return SlotOf(type) ? SlotOf(type)->revenue : 0; }

bool MaxPlugin::PlayAds(const AdsUnitDefine& unit, const std::string& placement) {
  // Cleared before each play, so that a reward left over from an earlier ad cannot count for this
  // one.
  _receiveReward = false;
  const Slot* slot = SlotOf(unit.type);
  if (!slot || !slot->IsFullScreen()) return false;
  // The caller's list may still hold a unit whose ad has expired. The reload is planned here, and
  // false lets AdsManager report the play as failed.
  if (!Network().IsReady(slot->unitId)) {
    DebugUtil::Log("MaxPlugin : ads {0} is not ready when playing, maybe expired. reload it.", slot->word);
    HandleLoad(slot->type);
    return false;
  }
  Network().Show(slot->unitId, placement);
  return true;
}

// The mediation asks for the reload itself.
bool MaxPlugin::DisposeAd(const AdsUnitDefine& unit) {
  const Slot* slot = SlotOf(unit.type);
  // The answer is true here too, and also after a failed disposal below.
  if (!slot || !slot->IsFullScreen()) return true;
  DebugUtil::Log("MaxPlugin : dispose {0} adUnit {1}.", slot->word, slot->unitId);
  try {
    Network().Dispose(slot->unitId);
  } catch (const std::exception& error) {
    DebugUtil::LogError("[MaxInfoReport] dispose{0}Ad failed: {1}",
                        slot == &_rewarded ? "RewardedVideo" : "Interstitial", error);
  }
  return true;
}

void MaxPlugin::SetTestDeviceAdvertisingIdentifiers(const std::string& adid) {
  if (!adid.empty()) Network().SetTestDevices({adid});
}

std::string MaxPlugin::GetAdInstanceId(const std::string& adUnitId) const {
  const auto found = _adInstanceIds.find(adUnitId);
  return found == _adInstanceIds.end() ? "" : found->second;
}

void MaxPlugin::OnLoaded(Slot* slot, const NetworkAdInfo& info) {
  // IsAdsReady relies on this flag for banner and rectangle, for which nothing more is done here.
  slot->hasLoaded = true;
  slot->revenue = info.revenue;
  if (!slot->IsFullScreen()) return;
  DebugUtil::Log("MaxPlugin : adUnit {0} is loaded.", slot->unitId);
  Preferences::SetString(slot == &_rewarded ? RewardedVideoRevenueKey : InterstitialRevenueKey,
                         fmt::to_string(info.revenue));
  // Convert adds the instance id that BidThenLoad drew for this load.
  Hub().ProcessAdsLoaded(Convert(info, slot->type));
}

void MaxPlugin::OnLoadFailed(Slot* slot, const std::string& unitId, const std::string& message) {
  DebugUtil::Log("MaxPlugin : adUnit {0} failed to load.", unitId);
  const char* format = slot == &_rewarded ? "rewarded" : "interstitial";
  // A failure takes the same way as a success, told apart by its error. There is no ad info, so
  // the unit carries little but its type.
  Hub().ProcessAdsLoaded(NewUnit(slot->type),
                         {Constants::kErrorUnknown, 0, fmt::format("max {} load fail: {}", format, message)});
  // The next try goes through PlanLoad, whose debounce keeps it from following at once.
  PlanLoad(*slot);
}

void MaxPlugin::OnDisplayFailed(Slot* slot, const NetworkAdInfo& info) {
  DebugUtil::Log("MaxPlugin : adUnit {0} failed to display.", slot->unitId);
  PlanLoad(*slot);
  Hub().ProcessAdsPlayFinished(Convert(info, slot->type), {Constants::kErrorUnknown, 0, "max display fail"});
}

void MaxPlugin::OnRewardReceived(const NetworkAdInfo& info) {
  // Only noted here. OnHidden hands it over when the video closes.
  _receiveReward = true;
  DebugUtil::Log("MaxPlugin : adUnit {0} received reward.", info.adUnitIdentifier);
}

void MaxPlugin::OnHidden(Slot* slot, const NetworkAdInfo& info) {
  const bool rewarded = slot == &_rewarded;
  DebugUtil::Log("MaxPlugin : adUnit {0} {1}.", slot->unitId, rewarded ? "dismissed" : "is closed");
  // This only plans the load. The new instance id is drawn in BidThenLoad, so Convert below still
  // finds the id of the ad that has just closed.
  PlanLoad(*slot);
  const AdsUnitPtr unit = Convert(info, slot->type);
  // Reading the reward also clears it, so it counts once. For an interstitial the flag is not even
  // read, and needReward is false.
  unit->needReward = rewarded && std::exchange(_receiveReward, false);
  Hub().ProcessAdsPlayFinished(unit);
  // Sent after the finish: AdsManager counts the play on the finish, but ends a shown rewarded
  // video only on this report, which tells it about the reward.
  if (rewarded) Hub().ProcessAdsWatched(unit);
}

AdsUnitPtr MaxPlugin::Convert(const NetworkAdInfo& info, AD_Type type) const {
  AdsUnitPtr unit = NewUnit(type);
  unit->networkName = info.networkName;
  // The revenue becomes the unit's floor, the first thing AdDispatcher sorts by.
  unit->ecpmFloor = info.revenue;
  unit->placement = info.placement;
  unit->adUnitIdentifier = info.adUnitIdentifier;
  unit->networkPlacement = info.networkPlacement;
  unit->creativeIdentifier = info.creativeIdentifier;
  unit->revenuePrecision = info.revenuePrecision;
  unit->dspName = info.dspName;
  unit->instanceId = GetAdInstanceId(info.adUnitIdentifier);
  return unit;
}

}  // namespace velmora::Nexlet
