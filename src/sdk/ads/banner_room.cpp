/*
 * Converts the network's adaptive banner height into UI units, falling back to a fixed height when
 * no usable size is known.
 */
#include "sdk/ads/banner_room.h"

#include <algorithm>

#include "engine/render/screen.h"
#include "framework/core/debug_util.h"
#include "platform/ads/ad_network.h"

namespace velmora {

float BannerRoom(float uiHeight, const BannerRoomTraits& traits) {
  const AdNetwork& ads = *adNetwork;
  const float bannerHeight = ads.AdaptiveBannerHeight();
  const int longSide = std::max(Screen::Height(), Screen::Width());
  DebugUtil::Log("GetAdaptiveBannerHeight: banner {0}, UI height {1}, screen {2} x {3}", bannerHeight, uiHeight,
                 Screen::Width(), Screen::Height());
  // Stays the result when the banner height or the screen size is not positive, which also keeps
  // the division below from dividing by zero.
  float offset = traits.withoutHeight;
  if (bannerHeight > 0 && longSide > 0) {
    const float density = ads.ScreenDensity();
    // With a UI height of 1280, a banner of 50, density 3 and a long side of 2560, the banner
    // takes 75 units; if 20 are already free, 55 remain.
    offset = uiHeight * bannerHeight * density / static_cast<float>(longSide) - traits.alreadyFree;
    DebugUtil::Log("GetAdaptiveBannerHeight: density {0}, offset {1}", density, offset);
  }
  const float height = std::max(offset, 1.f);
  DebugUtil::Log("GetAdaptiveBannerHeight: {0}", height);
  return height;
}

}  // namespace velmora
