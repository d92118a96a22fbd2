/*
 * Builds the client's record of an ad from the network's message and turns it into event
 * properties. Create first rejects ads without the URL their class needs, then sorts the URLs into
 * a video and a page, and the media type follows from which of the two is present. Cache names are
 * fixed at the same time, so downloading and showing refer to the same files. The event properties
 * start from a general set, which the member overload completes with the ad's own values.
 */
#include "sdk/ads/inhouse/ua_advertisement.h"

#include <fmt/format.h>

#include "engine/data/json.h"
#include "framework/core/debug_util.h"
#include "proto/ua_platform_api.pb.h"
#include "sdk/ads/inhouse/ua_creative_cache.h"

namespace velmora::UA {
namespace {

// An empty URL must keep an empty name: NameFor would give even an empty string a digest, and the
// file would look real.
UaFileInfo FileAt(const std::string& url) { return {url, url.empty() ? "" : UaCreativeCache::NameFor(url)}; }

// Without extra data the result is still a valid, empty JSON object, so a reader can parse it in
// either case.
std::string ExtraDataOf(const proto::Advertisement& ad) {
  if (!ad.has_extra_data()) return "{}";
  const proto::AdExtraData& data = ad.extra_data();
  return Json(Json::Object{{"model_id", data.model_id()},
                           {"predict_model_id", data.predict_model_id()},
                           {"predict_rate", data.predict_rate()},
                           {"predict_weight", data.predict_weight()},
                           {"predict_ua_origin_price", data.predict_ua_origin_price()},
                           {"recommend_model_id", data.recommend_model_id()}})
      .Dump();
}

// Empty for an ad that can be shown.
std::string FaultOf(const proto::Advertisement& ad) {
  // Only the URL that the class depends on is required. A video ad may also carry a play URL,
  // which then becomes its page.
  if (ad.ad_class() == proto::AD_CLASS_PLAY) return ad.play_url().empty() ? "PlayUrl is empty for AdClassPlay" : "";
  if (ad.ad_class() == proto::AD_CLASS_VIDEO) return ad.ad_url().empty() ? "AdUrl is empty for AdClassVideo" : "";
  return fmt::format("Unsupported AdClass: {}", static_cast<int>(ad.ad_class()));
}

}  // namespace

UaAdvertisementPtr UaAdvertisement::Create(const std::string& adUnitId, const proto::Advertisement& ad,
                                           UaAdvertisementType type) {
  if (const std::string fault = FaultOf(ad); !fault.empty()) {
    DebugUtil::LogError("[UaSdk] " + fault);
    return nullptr;
  }
  // The ad URL of a play ad is ignored, so such an ad is HtmlOnly.
  std::string video = ad.ad_class() == proto::AD_CLASS_VIDEO ? ad.ad_url() : "";
  std::string page = ad.play_url();
  // A video ad may name a page in its ad URL. With "end.html" there and no play URL, the swap
  // leaves the video empty and the ad becomes HtmlOnly; "clip.mp4" stays a Video.
  if (page.empty() && UaCreativeCache::ExtensionOf(video) == ".html") std::swap(video, page);

  // The fault check ensures that video and page are not both empty here. The message is copied, so
  // the record does not depend on the caller's object, and Loaded starts as false.
  return std::make_shared<UaAdvertisement>(UaAdvertisement{
      .Advertisement = std::make_shared<proto::Advertisement>(ad),
      .Id = ad.instance_id(),
      .Type = type,
      .MediaType =
          page.empty() ? UaMediaType::Video : (video.empty() ? UaMediaType::HtmlOnly : UaMediaType::HtmlWithVideo),
      .AdUnitIdentifier = adUnitId,
      .ExtraData = ExtraDataOf(ad),
      .Video = FileAt(video),
      .Html = FileAt(page),
  });
}

UaProperties UaAdvertisement::GenerateProperties(const std::string& adUnitId, UaAdvertisementType type) {
  UaProperties properties{
      {"AdUnitIdentifier", adUnitId}, {"NetworkName", "UA"}, {"Revenue", "0.0"}, {"RevenuePrecision", "exact"}};
  // Banner events carry no AdType at all.
  if (type != UaAdvertisementType::Banner)
    properties["AdType"] = type == UaAdvertisementType::RewardVideo ? "RewardedVideo" : "Interstitial";
  return properties;
}

UaProperties UaAdvertisement::GenerateProperties(const std::string& placement) const {
  UaProperties properties = GenerateProperties(AdUnitIdentifier, Type);
  // Assigned, not inserted: insert leaves existing keys alone, so the general "0.0" would survive.
  properties["Revenue"] = fmt::to_string(Advertisement->ad_revenue());
  properties.insert({{"Id", Id},
                     {"Placement", placement},
                     {"CreativeIdentifier", Advertisement->ad_id()},
                     {"AppUrl", Advertisement->google_store_url()},
                     {"AppId", Advertisement->google_store_url()},
                     {"ExtraData", ExtraData},
                     {"AppName", Advertisement->promotion_app_name()},
                     {"CreativeName", Advertisement->ad_title()}});
  return properties;
}

}  // namespace velmora::UA
