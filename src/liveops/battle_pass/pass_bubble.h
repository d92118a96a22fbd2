#pragma once

#include "engine/core/ref.h"
#include "engine/tweens/tween.h"

namespace velmora {

class Node;

// The one tip bubble of a pass's list: it springs open, stays three seconds and hides; a tap while one shows only
// closes it. Its window owns it and tells it where the list has scrolled to.
class PassBubble {
 public:
  PassBubble() = default;
  PassBubble(const PassBubble&) = delete;
  PassBubble& operator=(const PassBubble&) = delete;
  ~PassBubble() { _tween.Kill(); }

  void Show(Ref<Node> target);
  void Hide();
  // Hides the bubble once the list has moved half a unit or more since the last move that counted.
  void ListMoved(float position);

 private:
  static constexpr float kMoveThreshold = 0.5f;

  Ref<Node> _showing;
  float _listPosition = 0;
  Tween _tween;
};

}  // namespace velmora
