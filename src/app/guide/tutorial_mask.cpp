/*
 * Drives the mask's material and decides which touches the mask catches. SetConfig looks up the
 * row's targets once and sets the goal size; Update then eases the drawn size towards that goal
 * and recentres the spotlight on the first target at intervals. Until a row is set, Update does
 * nothing and touches are caught.
 */
#include "app/guide/tutorial_mask.h"

#include <algorithm>

#include "app/guide/guide_sub_system.h"
#include "app/guide/ports.h"
#include "configs/rows/global_rows.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "services/scene/camera_manager.h"

namespace velmora {
namespace {

// A target that moves, or a window that changes size, is followed with a delay of about this long.
constexpr float kTrackingSeconds = 1;

// A row's radius below 1 means that the target's size decides: 100 by 60 gives 50 * 1.2 = 60. A
// tiny target, or one without a rect, gets 15 * 1.2 = 18.
float RadiusFor(const TableGuide& row, const Node& target) {
  constexpr float kMinRadius = 15, kRoom = 1.2f;
  if (row.radius >= 1) return row.radius;
  const Vec2 size = target.RectOrNull() ? target.RectOrNull()->Size() : Vec2(0);
  return std::max(kMinRadius, std::max(size.x, size.y) / 2) * kRoom;
}

// Their targets are wide buttons.
bool IsTappedByRectangle(const TableGuide& row) {
  const auto trigger = static_cast<GuideTrigger>(row.triggerPosition);
  return trigger == GuideTrigger::ThreeHomeBtn || trigger == GuideTrigger::TileLevelBtn ||
         trigger == GuideTrigger::SMLevelBtn;
}

}  // namespace

bool TutorialMask::ShowsTwoGames(const TableGuide& row) {
  return guideBoard->ShowsTwoGames() && row.triggerPosition == static_cast<int>(GuideTrigger::ThreeHomeBtn);
}

Vec2 TutorialMask::ScreenPointOf(const TableGuide& row, Node& target) {
  if (row.isWorldPos) {
    // Without a board the point falls through to the UI camera below.
    if (const std::optional<Vec3> onScreen = guideBoard->BoardToScreen(target.Position())) return *onScreen;
  }
  const RectTransform* rect = target.RectOrNull();
  return CameraManager::UICamera()->WorldToScreenPoint(rect ? rect->WorldCenter() : target.Position());
}

void TutorialMask::SetConfig(std::shared_ptr<const TableGuide> row) {
  constexpr float kScreenWide = 3000;

  _config = std::move(row);
  if (!_config) return DebugUtil::LogError("tutorial Mask setConfig config is null");
  _targets.clear();
  for (size_t i = 0; i < _config->targetTypes.size(); ++i)
    _targets.push_back(GuideSubSystem::Instance().GetTarget(*_config, i));

  // Stays zero when the first target is missing, so the spotlight has no radius then.
  _goal = _velocity = Vec3(0);
  if (!_targets.empty() && _targets.front()) {
    _goal = {RadiusFor(*_config, *_targets.front()), ShowsTwoGames(*_config) ? kScreenWide : _config->width,
             _config->height};
  }
  _maskImage = OwnNode().Require<Image>();
  _maskImage->SetRaycastTarget(_config->rayCast);
  _maskImage->GetMaterial()->SetFloat("_UseRect", _config->maskType);
  _maskImage->GetMaterial()->SetMainColor(_config->clearMask ? Color(0, 0, 0, 0) : Color(1, 1, 1, 1));
  // Comes last, as it reads the row, targets, goal and image set above.
  UpdateCenterAndRange(/*animate=*/true);
}

void TutorialMask::UpdateCenterAndRange(bool animate) {
  constexpr float kZoom = 1.3f;

  _untilTracking = kTrackingSeconds;
  _current = _goal;
  // Just the radius starts wide and shrinks: a goal of 60 starts at 78. Width and height start at
  // their goals.
  if (animate) _current.x *= kZoom;
  ShowSize();
  if (_targets.empty() || !_targets.front()) return;

  Vec2 center = ScreenToLocalPoint(OwnNode(), ScreenPointOf(*_config, *_targets.front()));
  if (const auto& offset = _config->maskCenterOffset; offset.size() >= 2) center += Vec2(offset[0], offset[1]);
  // A round spotlight on a target near the screen's edge moves inwards to show whole, with its soft rim, where the
  // screen has room for it: on a tablet the boosters stand at the screen's foot.
  if (const RectTransform* rect = OwnNode().RectOrNull(); rect && _config->maskType == 0) {
    const Rect screen = rect->LocalRect();
    const float radius = _goal.x + kHoleRim;
    // The test keeps the clamp's lower bound from passing its upper one. On a screen from -300 to
    // 300 with a radius of 70 including the rim, a centre at 280 moves to 230. Each axis is judged
    // by itself.
    if (2 * radius <= screen.width) center.x = std::clamp(center.x, screen.x + radius, screen.XMax() - radius);
    if (2 * radius <= screen.height) center.y = std::clamp(center.y, screen.y + radius, screen.YMax() - radius);
  }
  _maskImage->GetMaterial()->SetVector("_Center", {center, 0, 0});
}

void TutorialMask::ShowSize() {
  Material& material = *_maskImage->GetMaterial();
  material.SetFloat("_Radius", _current.x);
  material.SetFloat("_Width", _current.y);
  material.SetFloat("_Height", _current.z);
}

void TutorialMask::Update() {
  constexpr float kSmoothSeconds = 0.3f;
  if (!_config) return;
  _current = SmoothDamp(_current, _goal, _velocity, kSmoothSeconds, Time::DeltaTime());
  ShowSize();
  _untilTracking -= Time::DeltaTime();
  if (_untilTracking <= 0) UpdateCenterAndRange(/*animate=*/false);
}

bool TutorialMask::CatchesTouch(Vec2 screenPoint, Camera*) {
  if (!_config || _config->blockAll) return true;
  // With no registered target nothing passes, so the mask catches the touch.
  return std::ranges::none_of(_targets, [&](const Ref<Node>& target) {
    if (!target) return false;
    if (IsTappedByRectangle(*_config)) return ContainsScreenPoint(*target, screenPoint);
    // Measured as the spotlight is drawn, so that the two agree at every size of window.
    const Vec2 center = ScreenToLocalPoint(OwnNode(), ScreenPointOf(*_config, *target));
    // GetRadius is the goal, not the eased size, so the touch area stays the same while the
    // spotlight shrinks. It comes from the first target and serves the others too.
    return glm::distance(ScreenToLocalPoint(OwnNode(), screenPoint), center) < GetRadius();
  });
}

}  // namespace velmora
