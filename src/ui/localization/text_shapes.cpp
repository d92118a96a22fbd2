/*
 * Bends a Text by moving the corners of its letters after layout. Both components rebuild the
 * layout before they turn the letters, as the turns would otherwise add up from pass to pass.
 * CircleText does so on each Update, TMTextWrap in LateUpdate and only when its inputs differ from
 * those it last used.
 */
#include "ui/localization/text_shapes.h"

#include "engine/canvas/text.h"

namespace velmora {
namespace {

Vec2 CentreOf(const TextCharacter& character) { return (character.quad[0] + character.quad[2]) / 2.0f; }

// Counterclockwise about the origin: (1, 0) by 90 degrees gives (0, 1).
Vec2 Turned(Vec2 point, float degrees) {
  const float sine = std::sin(degrees * kDegToRad);
  const float cosine = std::cos(degrees * kDegToRad);
  return {point.x * cosine - point.y * sine, point.x * sine + point.y * cosine};
}

}  // namespace

void CircleText::PutAroundCircle(float baseDegree) {
  const std::span<TextCharacter> characters = OwnNode().Require<Text>()->RebuildLayout().Characters();
  float angle = baseDegree;
  for (TextCharacter& character : characters) {
    if (!character.visible) continue;
    // Centres the letter at the top of the circle before the turn, so angle 0 is the top and 90
    // the left: (0, 50) goes to (-50, 0).
    const Vec2 offset = Vec2(0, radius) - CentreOf(character);
    for (Vec2& corner : character.quad) corner = Turned(corner + offset, angle);
    angle -= totalDegree / static_cast<float>(characters.size());
  }
}

void TMTextWrap::LateUpdate() {
  if (NeedChange()) WarpText();
}

bool TMTextWrap::NeedChange() {
  constexpr float kScaleTolerance = 0.01f;
  const auto text = OwnNode().Require<Text>();
  // The exchange stands first so that each call clears the flag, whatever else has changed.
  return std::exchange(ForceChange, false) || text->NeedsLayout() || text->GetText() != _warpedText ||
         std::abs(_warpedScale - CurveScale) > kScaleTolerance || _warpedCurve != VertexCurve;
}

void TMTextWrap::WarpText() {
  constexpr float kSlopeStep = 0.0001f;
  const auto text = OwnNode().Require<Text>();
  _warpedCurve = VertexCurve;
  _warpedScale = CurveScale;
  _warpedText = text->GetText();

  TextLayout& layout = text->RebuildLayout();
  const Rect bounds = layout.Bounds();
  if (bounds.width <= 0) return;
  for (TextCharacter& character : layout.Characters()) {
    if (!character.visible) continue;
    const Vec2 foot(CentreOf(character).x, character.baseline);
    const float along = (foot.x - bounds.x) / bounds.width;
    const float lift = VertexCurve.Evaluate(along) * CurveScale;
    const float rise = VertexCurve.Evaluate(along + kSlopeStep) * CurveScale - lift;
    // Both sides are in layout units: at width 200 the step spans 0.02, so a rise of 0.02 tilts
    // the letter by 45 degrees. It turns about its foot, which then sits on the curve.
    const float tilt = std::atan2(rise, kSlopeStep * bounds.width) * kRadToDeg;
    for (Vec2& corner : character.quad) corner = Turned(corner - foot, tilt) + foot + Vec2(0, lift);
  }
}

}  // namespace velmora
