/*
 * Places and animates a guide's widgets and lifts its targets above the mask. Parts are found by
 * node name or child order, so the layouts must match the enums. The arrow has two modes that
 * share one tween: pointing follows a live target through Update, while dragging clears the target
 * and leaves the movement to the tween. A lifted node gets its former sorting back, or loses the
 * canvas added for it, when its GuideTarget is destroyed.
 */
#include "app/guide/outside/guide_widgets.h"

#include "engine/animation/animator.h"
#include "engine/animation/figure.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic_raycaster.h"
#include "engine/core/numbers.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"

namespace velmora::OutsideGuide {
namespace {

void HideChildren(const Node& node) {
  for (const Ref<Node>& child : node.Children()) child->SetActive(false);
}

}  // namespace

// "12|-4" gives (12, -4) and "12" gives (12, 0). Without a bar, `bar + 1` would wrap round to 0
// and read the whole text again as y, hence the test for npos.
Vec2 ParseOffset(std::string_view text) {
  const size_t bar = text.find('|');
  const auto number = [](std::string_view part) { return Numbers::TryParseFloat(part).value_or(0); };
  return {number(text.substr(0, bar)), bar == text.npos ? 0 : number(text.substr(bar + 1))};
}

Vec2 GetTargetPosByLocal(const Node& target, const Node& node) {
  return node.Parent()->InverseTransformPoint(target.Position());
}

Ref<Node> GuideArrow::ShowOnly(GuideArrowType type) {
  _motion.Kill();
  SetActive(true);
  HideChildren(*Child("Root"));
  const Ref<Node> pointer = Child("Root")->Find(EnumName(type));
  if (!pointer) return nullptr;
  // A bob that was killed midway leaves the pointer off its centre.
  pointer->SetLocalPosition(Vec2(0));
  pointer->SetActive(true);
  return pointer;
}

void GuideArrow::PointTo(Node* pos, Vec2 offset, GuideArrowType arrowType, int param) {
  constexpr float kBob = 50, kBobSeconds = 0.6f;

  _target = pos;
  _offset = offset;
  // Places Root before the pointer appears; a null `pos` leaves it where it was.
  Update();
  const Ref<Node> pointer = ShowOnly(arrowType);
  if (!pointer) return;
  // Relies on the enum's order: None, Down and Up come before the fingers.
  if (arrowType >= GuideArrowType::FingerRightDown) {
    pointer->GetInChildren<Figure>()->Play(param != 0 ? "LongPress" : "Click", /*loop=*/true);
    return;
  }
  // The bob moves the pointer inside Root, because Update rewrites Root's own position.
  _motion = Tweens::LocalMoveY(pointer, arrowType == GuideArrowType::Down ? kBob : -kBob, kBobSeconds)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Yoyo);
}

void GuideArrow::PointToTarget(Node* pos1, Node* pos2) {
  constexpr float kDragSeconds = 1;

  // With a target set, Update would pull Root back to it during the drag. Both ends are read once
  // below, so neither node may be null and their later movement is not followed.
  _target = nullptr;
  ShowOnly(GuideArrowType::FingerRightDown);
  const Ref<Node> root = Child("Root");
  root->SetLocalPosition(GetTargetPosByLocal(*pos1, *root));
  _motion = Tweens::LocalMove(root, GetTargetPosByLocal(*pos2, *root), kDragSeconds).SetEase(Ease::Linear).SetLoops(-1);
}

void GuideArrow::Update() {
  if (!_target) return;
  const Ref<Node> root = Child("Root");
  root->SetLocalPosition(GetTargetPosByLocal(*_target, *root) + _offset);
}

void GuideArrow::Hide() {
  _motion.Kill();
  _target = nullptr;
  SetActive(false);
}

void GuideNpcSay::NpcSay(std::string_view key, Vec2 canvasPoint, int whoSay, DialogType dialogType, NpcPos npcPos,
                         std::optional<Vec2> characterOffset, float scale) {
  const Ref<Node> characters = Child("CharacterGroup");
  const Ref<Node> bubbles = Child("Dialog");
  HideChildren(*characters);
  HideChildren(*bubbles);
  OwnNode().SetLocalScale(Vec3(scale, scale, 1));

  const bool plain = dialogType == DialogType::None;
  Child("TextGroup")->SetActive(plain);
  bubbles->SetActive(!plain);
  // Left is 1 and takes child 0; Right is 2 and takes child 1.
  const Ref<Node> frame = plain ? Child("TextGroup") : bubbles->ChildAt(static_cast<int>(dialogType) - 1);
  frame->SetActive(true);
  frame->SetLocalPosition(canvasPoint);
  _dialogText = frame->Child("Text");

  if (whoSay >= 0 && whoSay < characters->ChildCount()) {
    const bool right = npcPos == NpcPos::Right;
    const Ref<Node> character = characters->ChildAt(whoSay);
    const Vec2 anchor = GetTargetPosByLocal(*Child(right ? "Right" : "Left"), *character);
    character->SetLocalPosition(anchor + characterOffset.value_or(Vec2(0)));
    character->SetLocalScale(Vec3(right ? -1 : 1, 1, 1));
    character->SetActive(true);
  }
  Show(key);
}

void GuideNpcSay::Show(std::string_view key) {
  Show();
  if (_dialogText) _dialogText->Require<LocalizeTextMeshProUGUI>()->SetText(Localized(key));
}

void GuideTip::Show() {
  // Drops the deactivation that a recent Hide may have pending, which would switch the banner off
  // again.
  CancelCalls();
  Child<LocalizeTextMeshProUGUI>("DescriptionText")->SetTerm("UI_in_tutorial");
  SetActive(true);
  Get<Animator>()->Play("GuideMask_BottomGroup_appear");
}

void GuideTip::Hide(bool immediately) {
  constexpr float kLeaveSeconds = 1;
  if (immediately || !IsShow()) return SetActive(false);
  Get<Animator>()->Play("GuideMask_BottomGroup_disappear");
  // The node stays active, and IsShow true, while the leaving animation has its second to play.
  CallAfter(kLeaveSeconds, Guard(this, [this] { SetActive(false); }));
}

void GuideTarget::Delete(Node* node) {
  if (node) velmora::DestroyNow(node->Get<GuideTarget>());
}

// Saves the sorting of a canvas that was there already. If `_before` stays empty, the canvas was
// added here, and OnDestroy removes it instead of restoring it.
void GuideTarget::Awake() {
  constexpr int kLiftedOrder = 12;

  _canvas = Get<Canvas>();
  if (_canvas) {
    _before = {_canvas->OverrideSorting(), _canvas->SortingOrder(), _canvas->SortingLayerName()};
  } else {
    _canvas = OwnNode().Add<Canvas>();
    if (!Get<GraphicRaycaster>()) _addedRaycaster = OwnNode().Add<GraphicRaycaster>();
  }
  _canvas->SetOverrideSorting(true);
  _canvas->SetSortingOrder(kLiftedOrder);
  _canvas->SetSortingLayerName("Guide");
}

void GuideTarget::OnDestroy() {
  if (!_before) {
    velmora::DestroyNow(_addedRaycaster);
    velmora::DestroyNow(_canvas);
  } else if (_canvas) {
    _canvas->SetOverrideSorting(_before->overrides);
    _canvas->SetSortingOrder(_before->order);
    _canvas->SetSortingLayerName(_before->layer);
  }
}

}  // namespace velmora::OutsideGuide
