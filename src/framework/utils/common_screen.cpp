/*
 * Judges the screen's shape, measures the notch at its top and converts between pixels and points.
 * The notch functions of CommonUtils share one measure, the gap in pixels between the top of the
 * screen and the top of the safe area. The conversions share one scale, the display's density over
 * 160.
 */
#include "framework/utils/common_screen.h"

#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "framework/core/debug_util.h"

namespace velmora {
namespace {

float Aspect() { return Screen::Size().x / Screen::Size().y; }

int NotchPixels() { return static_cast<int>(Screen::Size().y - Screen::SafeArea().YMax()); }

// Both dimensions come from this one reading, so a later resize or turn of the screen does not
// change them.
Vec2 FirstSize() {
  static const Vec2 size = Screen::Size();
  return size;
}

}  // namespace

namespace CommonUtils {

bool IsAtMost16By10() {
  constexpr float kTabletAspect = 1.605f;
  const Vec2 size = Screen::Size();
  return std::max(size.x, size.y) / std::min(size.x, size.y) <= kTabletAspect;
}

bool TakesTabletLayouts() { return IsAtMost16By10() || Screen::Size().x > Screen::Size().y; }

bool IsWideScreenDevice() {
  constexpr float kWidestAspect = 1.5f;
  return Aspect() <= kWidestAspect;
}

bool IsPad() {
  constexpr float kPadRatio = 0.62f;
  // A 3:4 portrait screen gives 0.75 and passes; a 9:16 one gives 0.5625 and does not.
  return Aspect() > kPadRatio;
}

float Px2Dp(float px) { return px / DisplayMetricsUtil::GetScale(); }

float Dp2Px(float dp) { return dp * DisplayMetricsUtil::GetScale(); }

bool IsNotch() { return NotchPixels() > 0; }

// Taking the truncated half away leaves the larger one: a notch of 45 gives 45 - 22 = 23.
int SafeAreaOffset() { return NotchPixels() - NotchPixels() / 2; }

void NotchAdapte(Node* node) {
  if (node) NotchAdapte(node->RectOrNull());
}

void NotchAdapte(RectTransform* rect) {
  constexpr float kMargin = 15;
  const int halfNotch = NotchPixels() / 2;
  // The half notch goes from screen pixels to design units, and loses its fraction before the
  // margin is added.
  NotchAdapte(rect, kMargin + std::trunc(Screen::kDesignHeight / Screen::Size().y * static_cast<float>(halfNotch)));
}

void NotchAdapte(RectTransform* rect, float offsetSet) {
  if (rect) rect->SetOffsetMax({0, -offsetSet});
}

}  // namespace CommonUtils

namespace DisplayMetricsUtil {

// A density of 0 becomes the default, which makes the scale 1 and keeps the divisions by it valid.
float GetDPI() { return Screen::Dpi() == 0 ? DEFAULT_DPI : Screen::Dpi(); }

float GetScale() { return GetDPI() / DEFAULT_DPI; }

// Adding 0.5 before the cast rounds to the nearest: at a scale of 1.5, 3 points make 4.5 and then
// 5 pixels.
int DpToPixel(float dp) { return static_cast<int>(GetScale() * dp + 0.5f); }

int PixelToDp(float px) { return static_cast<int>(px / GetScale() - 0.5f); }

float RenderedPixelsWidth() { return FirstSize().x; }

float RenderedPixelsHeight() { return FirstSize().y; }

int CalcYOffset() {
  const Rect area = Screen::SafeArea();
  const int inset = Screen::Height() - static_cast<int>(area.y) - static_cast<int>(area.height);
  DebugUtil::Log("[CalcYOffset] topOffset={0} safeArea=({1}, {2}, {3}, {4})", inset, area.x, area.y, area.width,
                 area.height);
  return PixelToDp(static_cast<float>(inset));
}

int GetIOSPixelScaler() {
  DebugUtil::Log("GetIOSPixelScaler____ok9");
  return 1;
}

}  // namespace DisplayMetricsUtil
}  // namespace velmora
