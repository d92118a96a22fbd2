/*
 * Holds buttons back after a click and lets them go from Update once enough real time has passed,
 * through the resting state in the component and through interactability in the manager.
 */
#include "framework/screens/shield_button.h"

#include "engine/canvas/button.h"
#include "engine/timing/time.h"

namespace velmora {

void ShieldButtonOnClick::Start() {
  _button = Get<Button>();
  if (_button) _button->onClick += Bind(this, &ShieldButtonOnClick::OnButtonClick);
}

void ShieldButtonOnClick::Update() {
  if (!_clickTime || Time::RealtimeSinceStartup() - *_clickTime < ShieldButTime) return;
  _clickTime.reset();
  if (_button) _button->SetResting(false);
}

void ShieldButtonOnClick::OnButtonClick() {
  _clickTime = Time::RealtimeSinceStartup();
  _button->SetResting(true);
}

void ShieldButtonManager::Update() {
  constexpr float kShieldingTime = 1;

  // The predicate also does the work: it re-enables a button as its entry expires. An entry whose
  // button is gone is just dropped.
  std::erase_if(butParams, [](const auto& entry) {
    const auto& [button, clickTime] = entry;
    const bool over = Time::RealtimeSinceStartup() - clickTime >= kShieldingTime;
    if (over && button) button->SetInteractable(true);
    return over;
  });
}

}  // namespace velmora
