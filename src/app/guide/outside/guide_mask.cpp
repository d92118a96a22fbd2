/*
 * Cuts holes into a dimming mask and tells its listener whether a touch fell inside one.
 * ChangeTarget builds a hole per target from pooled nodes, a tween shrinks the circles into place,
 * and Update then keeps the holes on moving targets. _holes feeds both the material, through
 * SetShowCircles, and the hit test in Report, so the picture and the touch areas come from the
 * same nodes.
 */
#include "app/guide/outside/guide_mask.h"

#include <stdexcept>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/render/material.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"

namespace velmora::OutsideGuide {
namespace {

constexpr float kFadeSeconds = 0.5f;
// Touches are ignored meanwhile.
constexpr float kAppearSeconds = 0.3f;

}  // namespace

void GuideMask::ChangeTarget(const std::vector<Ref<Node>>& points, const GuideStep& step) {
  constexpr float kStartScale = 2;

  SetIsTransparent(step.IsTransparentMask);
  // Frees the old nodes first, so that the new holes can reuse them.
  ReleaseHoles();
  for (size_t i = 0; i < points.size(); ++i) {
    Hole hole =
        CreateHole(points[i], static_cast<GuideMaskType>(EntryOr(step.HoleType, i)), EntryOr(step.Radius, i, 1));
    hole.offset = ParseOffset(EntryOr(step.HoleOffset, i));
    hole.follows = EntryOr(step.IsNeedTrace, i, 1) == 1;
    hole.node->SetLocalPosition(GetTargetPosByLocal(*hole.target, *hole.node) + hole.offset);
    _holes.push_back(hole);
  }
  SetShowCircles(kStartScale);
  _appearing = Tweens::Float(kStartScale, 1, kAppearSeconds, Bind(this, &GuideMask::SetShowCircles));
  _changeTime = Time::Now();
  Show();
}

// For a 200 by 120 target and factor 1.5, a circle takes the shorter side: radius 120 * 1.5 / 2 =
// 90, node 180 by 180. A target without a rect counts as 150 by 150. The shape is checked before a
// node is taken, so a throw leaves none active.
GuideMask::Hole GuideMask::CreateHole(const Ref<Node>& target, GuideMaskType shape, float factor) {
  constexpr float kDefaultSide = 150;
  if (shape < GuideMaskType::Circle || shape > GuideMaskType::ChangeOrder)
    throw std::invalid_argument("a guide step names no known shape of hole");

  Hole hole{.target = target, .node = FindCanUseItem(shape), .isCut = shape != GuideMaskType::ChangeOrder};
  const RectTransform* rect = target->RectOrNull();
  Vec2 size = rect ? rect->Size() : Vec2(kDefaultSide);
  if (!rect || shape == GuideMaskType::Circle) {
    size = Vec2(std::min(size.x, size.y));
    hole.radius = size.x * factor / 2;
  } else if (shape == GuideMaskType::Rectangle) {
    hole.halfSize = size / 2.f;
  } else {
    GuideTarget::Create(target);
    _lifted.push_back(target);
  }
  hole.node->GetRect()->SetSize(size * factor);
  return hole;
}

Ref<Node> GuideMask::FindCanUseItem(GuideMaskType shape) {
  const std::string name(EnumName(shape == GuideMaskType::Rectangle ? shape : GuideMaskType::Circle));
  const Ref<Node> group = Child("MaskGroup");
  const auto nodes = group->Children();
  const auto idle =
      std::ranges::find_if(nodes, [&](const auto& node) { return node->Name() == name && !node->ActiveSelf(); });
  const Ref<Node> node = idle != nodes.end() ? *idle : group->Child(name)->Clone(group);
  // Marks the node as taken, so the next hole of the same step gets another.
  node->SetActive(true);
  return node;
}

void GuideMask::ReleaseHoles() {
  // The tween draws from _holes, so it stops before they are emptied.
  _appearing.Kill();
  for (const Hole& hole : std::exchange(_holes, {})) hole.node->SetActive(false);
}

// Each centre packs the position in x and y and the half size in z and w. Only radii are scaled:
// 90 appears as 180 at scale 2, while a rectangle's 0 stays 0. Cut holes past the tenth are not
// drawn.
void GuideMask::SetShowCircles(float scale) {
  constexpr size_t kMostHoles = 10;
  const auto& material = Child<Image>("Mask")->GetMaterial();
  if (!material) return;

  std::vector<Vec4> centers;
  std::vector<float> radii;
  for (const Hole& hole : _holes) {
    if (!hole.isCut || centers.size() == kMostHoles) continue;
    centers.emplace_back(Vec2(hole.node->LocalPosition()), hole.halfSize);
    radii.push_back(hole.radius * scale);
  }
  // Written even when it is 0, which is how Hide clears the last holes from the material.
  material->SetInt("_CenterCount", static_cast<int>(centers.size()));
  if (centers.empty()) return;
  material->SetVectorArray("_CenterArray", centers);
  material->SetFloatArray("_SilderArray", radii);
}

void GuideMask::Update() {
  // While the circles shrink, the tween does the drawing.
  if (_appearing || _holes.empty()) return;
  for (const Hole& hole : _holes) {
    if (hole.follows && hole.isCut && hole.target)
      hole.node->SetLocalPosition(GetTargetPosByLocal(*hole.target, *hole.node) + hole.offset);
  }
  SetShowCircles(1);
}

void GuideMask::SetIsTransparent(bool transparent) {
  // Hide leaves a callback here that deactivates the mask. It is removed before the kill, or
  // showing the mask again during a fade would switch it off.
  _fade.OnKill(nullptr).Kill();
  _fade = Tweens::Fade(Child<CanvasGroup>("Mask"), transparent ? 0 : 1, kFadeSeconds);
}

void GuideMask::Hide() {
  ReleaseHoles();
  for (const Ref<Node>& target : std::exchange(_lifted, {})) GuideTarget::Delete(target);
  SetShowCircles(1);
  SetIsTransparent(true);
  // Also when a change of scene kills the fade: left active, the mask would swallow every touch.
  _fade.SetEase(Ease::Linear).OnKill(Guard(this, [this] { SetActive(false); }));
}

void GuideMask::Report(PointerEventKind kind, const PointerEvent& event) {
  if (Time::Now() - _changeTime < kAppearSeconds) return;
  // Where holes overlap, the later target wins.
  for (const Hole& hole : _holes | std::views::reverse) {
    if (ContainsScreenPoint(*hole.node, event.position))
      return OnTouchMaskEvent({GuideTouchMaskEnum::Within, kind, event, hole.target});
  }
  OnTouchMaskEvent({GuideTouchMaskEnum::Outside, kind, event, nullptr});
}

}  // namespace velmora::OutsideGuide
