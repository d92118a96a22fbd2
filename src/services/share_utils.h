#pragma once

#include <string>
#include <string_view>

#include "engine/render/texture.h"

namespace velmora::ShareUtils {

// Stamps the watermark on the picture and offers it on the platform's share sheet. A failure is logged.
void ShareImg(Bitmap picture, const std::string& shareTitle, const std::string& shareContent,
              const std::string& shareSubject, std::string_view waterMarkPath = {});
// With no path, the game's logo. Null when there is no such picture.
TexturePtr GetWatermark(std::string_view waterMarkPath = {});
// Blends it in at those distances from the right and bottom edges. What does not fit is cut off.
Bitmap& AddWatermark(Bitmap& background, const Bitmap& watermark, int offsetX = 0, int offsetY = 0);

}  // namespace velmora::ShareUtils
