#pragma once

#include "engine/scene/component.h"

namespace velmora {

class LocalizeTextMeshProUGUI;
class Slider;

// The start-up's progress bar, which the loading view hands on to the login window.
class LoadingBar {
 public:
  // Where the one stops and the other carries on, in per cent.
  static constexpr float kHandOver = 93;

  // The view's child "Slider", and its text "progressinfo".
  void Attach(Node& view);
  void Show(float percent);
  // How far a bar that is so far behind moves in one frame.
  static float StepFor(float behind);

 private:
  Ref<Slider> _slider;
  Ref<LocalizeTextMeshProUGUI> _text;
};

}  // namespace velmora
