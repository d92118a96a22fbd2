#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/canvas/controls/scroll_view.h"
#include "engine/scene/rect_transform.h"

namespace velmora {

class OptimizeScrollView;

// A cell of an OptimizeScrollView. Its pivot is its left edge, or in a vertical list its top edge.
class ScrollCell : public Component {
 public:
  // `distance` is from its centre to that of a carousel's marker.
  virtual void UpdateScaleTrans(float distance, float extent, float markerExtent, float selectScale,
                                float unselectScale) {}

  int Idx = 0;
  Ref<Node> childObject;
};

// Tells an OptimizeScrollView what to show. A screen derives from it.
class ScrollDataSource {
 public:
  virtual ~ScrollDataSource() = default;

  virtual int NumberOfCellsInTableView() const { return 0; }
  virtual Vec2 CellSizeForIndex(const OptimizeScrollView& view, int index) const { return Vec2(0); }
  virtual Ref<ScrollCell> CreateCell() { return Node::Create("ScrollCell")->Add<ScrollCell>(); }
  virtual void UpdateItemAtIndex(ScrollCell& cell, int index) { cell.Idx = index; }
  // The index one cell further along the view (+1) or back (-1); the same one at an end that does not wrap round.
  virtual int FetchIndex(const OptimizeScrollView& view, int index, int step) const;

  bool IsNeedCircle = true;
};

// A list of cells of any size, beside a ScrollView, that keeps only those in view and may have no ends.
class OptimizeScrollView : public Component {
 public:
  FIELDS(OptimizeScrollView, _spacing);

  void SetDataSource(std::shared_ptr<ScrollDataSource> source) { _dataSource = std::move(source); }
  const std::shared_ptr<ScrollDataSource>& GetDataSource() const { return _dataSource; }
  void ReloadData(bool resetPos);
  // From the start of the view to its end.
  const std::deque<Ref<ScrollCell>>& Cells() const { return _cells; }

 protected:
  void Awake() override;
  void LateUpdate() override;
  virtual int FirstIndex() const { return 0; }
  // Runs each frame while _isAdjusting is set.
  virtual void AdjustScrollContent() {}
  // After a cell was placed, or with the new end cell after one was dropped.
  virtual void ProcessNode(ScrollCell& cell, bool isOnlyCurrent) {}

  ScrollView& Scroll() const { return *OwnNode().Require<ScrollView>(); }
  int Axis() const { return Scroll().Horizontal() ? 0 : 1; }
  // Distances along the list, from the content's start.
  float StartOf(const ScrollCell& cell) const { return Signed(cell.GetRect()->AnchoredPosition()[Axis()]); }
  float ExtentOf(const ScrollCell& cell) const { return cell.GetRect()->Size()[Axis()]; }
  float ExtentOf(int index) const { return _dataSource->CellSizeForIndex(*this, index)[Axis()]; }
  float Scrolled() const { return -Signed(Scroll().Content()->AnchoredPosition()[Axis()]); }
  void SetScrolled(float distance);
  float Signed(float value) const { return Axis() == 0 ? value : -value; }
  // Brings the cells up to the scroll position, however far it has moved.
  void UpdateFrontAndBackNode();

  int _spacing = 0;
  bool _isAdjusting = false;

 private:
  void PinToStart(RectTransform& rect) const;
  float ViewExtent() const { return Scroll().Viewport()->Size()[Axis()]; }
  bool Extend(int step);
  void DropCellsOutOfView();
  void Retire(const Ref<ScrollCell>& cell);
  Ref<ScrollCell> Place(int index, float start);

  std::shared_ptr<ScrollDataSource> _dataSource = std::make_shared<ScrollDataSource>();
  std::deque<Ref<ScrollCell>> _cells;
  std::vector<Ref<ScrollCell>> _spares;
};

// One whose indexes may also count down along the list. It takes a ListViewDataSource.
class ListView : public OptimizeScrollView {
 public:
  NAMED_MEMBER_ENUM(VerticalFillOrder, TOP_DOWN, BOTTOM_UP);
  DERIVED_FIELDS(ListView, OptimizeScrollView, _verticalFill);

  VerticalFillOrder VerticalFill() const { return _verticalFill; }
  // A change returns the list to its start.
  void SetVerticalFill(VerticalFillOrder order);

 private:
  int FirstIndex() const override;

  VerticalFillOrder _verticalFill = VerticalFillOrder::TOP_DOWN;
};

class ListViewDataSource : public ScrollDataSource {
 public:
  static bool IsUpDown(const OptimizeScrollView& view);
  int FetchIndex(const OptimizeScrollView& view, int index, int step) const override;
};

}  // namespace velmora
