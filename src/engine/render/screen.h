#pragma once

#include "engine/core/math.h"

// The surface the game is shown on, in pixels, with (0, 0) at its bottom left. It has a size even with no window.
namespace velmora::Screen {

inline constexpr int kDesignWidth = 768;
inline constexpr int kDesignHeight = 1366;

int Width();
int Height();
Vec2 Size();
void SetSize(int width, int height);

// The part that no notch or rounded corner hides: all of it, unless insets are set.
Rect SafeArea();
void SetSafeInsets(float left, float bottom, float right, float top);

float Dpi();
void SetDpi(float dpi);

// Whether the screen saver is held off.
bool NeverSleeps();
void SetNeverSleeps(bool neverSleeps);

// Back to the design size and the starting settings.
void Reset();

}  // namespace velmora::Screen
