#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "liveops/contests/contest_look.h"
#include "liveops/contests/reward_bubble.h"
#include "ui/lists/table_view_tm.h"

namespace velmora {

class Image;

// Where a contest's row keeps its parts. A path that is empty is not there; where the player's and the others' paths
// are the same, every row shows it.
struct RowLook {
  Contests::PlaceSprites sprites;
  // Shown on the player's row only, behind the player's name and place.
  std::string_view highlight;
  std::string_view myName, otherName;
  std::string_view myPlace, otherPlace;
  std::string_view medal = "e_1";
  // A button; its own image is the box.
  std::string_view box;
  std::string_view score;
  // The bubble's node, with its animator.
  std::string_view bubble;
  BubbleLook bubbleLook;
  // The row's own image, by whose row it is.
  std::string_view mineBackground, otherBackground;
};

// One place of a board.
struct RowData {
  int place = 0;
  std::string name;
  int64_t score = 0;
  bool isMe = false;
  // Nothing when the place has no reward row.
  std::optional<ResList> rewards;
};

// A row of a contest's board, in a list or pinned over it. Its box opens its bubble through OnShowRewardTip.
class ContestRow : public TableViewCell_TM {
 public:
  // Once, when the row is made.
  void Setup(const RowLook& look);
  void SetData(const RowData& data);
  // Drawn at that share of its size.
  void SetScale(float scale);

  const RowData& Data() const { return _data; }
  Ref<RewardBubble> Bubble() const { return _bubble; }
  // Given the row, when its box is tapped and its place pays.
  Action<Ref<ContestRow>> OnShowRewardTip;

 private:
  void Show(std::string_view path, bool shown);
  void Write(std::string_view path, std::string_view text);
  void OnClickBox();

  RowLook _look;
  RowData _data;
  Ref<RewardBubble> _bubble;
};

}  // namespace velmora
