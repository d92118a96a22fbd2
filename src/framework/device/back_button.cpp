#include "framework/device/back_button.h"

#include "engine/input/input.h"
#include "engine/input/modal_cover.h"
#include "ui/windows/ui_manager.h"

namespace velmora::Framework {

// The window on top answers first, as its close button would; only a key that no window takes reaches the scene's
// own handlers, which pause a level or ask whether to leave the game.
void Device::Update() {
  if (!Input::KeyWentDown(Key::Escape) || ModalCover::AnyShows()) return;
  if (UIManager::HasInstance() && UIManager::Instance().Back()) return;
  _backButtonCallbacks.Invoke();
}

}  // namespace velmora::Framework
