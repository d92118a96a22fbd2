#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/canvas/arrange/layout_group.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/tweens/tween.h"
#include "ui/lists/page_glide.h"

namespace velmora {

// The base of a table's rows.
class TableViewCell_TM : public Component {
 public:
  virtual void OnCreated() {}
  // On the flying copy of a row that moves to another index, and then on the row that it has become.
  virtual void OnUpdate(int startIndex, int targetIndex, float duration) {}
  virtual void ShowComplete() {}
};

// A long list beside a ScrollView, with cells only for the rows in view and one more at each end. It never sees the
// data: its owner answers for it, and makes the cells, which the table pools by identifier.
class TableView_TM : public Component, public DragHandler {
 public:
  using Cell = Ref<TableViewCell_TM>;
  static constexpr std::string_view DEFAULT_IDENTIFIER = "default.identifier";

  // Start: one view before the first row. ScrollTo: centred on a row. JumpTo: at a content position. Keep: unmoved.
  enum class ReloadType { Start, ScrollTo, JumpTo, Keep };

  struct Delegates {
    Callback<int()> numberOfCells;
    // Along the axis that scrolls.
    Callback<float(int index)> sizeOfIndex;
    // What DequeueReusabelCell gives, or else a new cell.
    Callback<Cell(int index)> transformOfIndex;
    Action<Cell, int> onInitCell;
    Callback<std::string(int index)> identifierOfIndex;
    Action<Cell, int> onCellMove;
    Action<> onStopMove;
    // Centres a vertical list that is shorter than its view.
    bool centralized = false;
    // Calls onCellMove after a reload too.
    bool isReloadMove = true;
  };

  FIELDS(TableView_TM, PageScroll, ArcCell, ArcRadiusScale, AppendWidthAdEnd, Offset);

  void Init(Delegates delegates) { _owner = std::move(delegates); }
  bool IsInitialised() const { return static_cast<bool>(_owner.numberOfCells); }
  // Asks for the count afresh. With `clearCell` the cells made so far are forgotten and left to the owner.
  void ReloadData(ReloadType type, int startIndex = 0, bool clearCell = false, float targetPos = 0);

  Cell DequeueReusabelCell(int index);
  bool IsIdentifierExist(const std::string& identifier) const { return _pools.contains(identifier); }
  Cell GetCell(int index) const;
  std::vector<Cell> GetVisibleCells() const;
  // In the content, from its top left corner; y is the row's top edge.
  Rect GetCellRect(int index) const { return _rects.at(index); }
  int MinVisibleIndex() const { return _minVisibleIndex; }
  int MaxVisibleIndex() const { return _maxVisibleIndex; }

  ScrollView& Scroll() const { return *OwnNode().Require<ScrollView>(); }
  // Of the wheel. The table's own animations switch it off while they run.
  bool ScrollEnable() const { return Scroll().WheelStep() != 0; }
  void SetScrollEnable(bool enable) { Scroll().SetWheelStep(enable ? _wheelStep : 0); }
  float ViewportWidth() const;
  float ViewportHeight() const;

  void ScrollToTargetIndex(int targetIndex, Ease ease, float duration, Action<> onScrollFinish = {});
  // The same for a list whose first row is its heading, which it never leaves cut at the leading edge: where centring
  // the row would, the list stops at its start if the row then stands whole there, and else just past the heading.
  void ScrollToTargetIndexClearOfHeading(int targetIndex, Ease ease, float duration, Action<> onScrollFinish = {});
  // With `useSpeed`, the duration is a speed in units a second.
  void ScrollToTargetContentPos(float position, Ease ease, float duration, bool useSpeed, Action<> onScrollFinish = {});

  // Flies a row that is shown to another index and then reloads, by when the owner has reordered its data.
  void MoveCellToTargetIndex(int moveIndex, int targetIndex, Action<> onMoveFinish = {});
  // Pins a copy of one row to the top or the bottom edge while the row itself is out of view.
  void SetFloatingTransformAndIndex(Callback<Cell()> floatingCell, Callback<int()> floatingIndex);
  // The first row in view and how much of it is, then the same for the last.
  void SetCellFadingDelegate(Action<int, float, int, float> onFading) { _onCellsFading = std::move(onFading); }
  void SetOnPageChangedDelegate(Action<int> onPageChanged) { _onPageChanged = std::move(onPageChanged); }

  void OnBeginDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;

  // A horizontal table that snaps to whole cells.
  bool PageScroll = false;
  // A horizontal table whose cells lie on an arc, with a radius of so many table widths.
  bool ArcCell = false;
  float ArcRadiusScale = 1;
  float AppendWidthAdEnd = 0;
  Padding Offset;

 private:
  struct ShownCell {
    Cell cell;
    std::string identifier;
  };

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  int Count() const { return static_cast<int>(_rects.size()); }
  int Axis() const { return Scroll().Vertical() ? 1 : 0; }
  // Distances along the table, from its start.
  float StartOf(int index) const { return Axis() == 1 ? -_rects[index].y : _rects[index].x; }
  float LengthOf(int index) const { return Axis() == 1 ? _rects[index].height : _rects[index].width; }
  int IndexAt(float distance) const;
  // Turns such a distance into the content's position, and back.
  float Signed(float value) const { return Axis() == 1 ? value : -value; }
  float Scrolled() const;
  void SetScrolled(float distance);
  float HeldWithinEnds(float distance) const;
  float DistanceCentring(int index) const;
  float DistanceCentringClearOfHeading(int index) const;
  Vec2 RestingPlaceOf(int index) const;
  std::string IdentifierOf(int index) const;

  void LayOut(int count);
  void OnScrolled();
  void ShowRange();
  void Show(int index);
  void Hide(int index);
  void Place(Node& cell, int index) const;
  void TellMoves();
  Tween TweenScroll(float distance, float duration);
  void AutoScroll(float distance, Ease ease, float duration, bool useSpeed, Action<> onFinish);
  void SetAutoMoving(bool moving);

  void UpdateEdges();
  void ShowFloating(Cell& copy, bool wanted, bool atTop);
  void BendIntoArc();
  void GotoPage(int page);

  Delegates _owner;
  std::vector<Rect> _rects;
  std::map<int, ShownCell> _shown;
  std::map<std::string, std::vector<Cell>> _pools;
  int _minVisibleIndex = 0;
  int _maxVisibleIndex = -1;
  float _wheelStep = 0;
  bool _autoMoving = false;

  Vec2 _lastContentPos{0};
  float _sinceStopCheck = 0;
  bool _moving = false;

  Action<int, float, int, float> _onCellsFading;
  Callback<Cell()> _floatingCell;
  Callback<int()> _floatingIndex;
  Cell _minFloatingCell;
  Cell _maxFloatingCell;

  Action<int> _onPageChanged;
  int _currentPageIndex = -1;
  float _startDragHorizontal = 0;
  PageGlide _pageGlide;
};

}  // namespace velmora
