#include "framework/device/back_button.h"

#include "engine/input/input.h"
#include "engine/input/modal_cover.h"

namespace velmora::Framework {

void Device::Update() {
  if (Input::KeyWentDown(Key::Escape) && !ModalCover::AnyShows()) _backButtonCallbacks.Invoke();
}

}  // namespace velmora::Framework
