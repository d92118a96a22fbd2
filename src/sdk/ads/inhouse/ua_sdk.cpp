/*
 * Keeps two pools of ads, rewarded and interstitial, and takes each ad from request through
 * download to display. A reply puts ads into a pool and their files into one download queue that
 * both pools share. The tick, registered at start with an interval of 1 second, works on the front
 * task of that queue and marks its ad as loaded when the task ends well. Showing takes a loaded ad
 * out of its pool and hands the display code a page and a script statement. Outcomes of loading go
 * out as the events named in the pool.
 */
#include "sdk/ads/inhouse/ua_sdk.h"

#include <algorithm>

#include "engine/core/strings.h"
#include "engine/data/json.h"
#include "engine/net/http_client.h"
#include "engine/render/screen.h"
#include "framework/core/debug_util.h"
#include "framework/crypto/encoding.h"
#include "framework/device/device_helper.h"
#include "framework/services/account_ports.h"
#include "network/api_manager.h"
#include "platform/tracking/attribution_service.h"
#include "proto/ua_platform_api.pb.h"
#include "sdk/ads/inhouse/ua_ad_display.h"
#include "sdk/ads/inhouse/ua_sdk_utility.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora::UA {
namespace {

constexpr int kDownloadAttempts = 5;

// On a platform that is neither of the two, the request still goes out, with "0" as the store.
constexpr const char* GetCurrentAppStore() { return RunOSType::IsIOS ? "1" : RunOSType::IsAndroid ? "2" : "0"; }

}  // namespace

void UaSdk::InitializeSdk() {
  FetchAdjustParameters();
  UaCreativeCache::CheckAndCleanAdsDirectory();
  UaCreativeCache::SetupTemplates();
  UaSdkUtility::AddLooseUpdateListener(Bind(this, &UaSdk::OnTickUpdate), 1);
  // The event is only queued here, so on the main thread its handlers run after the flag below is
  // set.
  UaSdkCallbacks::ForwardEvent(UaSdkCallbackEvents::OnSdkInitializedEvent);
  _isInitialized = true;
}

void UaSdk::StartAgain() {
  for (Pool* pool : {&_rewarded, &_interstitials}) {
    // A loaded ad is kept while its files are still in the cache: one that the data folder in use lacks would fail
    // to play, and the pool would ask for no other.
    std::erase_if(pool->ads,
                  [](const UaAdvertisementPtr& ad) { return !ad->Loaded || !UaCreativeCache::HasFilesOf(*ad); });
    // The reply that would have cleared this flag is not coming any more, and Load would turn back
    // at it for good.
    pool->requesting = false;
  }
  // The queued tasks belong to ads not yet marked as loaded, which the loop above has dropped. A
  // unit waiting for the login is kept, and the new tick asks for it.
  _downloadTasks.clear();
  FetchAdjustParameters();
  UaCreativeCache::SetupTemplates();
  // Listeners live in the runner, so a new runner has none, and no download would move on without
  // this. A second call on the same runner would add a second tick.
  UaSdkUtility::AddLooseUpdateListener(Bind(this, &UaSdk::OnTickUpdate), 1);
}

void UaSdk::FetchAdjustParameters() {
  _adid = attributionService->Adid();
  _advertisingId = attributionService->AdvertisingId();
}

// This is the device's country; the request to the server carries the stored one instead.
std::string UaSdk::GetCountryCode() {
  const std::string& country = thisDevice->Info().country;
  return country.empty() ? "US" : country;
}

// The try covers the whole function and the parameters are still in scope in its handler, so an
// exception while the request is built or sent ends in FailRequest too.
void UaSdk::Load(Pool& pool, const std::string& unitId) try {
  if (!pool.ads.empty() || pool.requesting) return;
  proto::CGetAdvertisement request;
  request.set_app_store(GetCurrentAppStore());
  request.set_delivery_range(pool.deliveryRange);
  request.set_ua_sdk_version(Version);
  // This event carries no properties, not even the unit id. The requesting flag is not up yet, so
  // the next call may try again at once.
  if (!FillExtraRequestParams(request)) return UaSdkCallbacks::ForwardEvent(pool.loadFailedEvent);

  // Raised before the send: if a callback ran during the call, raising it afterwards would leave
  // the pool blocked.
  pool.requesting = true;
  APIManager::Instance().Send<proto::SGetAdvertisement>(
      request, Bind(this, &UaSdk::OnAdsReceived, &pool, unitId),
      [&pool, unitId](ErrorCode code, const std::string& text, const proto::SGetAdvertisement*) {
        DebugUtil::Log("[UaSdk] Request for {0} ads failed: {1} - {2}", pool.word, EnumName(code), text);
        // Without a login no retry can succeed; asking again at every tick of the schedule only costs the frames.
        if (code == ErrorCode::TokenExpireError) {
          // No failure event is raised on this path. The flag must be down, or the load after the
          // login would return at its first line.
          pool.requesting = false;
          pool.unitAwaitingLogin = unitId;
          return;
        }
        FailRequest(pool, unitId);
      });
} catch (const std::exception& error) {
  DebugUtil::LogError("[UASdk] Request more {0} ads failed: {1}", pool.word, error);
  FailRequest(pool, unitId);
}

