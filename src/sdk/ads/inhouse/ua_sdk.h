#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "framework/core/singleton.h"
#include "sdk/ads/inhouse/ua_creative_cache.h"

namespace velmora::proto {
class CGetAdvertisement;
class SGetAdvertisement;
}  // namespace velmora::proto

namespace velmora::UA {

enum class UaBannerPosition {
  TopLeft,
  TopCenter,
  TopRight,
  Centered,
  CenterLeft,
  CenterRight,
  BottomLeft,
  BottomCenter,
  BottomRight,
};

// The client of the maker's own ad network. It asks the server for ads, has their files fetched, and shows them; it
// reports through UaSdkCallbacks. A unit id only labels the ads, and an empty instance id matches any ad.
class UaSdk : public Singleton<UaSdk> {
 public:
  static constexpr int Version = 2;
  static constexpr int RetryDelayWhenNoAds = 600;

  void InitializeSdk();
  // At a later start of the game in the same process, whose runner is a new one. The ads loaded stay; the requests and
  // downloads of the last start were cut off with it, and its ads still without their files are dropped.
  void StartAgain();
  bool IsInitialized() const { return _isInitialized; }
  void SetMuted(bool muted) { _muted = muted; }
  bool IsMuted() const { return _muted; }
  static std::string GetCountryCode();

  // These two ask for nothing while an ad of the format is loaded, on its way or asked for.
  void LoadRewardedAd(const std::string& unitId) { Load(_rewarded, unitId); }
  void LoadInterstitial(const std::string& unitId) { Load(_interstitials, unitId); }
  bool IsRewardedAdReady(const std::string& unitId, const std::string& instanceId = {}) const;
  bool IsInterstitialReady(const std::string& unitId, const std::string& instanceId = {}) const;
  // These two show the newest match, or load if there is none.
  void ShowRewardedAd(const std::string& unitId, const std::string& placementId, const std::string& instanceId = {});
  void ShowInterstitial(const std::string& unitId, const std::string& placementId, const std::string& instanceId = {});

  // A tracking link with the device's ids and the ad's.
  std::string AppendAdvertisingParameters(std::string_view url, const std::string& advertisementId) const;

  // The network has no banners, test devices or users.
  void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) {}
  void SetUserId(const std::string& id) {}
  void CreateBanner(const std::string& unitId, UaBannerPosition position) {}
  void ShowBanner(const std::string& unitId) {}
  void HideBanner(const std::string& unitId) {}
  void UpdateBannerPosition(float x, float y) {}
  void SetBannerWidth(const std::string& unitId, float width) {}
  void SetBannerBackgroundColor(const std::string& unitId, Color color) {}
  void SetBannerPlacement(const std::string& unitId, const std::string& placementId) {}
  float GetAdaptiveBannerHeight() const { return 0; }

 private:
  struct Pool {
    UaAdvertisementType type;
    const char* word;
    const char* deliveryRange;
    int pageSeconds;
    const char* loadedEvent;
    const char* loadFailedEvent;
    // Oldest first; each is loaded or waits for its files.
    std::vector<UaAdvertisementPtr> ads;
    bool requesting = false;
    // Asked for before the player had logged in; asked for again once they have, not on the retry schedule.
    std::optional<std::string> unitAwaitingLogin;

    UaAdvertisementPtr FindReady(const std::string& instanceId) const;
  };

  void FetchAdjustParameters();
  void Load(Pool& pool, const std::string& unitId);
  bool FillExtraRequestParams(proto::CGetAdvertisement& request);
  void OnAdsReceived(Pool* pool, const std::string& unitId, const proto::SGetAdvertisement& reply);
  static void FailRequest(Pool& pool, const std::string& unitId);
  // Asks again for what waited for the login, once the player has logged in.
  void LoadOnceLoggedIn();
  void Download(const UaAdvertisementPtr& ad);
  void OnTickUpdate();
  void OnDownloadEnded(const UaAdvertisementDownloadTask& task);
  void Show(Pool& pool, const std::string& unitId, const std::string& placementId, const std::string& instanceId);
  std::string StartStatement(const UaAdvertisement& ad, int duration) const;

  bool _isInitialized = false;
  bool _muted = false;
  std::string _adid;
  // The platform's own.
  std::string _advertisingId;
  Pool _rewarded{.type = UaAdvertisementType::RewardVideo,
                 .word = "rewarded",
                 .deliveryRange = "1",
                 .pageSeconds = 30,
                 .loadedEvent = UaSdkCallbackEvents::OnRewardedAdLoadedEvent,
                 .loadFailedEvent = UaSdkCallbackEvents::OnRewardedAdLoadFailedEvent};
  Pool _interstitials{.type = UaAdvertisementType::Interstitial,
                      .word = "interstitial",
                      .deliveryRange = "2",
                      .pageSeconds = 5,
                      .loadedEvent = UaSdkCallbackEvents::OnInterstitialLoadedEvent,
                      .loadFailedEvent = UaSdkCallbackEvents::OnInterstitialLoadFailedEvent};
  // The first is the one that is being worked on.
  std::deque<std::shared_ptr<UaAdvertisementDownloadTask>> _downloadTasks;
};

}  // namespace velmora::UA
