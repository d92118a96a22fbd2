#pragma once

#include <memory>
#include <string>

#include "sdk/ads/inhouse/ua_sdk_callbacks.h"

namespace velmora::proto {
class Advertisement;
}

namespace velmora::UA {

enum class UaAdvertisementType { RewardVideo, Interstitial, Banner };
// A video for the built-in player page; a page of its own; or a page with a video beside it.
enum class UaMediaType { Video, HtmlOnly, HtmlWithVideo };

// Where a file is fetched from, and its name in the creative cache. Both are empty for no file.
struct UaFileInfo {
  std::string Url;
  std::string Filename;
};

// One ad of the in-house network.
struct UaAdvertisement {
  // Null, with an error in the log, for an ad that cannot be shown.
  static std::shared_ptr<UaAdvertisement> Create(const std::string& adUnitId, const proto::Advertisement& ad,
                                                 UaAdvertisementType type);
  // The properties of an event that is about no ad in particular, and of one about this ad.
  static UaProperties GenerateProperties(const std::string& adUnitId, UaAdvertisementType type);
  UaProperties GenerateProperties(const std::string& placement) const;

  std::shared_ptr<const proto::Advertisement> Advertisement;
  std::string Id;
  // All its files are in the cache.
  bool Loaded = false;
  UaAdvertisementType Type = UaAdvertisementType::RewardVideo;
  UaMediaType MediaType = UaMediaType::Video;
  std::string AdUnitIdentifier;
  // A JSON object.
  std::string ExtraData;
  UaFileInfo Video;
  UaFileInfo Html;
};
using UaAdvertisementPtr = std::shared_ptr<UaAdvertisement>;

}  // namespace velmora::UA
