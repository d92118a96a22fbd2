#pragma once

#include "engine/input/modal_cover.h"
#include "engine/scene/component.h"

namespace velmora {

// While enabled, a press that lands on its node or on any node below it is taken by nobody: it presses, clicks and
// drags nothing, and does not reach what lies beneath either. It marks a part of the screen that is not ready for a
// finger, such as a window that is still appearing.
class TouchHold : public Component {
 public:
  static bool Holds(const Node* node);

  // Whether it takes the presses now.
  bool Holding() const;
  // Enables it, and lets it lapse by itself after that many unscaled seconds, should nothing disable it before.
  void HoldFor(float seconds);

  // Holds only while a modal shade shows: what stands beside the game's windows, such as an ad's banner, lies below a
  // modal window for a finger, wherever it is drawn.
  bool whileModalShadeShows = false;

 private:
  float _until = -1;
};

// Marks what a modal window lays over all of the game behind it.
class ModalShade : public ShowingCount<ModalShade> {};

}  // namespace velmora
