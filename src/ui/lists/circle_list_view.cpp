/*
 * Keeps one cell of a scrolling list under a fixed marker. Ending a drag, stepping or jumping to
 * an index all lead to Select, which reports the choice at once and sets a target offset;
 * AdjustScrollContent then eases the content there step by step. Positions are measured along the
 * scroll axis from the start of the content.
 */
#include "ui/lists/circle_list_view.h"

#include <algorithm>

#include "engine/timing/time.h"

namespace velmora {

void CircleListCell::UpdateScaleTrans(float distance, float extent, float markerExtent, float selectScale,
                                      float unselectScale) {
  if (_scaleTrans)
    _scaleTrans->SetLocalScale(
        Lerp(selectScale, unselectScale, InverseLerp(extent / 4, (extent + markerExtent) / 2, distance)));
}

void CircleListView::Awake() {
  OptimizeScrollView::Awake();
  // The first and last cells can reach the marker only if the content may move past its edges.
  Scroll().SetMovement(ScrollMovement::Unrestricted);
}

float CircleListView::MarkerPlace() const {
  const auto viewport = Scroll().Viewport();
  const Vec3 marker = viewport->OwnNode().InverseTransformPoint(_centerSelectTransform->OwnNode().Position());
  const Rect view = viewport->LocalRect();
  // Vertical lists measure down from the top while y grows upwards: with y -300, height 600 and
  // the marker at 50, the result is 250.
  return Axis() == 0 ? marker.x - view.x : view.y + view.height - marker.y;
}

// Of two that are equally near, the later.
Ref<ScrollCell> CircleListView::NearestCell() const {
  const float marker = Scrolled() + MarkerPlace();
  const auto distance = [&](const Ref<ScrollCell>& cell) { return std::abs(CentreOf(*cell) - marker); };
  // min_element keeps the first of equals, so walking backwards yields the later cell.
  return Cells().empty() ? nullptr : *std::ranges::min_element(Cells().rbegin(), Cells().rend(), {}, distance);
}

void CircleListView::Select(const Ref<ScrollCell>& cell) {
  if (!cell) return;
  _selected = cell;
  _targetScrolled = CentreOf(*cell) - MarkerPlace();
  _isAdjusting = true;
  _selectDelegate(cell->Idx, cell->GetNode());
}

void CircleListView::OnEndDrag(const PointerEvent&) {
  _speed = -Signed(_moveToCenterSpeed);
  Select(NearestCell());
}

void CircleListView::StepSelection(int step) {
  const auto current = std::ranges::find(Cells(), _selected ? _selected : NearestCell());
  const auto place = current - Cells().begin() + step;
  // Does nothing when the selected cell is no longer among Cells() or the step would leave them.
  if (current != Cells().end() && place >= 0 && place < std::ssize(Cells())) Select(Cells()[place]);
}

void CircleListView::ScrollToIndex(int itemIndex) {
  if (itemIndex >= 0 && itemIndex < GetDataSource()->NumberOfCellsInTableView()) {
    // With extents of 100 and a spacing of 10, index 2 has its centre at 50 + 2 * 110 = 270.
    float centre = ExtentOf(itemIndex) / 2;
    for (int index = 0; index < itemIndex; ++index) centre += ExtentOf(index) + _spacing;
    SetScrolled(centre - MarkerPlace());
    // Brings the cells up to date with the jump before NearestCell searches them.
    UpdateFrontAndBackNode();
  }
  Select(NearestCell());
}

void CircleListView::AdjustScrollContent() {
  constexpr float kArrived = 0.001f;
  Scroll().StopMovement();
  // Unscaled time keeps the easing going while game time is slowed or stopped.
  SetScrolled(SmoothDamp(Scrolled(), _targetScrolled, _speed, Scroll().Elasticity(), Time::UnscaledDeltaTime()));
  _isAdjusting = std::abs(Scrolled() - _targetScrolled) >= kArrived;
  UpdateItemScale();
}

void CircleListView::UpdateItemScale() {
  if (!_enableScale) return;
  const float marker = Scrolled() + MarkerPlace(), markerExtent = _centerSelectTransform->Size()[Axis()];
  for (const Ref<ScrollCell>& cell : Cells()) {
    cell->UpdateScaleTrans(std::abs(CentreOf(*cell) - marker), ExtentOf(*cell), markerExtent, _selectItemScale,
                           _unselectItemScale);
  }
}

}  // namespace velmora
