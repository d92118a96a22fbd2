/*
 * Gives interface nodes small behaviours: guarded clicks, tap events, a notch adjustment and the
 * reset of a loading bar. A guard's Add stores the action, and its Awake swaps the button's
 * listeners for OnClick, which filters clicks before it runs that action.
 */
#include "ui/tools/small_parts.h"

#include "engine/canvas/controls/slider.h"
#include "engine/data/format.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/timing/clock.h"
#include "framework/utils/common_utils.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"

namespace velmora {

void UIInterface::ShowMsgBox(UIPopupMsgBoxController::PopupInfo info) {
  CallNextFrame([info = std::move(info)] { UIPopupMsgBoxController::Popup(info); });
}

Ref<ButtonUtils> ButtonUtils::Add(Node* node, Action<> action) {
  if (!node) return nullptr;
  // A second Add on the same node reuses its guard, so the new action replaces the old one.
  const auto guard = node->GetOrAdd<ButtonUtils>();
  guard->_onClick = std::move(action);
  return guard;
}

Ref<ButtonUtils> ButtonUtils::Add(Button* button, Action<> action) {
  return Add(button ? &button->OwnNode() : nullptr, std::move(action));
}

void ButtonUtils::Awake() {
  const auto button = Get<Button>();
  if (!button) return;
  button->onClick.Clear();
  button->onClick += Bind(this, &ButtonUtils::OnClick);
}

void ButtonUtils::OnClick() {
  // Minus infinity lets the first click through. With the limit at 0.5, after a click accepted at
  // 10.0 s one at 10.3 is dropped without restarting the wait, and one at 10.5 passes.
  static double lastAccepted = -kInfinity;
  if (Input::TouchCount() > 1 || Clock::RealSeconds() - lastAccepted < LimitTouchTime) return;
  lastAccepted = Clock::RealSeconds();
  _onClick();
}

void NoDrawingRayCast::OnPointerClick(const PointerEvent&) {
  OnPointerClickEvent();
  if (isClearOnClicked) OnPointerClickEvent.Clear();
}

void NotchAjust::Awake() { CommonUtils::NotchAdapte(_rect ? _rect : GetRect()); }

void SliderZero::OnDisable() {
  if (Engine::Instance().IsQuitting()) return;
  if (const auto slider = Find<Slider>("Slider")) slider->SetValue(0);
  if (const auto text = Find<LocalizeTextMeshProUGUI>("Slider/progressinfo"))
    text->SetText(Localized("&key.UI_loading_progress_text", FormatPercent(0, 1)));
}

}  // namespace velmora
