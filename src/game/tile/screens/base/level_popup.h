#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

// A window over a tile level. It is left once: whichever way out is taken first is the one that counts.
class LevelPopup : public UIWindowController {
 public:
  bool IsClosing() const { return _closing; }

 protected:
  // Plays the state with touches blocked, runs `followUp`, and then destroys the window.
  void Close(Action<> followUp = {}, std::string state = UIAnimationConst::DisAppear);
  void PlayThen(std::string state, Action<> then);
  // From now on the window closes, with nothing to follow, when the level's popups are dismissed.
  void CloseWithOtherPopups();

 private:
  bool _closing = false;
};

}  // namespace velmora
