#pragma once

#include "engine/canvas/arrange/layout_controller.h"
#include "engine/render/screen.h"

namespace velmora {

// Match: as wide as the reference (match 0), as high (match 1), or in between. Expand: never smaller than the reference
// either way. Pixels: one unit is one pixel.
NAMED_ENUM(CanvasScaleMode, Match, Expand, Pixels);

// Beside a root canvas: decides how many units it measures on a screen of any size.
class CanvasScaler : public Component {
 public:
  FIELDS(CanvasScaler, _mode, _reference, _match);

  CanvasScaleMode Mode() const { return _mode; }
  void SetMode(CanvasScaleMode mode);
  Vec2 ReferenceResolution() const { return _reference; }
  void SetReferenceResolution(Vec2 size);
  float MatchWidthOrHeight() const { return _match; }
  void SetMatchWidthOrHeight(float match);

  // Pixels to a unit.
  float ScaleFor(Vec2 viewSize) const;
  // Under Match, the canvas is never shorter than this many times the reference's width.
  static constexpr float kLeastHeightForWidth = 4.f / 3;

 protected:
  void OnEnable() override { Refit(); }

 private:
  void Refit();

  CanvasScaleMode _mode = CanvasScaleMode::Match;
  Vec2 _reference{Screen::kDesignWidth, Screen::kDesignHeight};
  float _match = 0;
};

// Keeps its node, whose parent fills the screen, clear of notches and rounded corners.
class SafeAreaFitter : public LayoutController {
 private:
  void Arrange(int axis) override;
};

}  // namespace velmora
