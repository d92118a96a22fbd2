#pragma once

#include <string_view>
#include <vector>

#include "economy/wallet/res_data.h"
#include "engine/scene/component.h"

namespace velmora {

class Animator;

// Where a bubble's icons go, below the bubble's node.
struct BubbleLook {
  // Hidden; each icon is a copy of it, with an image and a text.
  std::string_view iconTemplate;
  // One row takes every reward. Two take up to four in the first, and five or six as two and three or three and
  // three; further rewards are not shown.
  std::vector<std::string_view> rows;
  std::string_view iconImage = "e_Icon";
  std::string_view iconText = "e_Text";
};

// The bubble of rewards above a row's box. It opens with its animator's "ArcheryOtherItem_open" and hides by itself
// 2.5 s after that has played.
class RewardBubble : public Component {
 public:
  static constexpr std::string_view kOpenState = "ArcheryOtherItem_open";
  static constexpr float kShownSeconds = 2.5f;

  // Once, when its row is made. Leaves the bubble hidden.
  void Setup(const BubbleLook& look);
  // The icons stay in their rows and are used again by the next, longer list.
  void Fill(const ResList& rewards);
  void Open();
  void Hide();
  bool IsShowing() const { return _showing; }

 private:
  void Place(Node& row, int position, const ResData& reward);

  BubbleLook _look;
  Ref<Node> _template;
  std::vector<Ref<Node>> _rows;
  RoutineHandle _hiding;
  bool _showing = false;
};

// Keeps at most one bubble of a window open.
class BubbleKeeper {
 public:
  void Open(Ref<RewardBubble> bubble);
  void Hide();

 private:
  Ref<RewardBubble> _shown;
};

}  // namespace velmora