void UaSdk::LoadOnceLoggedIn() {
  if (networkAccount->Status() != LoginStatus::LOGIN) return;
  for (Pool* pool : {&_rewarded, &_interstitials}) {
    // The slot is emptied before the load, so one wait leads to one request; a reply with the same
    // error fills it again for a later tick.
    if (const auto unitId = std::exchange(pool->unitAwaitingLogin, std::nullopt)) Load(*pool, *unitId);
  }
}

// Nothing here asks again; that is left to whoever hears the event. The flag has to be down by the
// time listeners run, or a load they start would be turned away.
void UaSdk::FailRequest(Pool& pool, const std::string& unitId) {
  pool.requesting = false;
  UaSdkCallbacks::ForwardEvent(pool.loadFailedEvent, UaAdvertisement::GenerateProperties(unitId, pool.type));
}

bool UaSdk::FillExtraRequestParams(proto::CGetAdvertisement& request) {
  // The id may have been missing at the start, so it is fetched once more before this load is
  // given up.
  if (_adid.empty()) FetchAdjustParameters();
  if (_adid.empty()) {
    DebugUtil::Log("[UaSdk] Adjust adid is null, retry later.");
    return false;
  }
  const DeviceInfo& device = thisDevice->Info();
  request.set_device_id(device.id);
  request.set_device_model(Http::Escape(device.model));
  request.set_device_type("Handheld");
  request.set_device_name(Http::Escape(device.name));
  request.set_ad_id(_adid);
  RunOSType::IsIOS ? request.set_id_fa(_advertisingId) : request.set_ga_id(_advertisingId);
  request.set_view_width(Screen::Width());
  request.set_view_height(Screen::Height());

  const StorageCommon& common = *StorageManager::GetStorage<StorageCommon>();
  request.set_player_id(static_cast<int64_t>(common.PlayerId()));
  request.set_country(Http::Escape(common.Country()));
  request.set_region(Http::Escape(common.Region()));
  request.set_time_zone(Http::Escape(common.TimeZone()));
  return true;
}

// Offers are judged one by one. Of three, one without either URL and one that Create refuses are
// skipped, and the third alone is enough to prevent the retry.
void UaSdk::OnAdsReceived(Pool* pool, const std::string& unitId, const proto::SGetAdvertisement& reply) {
  pool->requesting = false;
  for (const proto::Advertisement& offered : reply.advertisement()) {
    if (offered.ad_url().empty() && offered.play_url().empty()) {
      DebugUtil::LogWarning("[UaSdk] Empty advertisement URL for " + offered.ad_id());
    } else if (const UaAdvertisementPtr ad = UaAdvertisement::Create(unitId, offered, pool->type)) {
      // The ad joins the pool before its files are there. That keeps Load from asking for more
      // meanwhile, and FindReady passes over it until it is loaded.
      pool->ads.push_back(ad);
      Download(ad);
    } else {
      DebugUtil::Log("[UaSdk] Advertisement format error");
    }
  }
  DebugUtil::Log("[UaSdk] {0} more {1} ads requested", pool->ads.size(), pool->word);
  if (!pool->ads.empty()) return;
  DebugUtil::Log("[UaSdk] No {0} ads valid, retry in {1} seconds.", pool->word, RetryDelayWhenNoAds);
  // No failure event goes out for an empty reply. The delayed load does nothing if another has
  // filled the pool or is still under way by then.
  UaSdkUtility::DelayCall([this, pool, unitId] { Load(*pool, unitId); }, RetryDelayWhenNoAds);
}

void UaSdk::Download(const UaAdvertisementPtr& ad) {
  UaAdvertisementDownloadTask task{ad, {ad->Video, ad->Html}};
  // An ad may come with a video, a page or both; a part without a URL has nothing to fetch.
  std::erase_if(task.WaitDownloads, [](const UaFileInfo& file) { return file.Url.empty(); });
  _downloadTasks.push_back(std::make_shared<UaAdvertisementDownloadTask>(std::move(task)));
}

// A tick takes at most one step in the queue. With tasks A and B, one tick starts A, the first
// tick after A completes removes it, and the tick after that starts B.
void UaSdk::OnTickUpdate() {
  LoadOnceLoggedIn();
  if (_downloadTasks.empty()) return;
  // A copy of the pointer, not a reference: the task is still read after it has left the queue.
  const auto task = _downloadTasks.front();
  if (task->IsCompleted) {
    _downloadTasks.pop_front();
    OnDownloadEnded(*task);
  } else if (!std::exchange(task->IsDownloading, true)) {
    UaCreativeCache::DownloadWithRetry(task, kDownloadAttempts);
  }
}

