#pragma once

#include "engine/core/ref.h"
#include "engine/tweens/tween.h"

namespace velmora {

class Node;

// The one tip bubble of a pass's list: it springs open, stays three seconds and hides; a tap while one shows only
// closes it. Its window owns it and hides it when the list moves.
class PassBubble {
 public:
  PassBubble() = default;
  PassBubble(const PassBubble&) = delete;
  PassBubble& operator=(const PassBubble&) = delete;
  ~PassBubble() { _tween.Kill(); }

  void Show(Ref<Node> target);
  void Hide();

 private:
  Ref<Node> _showing;
  Tween _tween;
};

}  // namespace velmora
