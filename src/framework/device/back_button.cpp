#include "framework/device/back_button.h"

#include "engine/input/input.h"

namespace velmora::Framework {

void Device::Update() {
  if (Input::KeyWentDown(Key::Escape)) _backButtonCallbacks.Invoke();
}

}  // namespace velmora::Framework