void UaSdk::OnDownloadEnded(const UaAdvertisementDownloadTask& task) {
  UaAdvertisement& ad = *task.Advertisement;
  Pool& pool = ad.Type == UaAdvertisementType::RewardVideo ? _rewarded : _interstitials;
  if (task.IsFailed) {
    std::erase(pool.ads, task.Advertisement);
    // A failure is reported only when the pool has run dry, since another ad may still load. If
    // the first of two fails and the second loads, listeners hear only of the load.
    if (pool.ads.empty()) UaSdkCallbacks::ForwardEvent(pool.loadFailedEvent, ad.GenerateProperties(""));
    return;
  }
  ad.Loaded = true;
  DebugUtil::Log("[UaSdk] Advertisement {0} loaded", ad.Video.Url.empty() ? ad.Html.Url : ad.Video.Url);
  UaSdkCallbacks::ForwardEvent(pool.loadedEvent, ad.GenerateProperties(""));
}

// Searches from the back, where the newest ads are, and gives null when no loaded ad matches.
UaAdvertisementPtr UaSdk::Pool::FindReady(const std::string& instanceId) const {
  const auto found = std::find_if(ads.rbegin(), ads.rend(), [&](const UaAdvertisementPtr& ad) {
    return ad->Loaded && (instanceId.empty() || ad->Id == instanceId);
  });
  return found == ads.rend() ? nullptr : *found;
}

// The unit id is ignored; the pool and the instance id alone decide.
bool UaSdk::IsRewardedAdReady(const std::string&, const std::string& instanceId) const {
  return _rewarded.FindReady(instanceId) != nullptr;
}

bool UaSdk::IsInterstitialReady(const std::string&, const std::string& instanceId) const {
  return _interstitials.FindReady(instanceId) != nullptr;
}

void UaSdk::ShowRewardedAd(const std::string& unitId, const std::string& placementId, const std::string& instanceId) {
  Show(_rewarded, unitId, placementId, instanceId);
}

void UaSdk::ShowInterstitial(const std::string& unitId, const std::string& placementId, const std::string& instanceId) {
  Show(_interstitials, unitId, placementId, instanceId);
}

void UaSdk::Show(Pool& pool, const std::string& unitId, const std::string& placementId, const std::string& instanceId) {
  const UaAdvertisementPtr ad = pool.FindReady(instanceId);
  if (!ad) {
    DebugUtil::LogError("[UaSdk] {0} video ads is not ready yet.", &pool == &_rewarded ? "Rewarded" : "Interstitial");
    // A miss shows nothing and forwards no display event. It only tries to fill the pool, which
    // Load declines while ads are on their way.
    return Load(pool, unitId);
  }
  // An ad is shown once. Taking out the last one also lets Load ask for new ads, while the local
  // pointer keeps this one alive for the display.
  std::erase(pool.ads, ad);
  // Videos share one player page that is told which file to play; other ads bring their own page.
  const std::string page = ad->MediaType == UaMediaType::Video ? UaCreativeCache::kPlayerPage
                                                               : UaCreativeCache::kCreativeFolder + ad->Html.Filename;
  DebugUtil::Log("[UaSdk] Call WebView: startAd in " + page);
  UaAdsEventCallback::Show(ad, placementId, page, StartStatement(*ad, pool.pageSeconds));
}

// The video's path starts at the page's own folder.
std::string UaSdk::StartStatement(const UaAdvertisement& ad, int duration) const {
  const auto tracking = [&](const std::string& url) { return Base64::Encode(AppendAdvertisingParameters(url, ad.Id)); };
  const Json options(
      Json::Object{{"impressionUrl", tracking(ad.Advertisement->adjust_view_url())},
                   {"clickUrl", tracking(ad.Advertisement->adjust_click_url())},
                   {"videoUrl", (ad.MediaType == UaMediaType::Video ? "videos/" : "") + ad.Video.Filename},
                   {"muted", _muted},
                   {"duration", duration}});
  // The JSON text serves as the object literal of a script call, so an unmuted rewarded ad passes
  // "muted" as false and "duration" as 30.
  return "startAd(" + options.Dump() + ")";
}

std::string UaSdk::AppendAdvertisingParameters(std::string_view url, const std::string& advertisementId) const {
  // Unescaped first, so that the searches for names and for "?" below see plain text.
  std::string link = Http::Unescape(url);
  std::vector<std::string> parameters;
  const auto addIfAbsent = [&](const std::string& name, const std::string& value) {
    if (!Strings::Contains(link, name)) parameters.push_back(name + value);
  };
  if (!_adid.empty()) addIfAbsent("adid=", _adid);
  if (RunOSType::IsIOS) addIfAbsent("idfa=", _advertisingId);
  if (RunOSType::IsAndroid && !_advertisingId.empty()) addIfAbsent("gps_adid=", _advertisingId);
  parameters.push_back("label=" + advertisementId);
  // The label is always in the list, so the separator never ends the link. On Android, with ids X
  // and Y and ad 7, "path?a=1" becomes "path?a=1&adid=X&gps_adid=Y&label=7".
  link += (Strings::Contains(link, "?") ? "&" : "?") + Strings::Join(parameters, "&");
  // The device's ids stay out of the log.
  DebugUtil::Log("[UaSdk] Final url: " + link.substr(0, link.find('?')));
  return link;
}

}  // namespace velmora::UA
