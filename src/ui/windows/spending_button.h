#pragma once

#include "engine/scene/component.h"

namespace velmora {

// Marks a button that spends, buys or plays an ad. When it comes on screen by the game's own doing (a level's end, a
// popup of the way home, a button that springs in on a window), it answers only a touch that begins a while later:
// the player's finger may still be tapping at what lay there a moment before, and that tap must not pay or start a
// video. One that a click of the player's brings takes a touch at once.
class SpendingButton : public Component {
 public:
  static constexpr float kSeconds = 0.6f;

 protected:
  void OnEnable() override;
};

}  // namespace velmora
