/*
 * Keeps one set of screen measurements for the whole program, which the setters overwrite and the
 * getters read back. The safe area is worked out from the size and the insets at each call, so it
 * follows a resize by itself.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace velmora::Screen {
namespace {

struct Settings {
  int width = kDesignWidth;
  int height = kDesignHeight;
  float insetLeft = 0, insetBottom = 0, insetRight = 0, insetTop = 0;
  float dpi = 96;
  bool neverSleeps = false;
} settings;

}  // namespace

int Width() { return settings.width; }
int Height() { return settings.height; }
Vec2 Size() { return Vec2(settings.width, settings.height); }

// A side below 1 becomes 1, so code that divides by a side never meets zero.
void SetSize(int width, int height) {
  settings.width = std::max(width, 1);
  settings.height = std::max(height, 1);
}

// At 768 by 1366 with 30 below and 60 above, this starts at (0, 30) and is 768 by 1276.
Rect SafeArea() {
  return Rect(settings.insetLeft, settings.insetBottom, settings.width - settings.insetLeft - settings.insetRight,
              settings.height - settings.insetBottom - settings.insetTop);
}

void SetSafeInsets(float left, float bottom, float right, float top) {
  settings.insetLeft = left;
  settings.insetBottom = bottom;
  settings.insetRight = right;
  settings.insetTop = top;
}

float Dpi() { return settings.dpi; }
void SetDpi(float dpi) { settings.dpi = dpi; }
bool NeverSleeps() { return settings.neverSleeps; }
void SetNeverSleeps(bool neverSleeps) { settings.neverSleeps = neverSleeps; }
void Reset() { settings = {}; }

}  // namespace velmora::Screen
