#include "app/guide/ui_guide_portrait_controller.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "app/guide/guide_sub_system.h"
#include "app/guide/tutorial_mask.h"
#include "configs/rows/global_rows.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/scene/rect_transform.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

int EntryOr0(const std::vector<int>& entries, size_t index) { return index < entries.size() ? entries[index] : 0; }

// The upright box around four corners, in the space of `space`.
Rect BoxIn(const Node& space, const std::array<Vec3, 4>& corners) {
  Vec2 low(kInfinity), high(-kInfinity);
  for (const Vec3& corner : corners) {
    const Vec2 at(space.InverseTransformPoint(corner));
    low = glm::min(low, at);
    high = glm::max(high, at);
  }
  return Rect::FromMinMax(low, high);
}

// Where the letters of the shown words of a window lie, in the space of `space`.
std::vector<Rect> LettersOf(const Node& window, const Node& space) {
  std::vector<Rect> letters;
  for (const Ref<Text>& text : window.GetAllInChildren<Text>()) {
    if (!text->Enabled() || text->GetText().empty()) continue;
    const Rect lines = text->Layout().Bounds();
    const Node& node = text->OwnNode();
    letters.push_back(BoxIn(space, {node.TransformPoint(lines.Min()), node.TransformPoint({lines.x, lines.YMax()}),
                                    node.TransformPoint(lines.Max()), node.TransformPoint({lines.XMax(), lines.y})}));
  }
  return letters;
}

// The arrow points right when it is not turned.
float ArrowAngle(int arrowPos) {
  switch (arrowPos) {
    case 0:
    case 1: return -90;
    case 3: return 90;
    default: return 0;
  }
}

}  // namespace

void UIGuidePortraitController::PrivateAwake() {
  isPlayDefaultAudio = false;
  _mask = OwnNode().Add<TutorialMask>();
  OnClick("ButtonContinue", [] { GuideSubSystem::Instance().FinishCurrent(); });
  for (const auto* unused : {"ButtonContinue", "UI_Guide", "Arrow"}) Child(unused)->SetActive(false);
}

void UIGuidePortraitController::OnOpenWindow(const Args& args) {
  _config = args.TryGet<std::shared_ptr<const TableGuide>>(0).value_or(nullptr);
  if (!_config) return;
  _mask->SetConfig(_config);
  PlaceArrows();
  PlaceTip();
}

void UIGuidePortraitController::OnRectChanged() {
  UIWindowController::OnRectChanged();
  _resized = true;
}

void UIGuidePortraitController::LateUpdate() {
  UIWindowController::LateUpdate();
  if (!std::exchange(_resized, false) || !_config || !IsWindowOpened()) return;
  PlaceArrows();
  PlaceTip();
}

void UIGuidePortraitController::OnPointerClick(const PointerEvent&) {
  if (_config && (_config->blockAll || _config->targetTypes.empty())) GuideSubSystem::Instance().FinishCurrent();
}

Vec2 UIGuidePortraitController::PlaceOf(Node& target) {
  return ScreenToLocalPoint(OwnNode(), TutorialMask::ScreenPointOf(*_config, target));
}

void UIGuidePortraitController::PlaceArrows() {
  const Ref<Node> arrows = Child("TARGET_ARROW_ROOT");
  arrows->DestroyChildren();
  _swings.clear();
  const Vec2 offset(EntryOr0(_config->arrowOffset, 0), EntryOr0(_config->arrowOffset, 1));

  for (size_t i = 0; i < _config->targetTypes.size(); ++i) {
    const Ref<Node> target = GuideSubSystem::Instance().GetTarget(*_config, i);
    const bool leftOut = TutorialMask::ShowsTwoGames(*_config) &&
                         _config->targetTypes[i] == static_cast<int>(GuideTargetType::ThreeHomeBtn_TM);
    if (!target || leftOut || EntryOr0(_config->handsGuide, i) != 1) continue;
    const Ref<Node> arrow = Child("Arrow")->Clone(arrows);
    arrow->SetLocalPosition(PlaceOf(*target) + offset);
    arrow->SetLocalEulerAngles({0, 0, ArrowAngle(_config->arrowPos)});
    arrow->SetActive(true);
    _swings.push_back(ShortenBesideWords(*arrow, *target));
  }
}

