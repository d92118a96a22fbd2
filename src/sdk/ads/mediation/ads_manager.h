#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/ordered_map.h"
#include "framework/core/singleton.h"
#include "sdk/ads/mediation/mediation_settings.h"
#include "sdk/plugins/core/providers.h"

namespace velmora::Nexlet {

// The mediation between the game and its ad providers. It keeps the ads that they have loaded, lets the server throw
// cheap ones away, and plays the dearest.
class AdsManager : public Singleton<AdsManager> {
 public:
  AdsManager();

  // Once a start of the game, the first of which sets the providers up.
  void Initialize(bool isLowPowerDevice);
  // Stops listening to the providers.
  void Clear();
  void OnDestroy() { Clear(); }

  bool IsInterstitialReady() const { return IsReady(_interstitials); }
  bool IsRewardReady() const { return IsReady(_rewarded); }
  // The callback runs once, in a later frame; Failed when nothing could be shown. A play that starts replaces the
  // pending one of its kind.
  void PlayInterstitial(Action<AdResult> callback, const std::string& placement);
  void PlayReward(Action<AdResult> callback, const std::string& placement);

  void ShowBanner() { Show(_banner); }
  void HideBanner() { Hide(_banner); }
  void ShowMrec() { Show(_mrec); }
  void HideMrec() { Hide(_mrec); }
  void UpdateBannerPosition(float x, float y);
  void UpdateMRECPosition(float x, float y);
  void SetBannerWidth(float width);

  bool IsOfferwallReady(const std::string& name) const;
  bool ShowOfferwall(const std::string& name, int waitRequestMillisecond, Action<bool> showPreCallback,
                     Action<bool> showPostCallback);

  void HandleLoad(AD_Type type);
  // A disabled provider still loads, but its ads are dropped when their turn comes.
  void EnablePlugin(const std::string& name);
  void DisablePlugin(const std::string& name) { _disabledPlugins.insert(name); }
  void SetMuted(bool muted);
  bool IsMuted() const;
  void SpendCurrency();
  void SetTestDeviceAdvertisingIdentifiers(const std::string& adid);

  // For the debug tools. The two overrides go into bidding queries while they are above 0.
  int InterstitialBufferCount() const { return static_cast<int>(_interstitials.ready.size()); }
  int RewardBufferCount() const { return static_cast<int>(_rewarded.ready.size()); }
  std::string InterstitialStatus() const { return Status(_interstitials); }
  std::string RewardVideoStatus() const { return Status(_rewarded); }
  int GetAdsPlayedCount(const std::string& provider, AD_Type type) const;
  void SetDummyRevenue(double revenue) { _dummyRevenue = revenue; }
  void SetDummyAdsPlayedCount(int count) { _dummyAdsPlayedCount = count; }

 private:
  struct FullScreenAds {
    AD_Type type;
    // Dearest first.
    AdsUnits ready;
    bool playing = false;
    Action<AdResult> callback;
  };
  // A banner or a medium rectangle.
  struct AdView {
    AD_Type type;
    void (IAdsProvider::*show)();
    void (IAdsProvider::*hide)();
    bool showing = false;
    bool showWhenOtherAdsClosed = false;
    // Shown, but put away while a popup's shade dims the game.
    bool underShade = false;
  };
  using NamedType = std::pair<std::string, AD_Type>;

  void StartAgain();
  void InitializeAllPlugins(bool isLowPowerDevice);
  void InitListeners();
  void Update(float deltaTime);
  void StepAsideForShades();
  IAdsProvider* FindProvider(const std::string& name) const;
  FullScreenAds* AdsOf(AD_Type type);

  void OnAdsLoadFinish(const AdsUnitPtr& unit, const SDKError& error);
  void QueryAdsDispose(const AdsUnitPtr& unit);
  void RequestBidding(const AdsUnitPtr& unit);
  bool TryDiscard(const AdsUnitDefine& unit);
  void Keep(const AdsUnitPtr& unit);

  bool IsReady(const FullScreenAds& ads) const;
  static std::string Status(const FullScreenAds& ads);
  void Play(FullScreenAds& ads, Action<AdResult> callback, const std::string& placement);
  AdsUnitPtr Pick(FullScreenAds& ads, bool uaBidding);
  void OnAdsPlayFinish(const AdsUnitPtr& unit, const SDKError& error);
  void OnAdsWatched(const AdsUnitPtr& unit);
  void EndPlay(FullScreenAds& ads, AdResult result);
  void Enqueue(Action<> action);
  Action<> Dequeue();

  void Show(AdView& view);
  void Hide(AdView& view);

  bool _initialized = false;
  MediationSettings _settings;
  OrderedMap<std::string, std::shared_ptr<IAdsProvider>> _plugins;
  std::set<std::string> _disabledPlugins;
  FullScreenAds _interstitials{AD_Type::Interstitial};
  FullScreenAds _rewarded{AD_Type::RewardVideo};
  AdView _banner{AD_Type::Banner, &IAdsProvider::ShowBanner, &IAdsProvider::HideBanner};
  AdView _mrec{AD_Type::Mrec, &IAdsProvider::ShowMRec, &IAdsProvider::HideMRec};
  // By network: the discard verdicts in a row. By provider: the plays of this run.
  std::map<NamedType, int> _disposedCounts;
  std::map<NamedType, int> _playedCounts;
  double _dummyRevenue = 0;
  int _dummyAdsPlayedCount = 0;
  std::mutex _callbackLock;
  std::deque<Action<>> _callbackActionQueue;
};

}  // namespace velmora::Nexlet
