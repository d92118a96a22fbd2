#include "app/guide/ui_guide_portrait_controller.h"

#include <utility>

#include "app/guide/guide_sub_system.h"
#include "app/guide/tutorial_mask.h"
#include "configs/rows/global_rows.h"
#include "engine/canvas/canvas.h"
#include "engine/scene/rect_transform.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

int EntryOr0(const std::vector<int>& entries, size_t index) { return index < entries.size() ? entries[index] : 0; }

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
  }
}

// The tip goes above a target in the lower half of the screen, and below one in the upper half.
void UIGuidePortraitController::PlaceTip() {
  constexpr float kTopMargin = 60;

  const Ref<Node> tip = Child("UIGuideNPC");
  tip->SetActive(!_config->textGuide.empty());
  if (!tip->ActiveSelf()) return;

  float y = 0;
  if (const Ref<Node> target = GuideSubSystem::Instance().GetTarget(*_config, 0)) {
    const float targetY = PlaceOf(*target).y;
    const float distance = _mask->GetRadius() + tip->GetRect()->Height() * tip->LocalScale().y;
    y = targetY < 0 ? targetY + distance : targetY - distance;
  }
  tip->SetLocalPosition(Vec2(0, y));
  SetText("UIGuideNPC/BgImage/Text",
          Localized(TutorialMask::ShowsTwoGames(*_config) ? "UI_guide_choose_game2" : _config->textGuide));

  const Ref<Node> box = tip->Child("BgImage");
  box->SetLocalPosition(Vec2(0));
  UIRoot::Instance().FitUIPos(box->GetRect(), kTopMargin, 0, 0, 0);
}

}  // namespace velmora
