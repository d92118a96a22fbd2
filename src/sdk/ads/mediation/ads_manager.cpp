#include "sdk/ads/mediation/ads_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/random.h"
#include "engine/input/touch_hold.h"
#include "framework/timers/timer_manager.h"
#include "platform/device.h"
#include "sdk/ads/inhouse/ua_plugin.h"
#include "sdk/ads/max/max_plugin.h"
#include "sdk/ads/mediation/ad_config.h"
#include "sdk/ads/mediation/ad_dispatcher.h"
#include "sdk/ads/reporting/ads_event_reporter.h"
#include "sdk/plugins/core/hubs.h"

namespace velmora::Nexlet {
namespace {

void LogHeavyNetworksLeftOut(const AdConfig& config) {
  for (const char* name : {Constants::KestrelAds, Constants::AppLovin, Constants::AdColony, Constants::Chartboost}) {
    if (config.GetAdWeight().contains(name) || config.GetInterstitialWeight().contains(name) ||
        config.GetOfferwallWeight().contains(name))
      DebugUtil::Log("AdsManager : {0} is not initialised on a low-power device", name);
  }
}

void OnAdsImpression(const AdsUnitPtr& unit) {
  DebugUtil::Log("AdsManager.OnAdsImpression for placement " + unit->placement);
  PluginHubs::Instance().LogAdEvent(unit->type, AD_Event_Type::Impression);
}

void OnAdsClick(const AdsUnitPtr& unit) {
  DebugUtil::Log("AdsManager.OnAdsClick for placement " + unit->placement);
  PluginHubs::Instance().LogAdEvent(unit->type, AD_Event_Type::Click);
}

void OnAdsAvailabilityChanged(const AdsUnitPtr& unit, bool available) {
  DebugUtil::Log("AdsManager.OnAdsAvailabilityChanged {0}: {1}", unit->pluginName, available);
}

// What was on offer before the choice was made.
AdChoice DescribeChoice(AD_Type type, const AdsUnits& ready, const MediationSettings& settings) {
  AdChoice choice{.type = type,
                  .uaBidding = settings.uaSplitterRate > Random::Value(),
                  .splitterRate = settings.uaSplitterRate,
                  .countryEcpmFloor = settings.uaSplitterEcpmFloor,
                  .noOpEcpmFloor = settings.noOpEcpmFloor};
  for (const AdsUnitPtr& unit : ready) {
    if (unit->pluginName == Constants::MAX) choice.maxRevenue = unit->ecpmFloor;
    if (unit->pluginName == Constants::UA) choice.uaRevenue = std::max(choice.uaRevenue, unit->ecpmFloor);
    if (std::ranges::count(choice.allInstanceId, unit->instanceId) == 0)
      choice.allInstanceId.push_back(unit->instanceId);
  }
  return choice;
}

}  // namespace

AdsManager::AdsManager() = default;

// The frame's timers are those of the start that sets the ads up: the manager may have been made earlier, by a question
// about a video, on timers that a reset of the engine has taken since.
void AdsManager::Initialize(bool isLowPowerDevice) {
  if (std::exchange(_initialized, true)) return StartAgain();
  TarnwellCore::TimerManager::Instance().AddDelegate(Bind(this, &AdsManager::Update));
  InitializeAllPlugins(isLowPowerDevice);
  InitListeners();
  for (const auto& [name, provider] : _plugins) provider->PreloadAds();
  _settings.Tick(0);
}

// The frame's timers and the loads planned on them belong to a start of the game. The providers stay, each starting
// again as its network needs; a later start ticks on its own timers, asks its server how to choose ads, as the first
// start did, counts the impressions of its own session from none, and asks for the video that the last one may only
// have planned. A banner or a rectangle went with the last start's scene: the later one shows none until it asks.
void AdsManager::StartAgain() {
  TarnwellCore::TimerManager::Instance().AddDelegate(Bind(this, &AdsManager::Update));
  _settings = {};
  _settings.Tick(0);
  _playedCounts.clear();
  for (AdView* view : {&_banner, &_mrec}) Hide(*view);
  for (const auto& [name, provider] : _plugins) provider->StartAgain();
  // An ad that its provider let go of as it started again is not ready here either.
  for (FullScreenAds* ads : {&_rewarded, &_interstitials}) {
    std::erase_if(ads->ready, [this](const AdsUnitPtr& unit) {
      const IAdsProvider* provider = FindProvider(unit->pluginName);
      return !provider || !provider->IsAdsReady(unit.get());
    });
  }
  HandleLoad(AD_Type::RewardVideo);
}

void AdsManager::InitializeAllPlugins(bool isLowPowerDevice) {
  const AdConfig& config = AdConfig::Instance();
  if (isLowPowerDevice) LogHeavyNetworksLeftOut(config);
  _plugins = {{Constants::UA, std::make_shared<UaPlugin>()}, {Constants::MAX, std::make_shared<MaxPlugin>()}};
  for (const auto& [name, provider] : _plugins) {
    try {
      provider->Initialize();
    } catch (const std::exception& error) {
      DebugUtil::LogWarning("[广告]存在广告初始化异常，异常为{0}. ", error);
    }
  }
}

void AdsManager::InitListeners() {
  AdsEventDispatcher& hub = PluginHubs::Instance().AdsDispather();
  hub.onAdsLoadFinish += Bind(this, &AdsManager::OnAdsLoadFinish);
  hub.onAdsPlayFinish += Bind(this, &AdsManager::OnAdsPlayFinish);
  hub.onAdsWatched += Bind(this, &AdsManager::OnAdsWatched);
  hub.onAdsAvailabilityChanged += &OnAdsAvailabilityChanged;
  hub.onAdsClick += &OnAdsClick;
  hub.onAdsImpression += &OnAdsImpression;
}

void AdsManager::Clear() {
  AdsEventDispatcher& hub = PluginHubs::Instance().AdsDispather();
  hub.onAdsLoadFinish -= Bind(this, &AdsManager::OnAdsLoadFinish);
  hub.onAdsPlayFinish -= Bind(this, &AdsManager::OnAdsPlayFinish);
  hub.onAdsWatched -= Bind(this, &AdsManager::OnAdsWatched);
  hub.onAdsAvailabilityChanged -= &OnAdsAvailabilityChanged;
  hub.onAdsClick -= &OnAdsClick;
  hub.onAdsImpression -= &OnAdsImpression;
}

void AdsManager::Update(float deltaTime) {
  if (_initialized) _settings.Tick(deltaTime);
  while (const Action<> action = Dequeue()) action();
  StepAsideForShades();
}

// A popup that dims the game lays its shade over all of it. A banner or a rectangle, which no shade of the game may
// cover, is neither drawn under it nor over it: it is put away while a shade shows and comes back once none does.
void AdsManager::StepAsideForShades() {
  const bool shaded = ModalShade::AnyShows();
  for (AdView* view : {&_banner, &_mrec}) {
    if (!view->showing) view->underShade = false;
    if (!view->showing || view->underShade == shaded) continue;
    view->underShade = shaded;
    if (shaded) {
      for (const auto& [name, provider] : _plugins) (*provider.*view->hide)();
    } else {
      Show(*view);
    }
  }
}

void AdsManager::Enqueue(Action<> action) {
  const std::lock_guard lock(_callbackLock);
  _callbackActionQueue.push_back(std::move(action));
}

// The lock is not held while an action runs, so nobody waits for long and nothing need be dropped.
Action<> AdsManager::Dequeue() {
  const std::lock_guard lock(_callbackLock);
  if (_callbackActionQueue.empty()) return {};
  Action<> action = std::move(_callbackActionQueue.front());
  _callbackActionQueue.pop_front();
  return action;
}

IAdsProvider* AdsManager::FindProvider(const std::string& name) const { return _plugins.ValueOr(name).get(); }

AdsManager::FullScreenAds* AdsManager::AdsOf(AD_Type type) {
  return type == AD_Type::Interstitial ? &_interstitials : type == AD_Type::RewardVideo ? &_rewarded : nullptr;
}

bool AdsManager::IsReady(const FullScreenAds& ads) const {
  return thisDevice->IsOnline() && std::ranges::any_of(ads.ready, [this](const AdsUnitPtr& unit) {
           const bool eligible = unit->pluginName != Constants::UA || _settings.UaSplitterEnabled();
           return eligible && unit->ecpmFloor >= _settings.noOpEcpmFloor;
         });
}

std::string AdsManager::Status(const FullScreenAds& ads) {
  std::string lines;
  for (const auto& unit : ads.ready)
    lines += fmt::format("{} | {} | {}\n", unit->pluginName, unit->ecpmFloor, unit->weight);
  return lines;
}

void AdsManager::PlayInterstitial(Action<AdResult> callback, const std::string& placement) {
  Play(_interstitials, std::move(callback), placement);
}

void AdsManager::PlayReward(Action<AdResult> callback, const std::string& placement) {
  if (!IsRewardReady()) return Enqueue([callback] { callback(AdResult::Failed); });
  Play(_rewarded, std::move(callback), placement);
}

AdsUnitPtr AdsManager::Pick(FullScreenAds& ads, bool uaBidding) {
  AdsUnitPtr unit;
  do {
    unit = AdDispatcher::PickAdsUnitDefine(ads.ready, _settings.noOpEcpmFloor, uaBidding, _settings.UaSplitterEnabled(),
                                           /*removeOriginAdsUnit=*/true);
  } while (unit && _disabledPlugins.contains(unit->pluginName));
  return unit;
}

void AdsManager::Play(FullScreenAds& ads, Action<AdResult> callback, const std::string& placement) {
  AdChoice choice = DescribeChoice(ads.type, ads.ready, _settings);
  if (const auto* inHouse = dynamic_cast<UaPlugin*>(FindProvider(Constants::UA)))
    choice.extraData = inHouse->GetAdExtraData(ads.type);
  const AdsUnitPtr unit = Pick(ads, choice.uaBidding);
  IAdsProvider* provider = unit ? FindProvider(unit->pluginName) : nullptr;
  const bool started = provider && provider->PlayAds(*unit, placement);
  AdsEventReporter::ReportBidding(choice, unit.get());
  if (!started) return Enqueue([callback] { callback(AdResult::Failed); });

  ads.playing = true;
  ads.callback = std::move(callback);
  for (AdView* view : {&_banner, &_mrec}) {
    if (!view->showing) continue;
    Hide(*view);
    view->showWhenOtherAdsClosed = true;
  }
}

void AdsManager::OnAdsPlayFinish(const AdsUnitPtr& unit, const SDKError& error) {
  DebugUtil::Log("AdsManager.OnAdsPlayFinish {0}: {1}", unit->pluginName, error.Failed() ? error.ToString() : "null");
  if (!error.Failed()) ++_playedCounts[{unit->pluginName, unit->type}];
  FullScreenAds* ads = AdsOf(unit->type);
  if (!ads) return;
  if (unit->destroySelf) std::erase(ads->ready, unit);
  // A rewarded video that was shown ends with its watched report.
  if (error.Failed()) {
    EndPlay(*ads, AdResult::Failed);
  } else if (ads == &_interstitials) {
    EndPlay(*ads, AdResult::Completed);
  }
}

void AdsManager::OnAdsWatched(const AdsUnitPtr& unit) {
  FullScreenAds* ads = AdsOf(unit->type);
  if (ads && unit->destroySelf) std::erase(ads->ready, unit);
  if (ads == &_rewarded) EndPlay(*ads, unit->needReward ? AdResult::Completed : AdResult::ClosedEarly);
}

// Only now is it known that the ad really showed.
void AdsManager::EndPlay(FullScreenAds& ads, AdResult result) {
  if (!std::exchange(ads.playing, false)) return;
  if (result != AdResult::Failed) PluginHubs::Instance().LogAdEvent(ads.type, AD_Event_Type::Impression);
  Enqueue([this, result, callback = std::exchange(ads.callback, nullptr)] {
    callback(result);
    // The callback may have started the next ad.
    if (_interstitials.playing || _rewarded.playing) return;
    for (AdView* view : {&_banner, &_mrec}) {
      if (std::exchange(view->showWhenOtherAdsClosed, false)) Show(*view);
    }
  });
}

int AdsManager::GetAdsPlayedCount(const std::string& provider, AD_Type type) const {
  const auto found = _playedCounts.find({provider, type});
  return found == _playedCounts.end() ? 0 : found->second;
}

void AdsManager::Show(AdView& view) {
  view.showing = true;
  if ((view.underShade = ModalShade::AnyShows())) return;
  AdsUnitDefine probe;
  probe.type = view.type;
  IAdsProvider* dearest = nullptr;
  double bestRevenue = 0;
  for (const auto& [name, provider] : _plugins) {
    if (!provider->IsAdsReady(&probe) || provider->GetLoadedAdRevenue(view.type) <= bestRevenue) continue;
    dearest = provider.get();
    bestRevenue = provider->GetLoadedAdRevenue(view.type);
  }
  if (dearest) (dearest->*view.show)();
  view.showing = true;
}

void AdsManager::Hide(AdView& view) {
  for (const auto& [name, provider] : _plugins) (*provider.*view.hide)();
  view.showing = view.showWhenOtherAdsClosed = view.underShade = false;
}

bool AdsManager::IsOfferwallReady(const std::string& name) const {
  const IAdsProvider* provider = FindProvider(name);
  return thisDevice->IsOnline() && provider && provider->IsAdsReady(nullptr);
}

bool AdsManager::ShowOfferwall(const std::string& name, int waitRequestMillisecond, Action<bool> showPreCallback,
                               Action<bool> showPostCallback) {
  if (!IsOfferwallReady(name)) {
    showPreCallback(false);
    return false;
  }
  AdsUnitDefine unit;
  unit.type = AD_Type::OfferWall;
  unit.showPreCallback = std::move(showPreCallback);
  unit.showPostCallback = std::move(showPostCallback);
  unit.waitRequestMilliseconds = waitRequestMillisecond;
  FindProvider(name)->PlayAds(unit, {});
  return true;
}

void AdsManager::EnablePlugin(const std::string& name) {
  _disabledPlugins.erase(name);
  IAdsProvider* provider = FindProvider(name);
  if (!provider) return;
  provider->HandleLoad(AD_Type::Interstitial);
  provider->HandleLoad(AD_Type::RewardVideo);
}

void AdsManager::HandleLoad(AD_Type type) {
  for (const auto& [name, provider] : _plugins) provider->HandleLoad(type);
}

void AdsManager::UpdateBannerPosition(float x, float y) {
  for (const auto& [name, provider] : _plugins) provider->UpdateBannerPosition(x, y);
}

void AdsManager::UpdateMRECPosition(float x, float y) {
  for (const auto& [name, provider] : _plugins) provider->UpdateMRECPosition(x, y);
}

void AdsManager::SetBannerWidth(float width) {
  for (const auto& [name, provider] : _plugins) provider->SetBannerWidth(width);
}

void AdsManager::SetMuted(bool muted) {
  for (const auto& [name, provider] : _plugins) provider->SetMuted(muted);
}

bool AdsManager::IsMuted() const {
  return std::ranges::all_of(_plugins.Values(), [](const auto& provider) { return provider->IsMuted(); });
}

void AdsManager::SpendCurrency() {
  for (const auto& [name, provider] : _plugins) provider->SpendCurrency();
}

void AdsManager::SetTestDeviceAdvertisingIdentifiers(const std::string& adid) {
  if (adid.empty()) return;
  for (const auto& [name, provider] : _plugins) provider->SetTestDeviceAdvertisingIdentifiers(adid);
}

}  // namespace velmora::Nexlet
