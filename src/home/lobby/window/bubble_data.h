#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "home/lobby/lobby_kinds.h"

namespace velmora {

// The hint on the button that leads to a view: news in the album, or a room that can be unlocked.
class BubbleData {
 public:
  enum class ShowType { none, normal, unlock };

  BubbleData(const Node& parent, std::string_view path, UIType type);

  void ShowHideBubble(bool isShow, ShowType type = ShowType::none);
  // Its own view decides, whichever is shown.
  void UpdateBubble(UIType shownView);
  void HideBubble() { ShowHideBubble(false); }

 private:
  void UpdateRoomHint();

  UIType _uiType;
  Ref<Node> _bubbleObj;
};

}  // namespace velmora
