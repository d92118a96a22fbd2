#pragma once

#include <memory>
#include <string>

#include "liveops/contests/contest_row.h"

namespace velmora {

class Layout;

// Where the copy of the player's row stands over a board: at the top edge once the list has scrolled to `topFrom`, at
// the bottom edge while it has not yet reached `bottomBelow`, and nowhere while the player's row itself is in view.
// Both are offsets of the list, which grow as it scrolls towards the last place.
struct PinBounds {
  float topFrom = 0;
  float bottomBelow = 0;
};
enum class PinPlace { Top, Hidden, Bottom };
PinPlace PlaceOfPinnedRow(float offset, PinBounds bounds);

// A board of places on the scroll view that it is added to, with rows only for the places in view. A row's box opens
// its bubble, and any tap or movement of the list closes it.
class RankedList : public Component {
 public:
  struct Setup {
    std::shared_ptr<Layout> rowLayout;
    std::string identifier;
    float rowHeight = 0;
    RowLook look;
    float rowScale = 1;
    Callback<int()> count;
    Callback<RowData(int index)> row;
    // For the pinned row: where the player's row leaves the view, given the view's height. Without it there is none.
    Callback<PinBounds(float viewHeight)> pin;
    Action<PinPlace> placePinned;
    // Also closes the pinned row's bubble.
    Action<> hideBubbles;
  };

  // Fills the list, centred as far as it goes on that place's index.
  void Show(Setup setup, int centredIndex = 0);
  float Offset() const;
  float ViewHeight() const;
  void HideBubble();
  // Places the pinned row for the list's offset now.
  void PlacePinned();

 private:
  static constexpr float kMoveThreshold = 0.5f;

  void Update() override;
  TableView_TM::Cell MakeCell(int index);
  void OnCellMove();

  Setup _setup;
  Ref<TableView_TM> _table;
  BubbleKeeper _bubbles;
  float _lastOffset = 0;
};

}  // namespace velmora
