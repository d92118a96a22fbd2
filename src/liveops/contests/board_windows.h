#pragma once

#include <string_view>

#include "liveops/contests/contest_window.h"
#include "liveops/contests/ranked_list.h"
#include "liveops/contests/reward_bubble.h"

namespace velmora {

// The player's own row over a board, and where it stands when pinned to the top or the bottom edge.
struct PinnedRowLook {
  std::string_view path;
  const RowLook& look;
  float topY = 0;
  float bottomY = 0;
  // Pinned to the top, its bubble would open over the list's first row.
  bool closesBubbleAtTop = false;
};

// A board while the contest runs: the list of places on "Root/Rank/e_Scroll View", the player's own row pinned over
// it while its place is out of view, and a close button. A tap anywhere closes an open bubble.
class ContestBoardWindow : public ContestWindow {
 protected:
  // From the window's PrivateAwake.
  void SetupBoard(const PinnedRowLook& pinned, std::string_view closeButton, std::string_view hideState);
  void PlacePinned(PinPlace place);
  void Update() override;
  // For the list's setup.
  Action<PinPlace> PlacePinnedAction() {
    return Guard(this, [this](PinPlace place) { PlacePinned(place); });
  }
  Action<> HideBubbleAction() {
    return Guard(this, [this] { _myBubble.Hide(); });
  }

  Ref<RankedList> _list;
  Ref<ContestRow> _myRow;

 private:
  const PinnedRowLook* _pinned = nullptr;
  BubbleKeeper _myBubble;
};

// The final board, shown in the reward time: its close button leaves, its claim button claims or confirms.
class ContestRewardsWindow : public ContestWindow {
 protected:
  // From the window's PrivateAwake. `claim` runs before the window disappears.
  void SetupRewards(Action<> claim);

  Ref<RankedList> _list;
};

}  // namespace velmora
