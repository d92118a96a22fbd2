#include "services/device/back_button.h"

#include <limits>

#include "engine/input/input.h"
#include "engine/input/modal_cover.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora::Framework {

// The window on top answers first, as its close button would; only a key that no window takes reaches the scene's
// own handlers, which pause a level or ask whether to leave the game.
namespace {

// The game's windows and the triple-match mode's share the screen's layers: the manager whose window stands higher is
// asked first.
bool OfferToTheWindows() {
  UIManager* windows = UIManager::HasInstance() ? &UIManager::Instance() : nullptr;
  UIManagerForRcOnly* modeWindows = UIManagerForRcOnly::HasInstance() ? &UIManagerForRcOnly::Instance() : nullptr;
  const int below = windows ? windows->TopShownOrder() : std::numeric_limits<int>::min();
  const bool modeFirst = modeWindows && modeWindows->BackKeyOrder() > below;
  if (modeFirst && modeWindows->Back()) return true;
  if (windows && windows->Back()) return true;
  return !modeFirst && modeWindows && modeWindows->Back();
}

}  // namespace

void Device::Update() {
  if (!Input::KeyWentDown(Key::Escape) || ModalCover::AnyShows()) return;
  // While the game takes no tap, as while rewards fly to their bars with their window stepped aside, the key is no
  // one's: it would ask to leave the game behind that window's back, which then comes back under the question.
  if (UIRoot::HasInstance() && !UIRoot::Instance().EnableEventSystem()) return;
  if (OfferToTheWindows()) return;
  _backButtonCallbacks.Invoke();
}

}  // namespace velmora::Framework
