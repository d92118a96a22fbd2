/*
 * Stamps a watermark on a picture, saves it as a JPEG and hands the file to the platform's share
 * sheet. The steps run in that order inside one try block, so a failure in any of them ends the
 * share and goes to the log. The only state kept between calls is which of two file names comes
 * next.
 */
#include "services/share_utils.h"

#include "assets/resources_manager.h"
#include "engine/assets/assets.h"
#include "engine/core/files.h"
#include "framework/core/debug_util.h"
#include "framework/services/ports.h"
#include "framework/settings/file_path_tools.h"
#include "platform/app_host.h"

namespace velmora::ShareUtils {
namespace {

// The upper pixel's alpha is its share: at 0 the lower pixel stays, at 255 the upper replaces it,
// and at 128 a channel of 100 under 200 becomes 150. Alpha is mixed in the same way as the
// colours.
Color32 Blend(Color32 under, Color32 over) {
  const auto mix = [share = over.a / 255.f](uint8_t from, uint8_t to) {
    return static_cast<uint8_t>(std::lround(Lerp(from, to, share)));
  };
  return {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b), mix(under.a, over.a)};
}

// Two names take turns, so that a share still being read is not overwritten by the next.
std::filesystem::path NextShareFile() {
  static int index = 0;
  // The first share writes shared_img1.jpg, the second shared_img0.jpg, and the third writes over
  // the first.
  index = 1 - index;
  return std::filesystem::path(FilePathTools::PersistentDataPathPlatform()) / "Share" /
         fmt::format("shared_img{}.jpg", index);
}

}  // namespace

void ShareImg(Bitmap picture, const std::string& shareTitle, const std::string& shareContent,
              const std::string& shareSubject, std::string_view waterMarkPath) {
  constexpr int kJpegQuality = 100;

  try {
    // A missing watermark does not stop the share; the picture goes out unstamped.
    if (const TexturePtr watermark = GetWatermark(waterMarkPath)) AddWatermark(picture, watermark->ReadPixels());
    const std::filesystem::path file = NextShareFile();
    // Written before the sheet opens, because the sheet is given the file's path and not the
    // pixels.
    Files::Write(file, picture.EncodeJpeg(kJpegQuality));
    DebugUtil::Log("file saved : {0}", file.string());
    appFlow->RegisterSharePause();
    appHost->Share({file, shareTitle, shareSubject, shareContent});
  } catch (const std::exception& error) {
    DebugUtil::LogError(error);
  }
}

TexturePtr GetWatermark(std::string_view waterMarkPath) {
  constexpr std::string_view kLogoPath = "UI/Basic/Login/logo";
  if (waterMarkPath.empty()) return Assets::LoadBuiltin<Texture>(kLogoPath);
  return ResourcesManager::Instance().LoadResource<Texture>(waterMarkPath);
}

Bitmap& AddWatermark(Bitmap& background, const Bitmap& watermark, int offsetX, int offsetY) {
  // On a background of 1080 by 1920, a watermark of 200 by 100 with offsets 20 and 30 starts at x
  // 860 and y 1790.
  const int left = background.width - watermark.width - offsetX;
  const int top = background.height - watermark.height - offsetY;
  // The bounds keep both bitmaps within range. With a left of -40 the loop starts at x 0, which
  // reads the watermark's column 40.
  for (int y = std::max(top, 0); y < std::min(top + watermark.height, background.height); ++y) {
    for (int x = std::max(left, 0); x < std::min(left + watermark.width, background.width); ++x) {
      background.At(x, y) = Blend(background.At(x, y), watermark.At(x - left, y - top));
    }
  }
  return background;
}

}  // namespace velmora::ShareUtils