// An arrow whose swing would reach over the words of the window that it explains, as the home's level button stands
// just over the tabs, is drawn shorter towards its tip, which stays where it points, until it leaves them clear. Where
// its picture reaches over its swing, as it is drawn, in this window's space.
Rect UIGuidePortraitController::ShortenBesideWords(Node& arrow, Node& target) {
  // How far the arrow's nudge in its layout takes it back from its tip, and the least that it is shortened to.
  constexpr float kSwing = 20, kShortest = 0.5f, kStep = 0.05f, kClearance = 4;

  const Ref<Node> picture = arrow.ChildCount() > 0 ? arrow.ChildAt(0) : Ref<Node>();
  if (!picture || !picture->RectOrNull()) return {};
  Node& space = OwnNode();
  const Vec2 tip(space.InverseTransformPoint(arrow.Position()));
  const Rect still = BoxIn(space, picture->GetRect()->WorldCorners());
  const Vec2 back = still.Center() - tip;
  if (glm::length(back) <= 0) return still;
  const Vec2 swing = glm::normalize(back) * kSwing * arrow.WorldScale().x / space.WorldScale().x;
  const Rect swept = still.Union({still.x + swing.x, still.y + swing.y, still.width, still.height});
  const Ref<UIWindowBase> explained = target.GetInParent<UIWindowBase>();
  if (!explained) return swept;

  const std::vector<Rect> letters = LettersOf(explained->OwnNode(), space);
  for (float scale = 1; scale >= kShortest; scale -= kStep) {
    const Rect drawn = Rect::FromMinMax(tip + (swept.Min() - tip) * scale, tip + (swept.Max() - tip) * scale);
    const Rect spared{drawn.x - kClearance, drawn.y - kClearance, drawn.width + 2 * kClearance,
                      drawn.height + 2 * kClearance};
    if (std::ranges::none_of(letters, [&](const Rect& words) { return words.Overlaps(spared); })) {
      arrow.SetLocalScale(Vec3(scale, scale, 1));
      return drawn;
    }
  }
  return swept;
}

// The tip goes above a target in the lower half of the screen, and below one in the upper half.
void UIGuidePortraitController::PlaceTip() {
  constexpr float kTopMargin = 60;

  const Ref<Node> tip = Child("UIGuideNPC");
  tip->SetActive(!_config->textGuide.empty());
  if (!tip->ActiveSelf()) return;

  const Ref<Node> box = tip->Child("BgImage");
  box->SetLocalPosition(Vec2(0));
  float y = 0;
  if (const Ref<Node> target = GuideSubSystem::Instance().GetTarget(*_config, 0)) {
    const float targetY = PlaceOf(*target).y;
    const float distance = _mask->GetRadius() + tip->GetRect()->Height() * tip->LocalScale().y;
    y = targetY < 0 ? targetY + distance : targetY - distance;
    y = ClearOfWords(*box, *target, y, targetY < 0 ? 1 : -1, kTopMargin);
  }
  tip->SetLocalPosition(Vec2(0, y));
  SetText("UIGuideNPC/BgImage/Text",
          Localized(TutorialMask::ShowsTwoGames(*_config) ? "UI_guide_choose_game2" : _config->textGuide));
  UIRoot::Instance().FitUIPos(box->GetRect(), kTopMargin, 0, 0, 0);
}

// Where the tip stands clear of the words of the window that it explains and of its own arrows' swing, from `y` on
// further from its target, as long as it stays on the screen: the first visit's way into the care game said its words
// over the level button's, and the undo lesson's arrow came up over its foot. `y` itself when there is no such place.
float UIGuidePortraitController::ClearOfWords(Node& box, Node& target, float y, float away, float topMargin) {
  constexpr float kStep = 10;

  constexpr float kClearance = 4;

  const Ref<UIWindowBase> explained = target.GetInParent<UIWindowBase>();
  Node& space = OwnNode();
  Node* tip = box.ParentPointer();
  if (!tip || !box.RectOrNull() || !space.RectOrNull()) return y;
  std::vector<Rect> taken = explained ? LettersOf(explained->OwnNode(), space) : std::vector<Rect>();
  for (const Rect& swing : _swings) {
    if (swing.width > 0) {
      taken.push_back(
          {swing.x - kClearance, swing.y - kClearance, swing.width + 2 * kClearance, swing.height + 2 * kClearance});
    }
  }
  const Rect screen = space.GetRect()->LocalRect();
  for (float at = y;; at += away * kStep) {
    tip->SetLocalPosition(Vec2(0, at));
    const Rect area = BoxIn(space, box.GetRect()->WorldCorners());
    if (area.y < screen.y || area.YMax() > screen.YMax() - topMargin) return y;
    if (std::ranges::none_of(taken, [&](const Rect& words) { return words.Overlaps(area); })) return at;
  }
}

}  // namespace velmora
