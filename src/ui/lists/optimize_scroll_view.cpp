/*
 * Keeps a short run of placed cells around the scroll position, so a long list needs only a few
 * nodes. Each frame the run grows at either end until it covers the view, each new cell being
 * positioned from its neighbour, while cells out of view go to a spare pool that Place draws on
 * first. The order of cells comes from the data source's FetchIndex alone, so a list that wraps
 * can run on past both ends of its content.
 */
#include "ui/lists/optimize_scroll_view.h"

#include <algorithm>

namespace velmora {

int ScrollDataSource::FetchIndex(const OptimizeScrollView&, int index, int step) const {
  const int count = NumberOfCellsInTableView();
  if (count < 1) return index;
  // Adding count keeps the dividend from going negative: of 5 cells, a step back from 0 gives (0 -
  // 1 + 5) % 5 = 4. The clamp instead returns the same index at an end, which Extend takes to mean
  // that there is no further cell.
  return IsNeedCircle ? (index + step + count) % count : std::clamp(index + step, 0, count - 1);
}

void OptimizeScrollView::Awake() {
  ScrollView& scroll = Scroll();
  if (scroll.Horizontal() == scroll.Vertical()) {
    scroll.SetHorizontal(true);
    scroll.SetVertical(false);
  }
  PinToStart(*scroll.Content());
}

void OptimizeScrollView::PinToStart(RectTransform& rect) const {
  const Vec2 start = Axis() == 0 ? Vec2(0, 0.5f) : Vec2(0.5f, 1);
  rect.SetAnchors(start, start);
  rect.SetPivot(start);
}

void OptimizeScrollView::SetScrolled(float distance) {
  Vec2 position = Scroll().Content()->AnchoredPosition();
  position[Axis()] = -Signed(distance);
  Scroll().Content()->SetAnchoredPosition(position);
}

void OptimizeScrollView::ReloadData(bool resetPos) {
  if (resetPos) SetScrolled(0);
  const int count = _dataSource->NumberOfCellsInTableView();
  Vec2 size = Scroll().Viewport()->Size();
  // Starts one gap short, as n cells have n - 1 gaps: three of 100 with a spacing of 10 give 320.
  size[Axis()] = -_spacing;
  for (int index = 0; index < count; ++index) size[Axis()] += ExtentOf(index) + _spacing;
  Scroll().Content()->SetSizeDelta(size);

  for (const Ref<ScrollCell>& cell : std::exchange(_cells, {})) Retire(cell);
  // This cell goes to distance 0 even when the list stays scrolled; the update below then walks
  // from it to the scroll position, reusing the cells it passes.
  if (count > 0) _cells.push_back(Place(FirstIndex(), 0));
  UpdateFrontAndBackNode();
}

void OptimizeScrollView::LateUpdate() {
  if (_isAdjusting) AdjustScrollContent();
  UpdateFrontAndBackNode();
}

void OptimizeScrollView::UpdateFrontAndBackNode() {
  if (_cells.empty()) return;
  while (StartOf(*_cells.back()) + ExtentOf(*_cells.back()) - Scrolled() < ViewExtent() && Extend(+1))
    DropCellsOutOfView();
  while (StartOf(*_cells.front()) > Scrolled() && Extend(-1)) DropCellsOutOfView();
  DropCellsOutOfView();
}

bool OptimizeScrollView::Extend(int step) {
  const ScrollCell& end = *(step > 0 ? _cells.back() : _cells.front());
  const int index = _dataSource->FetchIndex(*this, end.Idx, step);
  // Cells that take no room would never fill the view.
  if (index == end.Idx || ExtentOf(index) + _spacing <= 0) return false;

  // From an end cell at 200 with extent 100 and spacing 10, a step forward places at 310; a step
  // back to a cell of 80 places at 110.
  const Ref<ScrollCell> cell =
      Place(index, StartOf(end) + step * (_spacing + (step > 0 ? ExtentOf(end) : ExtentOf(index))));
  step > 0 ? _cells.push_back(cell) : _cells.push_front(cell);
  ProcessNode(*cell, false);
  return true;
}

void OptimizeScrollView::DropCellsOutOfView() {
  // One cell stays wherever it is, since Extend needs a neighbour to measure from. The extra gap
  // in both tests keeps a cell that Extend has just added from being dropped at once.
  while (_cells.size() > 1 && StartOf(*_cells.front()) + ExtentOf(*_cells.front()) + _spacing < Scrolled()) {
    Retire(_cells.front());
    _cells.pop_front();
    ProcessNode(*_cells.front(), true);
  }
  while (_cells.size() > 1 && StartOf(*_cells.back()) - _spacing > Scrolled() + ViewExtent()) {
    Retire(_cells.back());
    _cells.pop_back();
    ProcessNode(*_cells.back(), true);
  }
}

void OptimizeScrollView::Retire(const Ref<ScrollCell>& cell) {
  cell->SetActive(false);
  _spares.push_back(cell);
}

Ref<ScrollCell> OptimizeScrollView::Place(int index, float start) {
  if (_spares.empty()) {
    const Ref<ScrollCell> created = _spares.emplace_back(_dataSource->CreateCell());
    created->OwnNode().SetParent(Scroll().Content()->GetNode(), false);
    PinToStart(*created->GetRect());
  }
  const Ref<ScrollCell> cell = _spares.back();
  _spares.pop_back();
  cell->SetActive(true);
  cell->Idx = index;

  Vec2 position(0);
  position[Axis()] = Signed(start);
  cell->GetRect()->SetSizeDelta(_dataSource->CellSizeForIndex(*this, index));
  cell->GetRect()->SetAnchoredPosition(position);
  // One that a long jump only passes is not worth filling.
  const float extent = ExtentOf(*cell), inView = start - Scrolled();
  // Both limits lie half a cell beyond those of DropCellsOutOfView. With extent 100, spacing 10
  // and a view of 500, a start from -160 to 560 is filled.
  if (inView > -(1.5f * extent + _spacing) && inView < 0.5f * extent + ViewExtent() + _spacing) {
    _dataSource->UpdateItemAtIndex(*cell, index);
  }
  return cell;
}

void ListView::SetVerticalFill(VerticalFillOrder order) {
  if (std::exchange(_verticalFill, order) != order) ReloadData(true);
}

int ListView::FirstIndex() const {
  return _verticalFill == VerticalFillOrder::TOP_DOWN ? 0 : GetDataSource()->NumberOfCellsInTableView() - 1;
}

bool ListViewDataSource::IsUpDown(const OptimizeScrollView& view) {
  const auto* list = dynamic_cast<const ListView*>(&view);
  return list && list->VerticalFill() == ListView::VerticalFillOrder::TOP_DOWN;
}

int ListViewDataSource::FetchIndex(const OptimizeScrollView& view, int index, int step) const {
  return ScrollDataSource::FetchIndex(view, index, IsUpDown(view) ? step : -step);
}

}  // namespace velmora
