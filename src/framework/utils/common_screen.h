#pragma once

#include "engine/core/math.h"

namespace velmora {

class Node;
class RectTransform;

// The screen's shape, and the notch at its top.
namespace CommonUtils {

// A tablet's shape, either way up: the longer side is at most 1.605 times the shorter.
bool IsAtMost16By10();
// A tablet's shape, or any screen lying on its side, whose canvas is as short for its width as a tablet's or shorter:
// it takes a tablet's layouts where they exist, and shows popups as small as a tablet does.
bool TakesTabletLayouts();
// Despite its name, true when the width is at most 1.5 times the height.
bool IsWideScreenDevice();
// Wider than 0.62 times the height.
bool IsPad();
constexpr bool IsFullScreenIOS() { return false; }
float Px2Dp(float px);
float Dp2Px(float dp);

bool IsNotch();
// Half the notch in pixels, rounded up.
int SafeAreaOffset();
// Lowers a rectangle's top edge clear of the notch, or by the amount given. Null, or a node without a rectangle, is
// left alone.
void NotchAdapte(Node* node);
void NotchAdapte(RectTransform* rect);
void NotchAdapte(RectTransform* rect, float offsetSet);

}  // namespace CommonUtils

// Pixels and points of 1/160 inch.
namespace DisplayMetricsUtil {

inline constexpr float DEFAULT_DPI = 160;

float GetDPI();
float GetScale();
int DpToPixel(float dp);
int PixelToDp(float px);
// The screen's size when either was first asked for.
float RenderedPixelsWidth();
float RenderedPixelsHeight();
// Layouts take no offset from here, whatever CalcYOffset finds.
constexpr int YOffset() { return 0; }
// The notch's height in points.
int CalcYOffset();
int GetIOSPixelScaler();

}  // namespace DisplayMetricsUtil
}  // namespace velmora
