/*
 * Shows a percentage on a slider and its caption, and works out how far a caller should move the
 * shown value each frame.
 */
#include "app/loading/loading_bar.h"

#include <fmt/format.h>

#include "engine/canvas/controls/slider.h"
#include "engine/data/format.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"

namespace velmora {

void LoadingBar::Attach(Node& view) {
  _slider = view.Child<Slider>("Slider");
  _text = view.Child<LocalizeTextMeshProUGUI>("Slider/progressinfo");
}

void LoadingBar::Show(float percent) {
  _slider->SetValue(percent / 100);
  _text->SetText(fmt::format("{} {}", Localized("UI_loading_loading"), FormatPercent(percent, 1)));
}

float LoadingBar::StepFor(float behind) {
  constexpr float kShare = 0.1f, kNear = 0.5f, kLeastStep = 0.1f, kLeastStepWhenNear = 0.02f;
  // Something 40 behind moves 4, and 0.01 behind moves 0.02: the floors let it arrive, at times
  // slightly past.
  return std::max(behind * kShare, behind < kNear ? kLeastStepWhenNear : kLeastStep);
}

}  // namespace velmora
