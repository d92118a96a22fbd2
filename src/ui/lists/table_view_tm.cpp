/*
 * Runs a table that has live cells only for the indexes in view, with one more on either side.
 * ReloadData asks the owner for the count and sizes, lays out a rect for each index and sets the
 * scroll position; ShowRange then hides and shows cells to match, as it does again on each scroll.
 * Hidden cells wait in pools kept by identifier, from which the owner can take them when asked for
 * a cell. Scrolls to a target first work out a distance from those rects, then move the content by
 * a tween while the user's scrolling is locked.
 */
#include "ui/lists/table_view_tm.h"

#include <algorithm>
#include <ranges>

#include "engine/canvas/arrange/content_size_fitter.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"

namespace velmora {

void TableView_TM::Awake() {
  const auto content = Scroll().Content();
  content->SetAnchors({0, 1}, {1, 1});
  // LayOut and Place set the content's size and the cells' positions themselves, so layout
  // components on the content would compete with them.
  if (const auto fitter = content->Get<ContentSizeFitter>()) fitter->SetEnabled(false);
  if (const auto column = content->Get<ColumnLayout>()) column->SetEnabled(false);
  _lastContentPos = content->AnchoredPosition();
  _wheelStep = Scroll().WheelStep();
  Scroll().onValueChanged += Bind(this, &TableView_TM::OnScrolled);
}

void TableView_TM::FixedUpdate() {
  constexpr float kStopCheckSeconds = 0.2f, kLeastMove = 1e-5f;
  _sinceStopCheck += Time::FixedDeltaTime();
  if (_sinceStopCheck <= kStopCheckSeconds) return;
  _sinceStopCheck = 0;

  const Vec2 position = Scroll().Content()->AnchoredPosition();
  const bool moved = glm::distance(position, std::exchange(_lastContentPos, position)) >= kLeastMove;
  // Fires once, at the first still check after one that saw movement, so roughly 0.2 to 0.4
  // seconds after the content comes to rest.
  if (std::exchange(_moving, moved) && !moved) _owner.onStopMove();
}

void TableView_TM::ReloadData(ReloadType type, int startIndex, bool clearCell, float targetPos) {
  if (!IsInitialised()) return;
  if (clearCell) {
    // Emptied before the loop below, which would otherwise put the shown cells back into the
    // pools.
    _shown.clear();
    _pools.clear();
  }
  while (!_shown.empty()) Hide(_shown.begin()->first);
  // Must come before the scroll position is set, because centring reads the new rects and the new
  // content size.
  LayOut(std::max(0, _owner.numberOfCells()));

  if (type == ReloadType::ScrollTo) SetScrolled(DistanceCentring(startIndex));
  if (type == ReloadType::JumpTo) SetScrolled(Signed(targetPos));
  // Starts a whole view length before the first cell, not at 0.
  if (type == ReloadType::Start) SetScrolled(-GetRect()->Size()[Axis()]);

  ShowRange();
  if (PageScroll && type == ReloadType::ScrollTo) GotoPage(startIndex);
  BendIntoArc();
  if (_owner.isReloadMove) TellMoves();
}

void TableView_TM::LayOut(int count) {
  const Vec2 view = GetRect()->Size();
  const bool vertical = Axis() == 1;
  float end = Offset.Leading(Axis());
  _rects.clear();
  for (int index = 0; index < count; ++index) {
    const float size = _owner.sizeOfIndex(index);
    // In a vertical table y is the cell's top edge, and the cell reaches down from it by its
    // height.
    _rects.push_back(vertical ? Rect{0, -end, view.x, size} : Rect{end, 0, size, view.y});
    end += size;
    _pools.try_emplace(IdentifierOf(index));
  }

  // The content's anchors stretch across the view's width, so a horizontal size is only the excess
  // over it: cells ending at 900 in a view of 600 give 300 plus the margins. Vertically the
  // anchors coincide, and the size is the full length.
  float length = vertical ? end + Offset.bottom : std::max(end - view.x, 0.f) + Offset.right + AppendWidthAdEnd;
  if (vertical && _owner.centralized && count > 0 && length < view.y) {
    // Uses the last cell's height for every cell, so it suits only cells of equal size. Three of
    // 100 in a view of 500 start at 100, 200 and 300.
    const float size = _rects.back().height;
    for (int index = 0; index < count; ++index)
      _rects[index] = {0, -((view.y - size * count) / 2 + size * index), view.x, size};
    length = view.y;
  }
  Vec2 sizeDelta = Scroll().Content()->SizeDelta();
  sizeDelta[Axis()] = length;
  Scroll().Content()->SetSizeDelta(sizeDelta);
}

void TableView_TM::OnScrolled() {
  if (_rects.empty()) return;
  // Comes first so that the later steps work on the new range and on cells already in place.
  ShowRange();
  UpdateEdges();
  BendIntoArc();
  TellMoves();
}

int TableView_TM::IndexAt(float distance) const {
  const auto indexes = std::views::iota(0, Count());
  // A binary search, which relies on starts that never decrease. With starts 0, 100 and 200, a
  // distance of 150 gives index 1; a distance before the first cell gives 0.
  const auto beyond = std::ranges::partition_point(indexes, [&](int index) { return StartOf(index) <= distance; });
  return std::max(0, static_cast<int>(beyond - indexes.begin()) - 1);
}

// Cells that leave go to their pools before those that enter ask for one.
void TableView_TM::ShowRange() {
  _minVisibleIndex = std::max(IndexAt(Scrolled()) - 1, 0);
  // For an empty table this is -1, so everything shown is hidden and the loop below does nothing.
  _maxVisibleIndex = std::min(IndexAt(Scrolled() + GetRect()->Size()[Axis()]) + 1, Count() - 1);
  while (!_shown.empty() && _shown.begin()->first < _minVisibleIndex) Hide(_shown.begin()->first);
  // The iterator moves on before Hide takes its entry out of the map.
  for (auto beyond = _shown.upper_bound(_maxVisibleIndex); beyond != _shown.end();) Hide(beyond++->first);
  for (int index = _minVisibleIndex; index <= _maxVisibleIndex; ++index) {
    if (!_shown.contains(index)) Show(index);
  }
}

void TableView_TM::Show(int index) {
  // The owner must return a cell, not null. It can try DequeueReusabelCell first and make a new
  // one when that gives null.
  const Cell cell = _owner.transformOfIndex(index);
  cell->SetActive(true);
  // The identifier is stored with the cell so that Hide returns it to the pool it belongs to, even
  // if the owner's answer for this index has changed since. Storing it before onInitCell lets the
  // owner find the cell through GetCell.
  _shown[index] = {cell, IdentifierOf(index)};
  Place(cell->OwnNode(), index);
  _owner.onInitCell(cell, index);
}

void TableView_TM::Hide(int index) {
  // The index must be shown at present, as there is no entry to take otherwise; the callers pass
  // keys read from _shown.
  const ShownCell hidden = std::move(_shown.extract(index).mapped());
  if (!hidden.cell) return;
  _pools[hidden.identifier].push_back(hidden.cell);
  hidden.cell->SetActive(false);
}

Vec2 TableView_TM::RestingPlaceOf(int index) const {
  const Rect& rect = _rects.at(index);
  // Gives the centre along the axis, to match the centred pivot set in Place: a cell of 100 whose
  // top is at -100 rests at -150.
  return Axis() == 1 ? Vec2(rect.x, rect.y - rect.height / 2) : Vec2(rect.x + rect.width / 2, rect.y);
}

void TableView_TM::Place(Node& cell, int index) const {
  const Ref<Node> content = Scroll().Content()->GetNode();
  if (cell.Parent() != content) cell.SetParent(content, false);
  cell.SetLocalScale(1);
  const auto rect = cell.GetRect();
  rect->SetPivot(Vec2(0.5f));
  if (Axis() == 1) {
    rect->SetAnchors({0, 1}, {1, 1});
    // Stretches the cell to the content's width but keeps its own height, so the owner's
    // sizeOfIndex must agree with that height or cells will overlap or leave gaps.
    rect->SetSizeDelta({0, rect->SizeDelta().y});
  } else {
    rect->SetAnchors({0, 0.5f}, {0, 0.5f});
  }
  rect->SetAnchoredPosition3D(Vec3(RestingPlaceOf(index), 0));
}

void TableView_TM::TellMoves() {
  for (int index = _minVisibleIndex; index <= _maxVisibleIndex; ++index) {
    if (const Cell cell = GetCell(index)) _owner.onCellMove(cell, index);
  }
}

std::string TableView_TM::IdentifierOf(int index) const {
  return _owner.identifierOfIndex ? _owner.identifierOfIndex(index) : std::string(DEFAULT_IDENTIFIER);
}

TableView_TM::Cell TableView_TM::DequeueReusabelCell(int index) {
  std::vector<Cell>& pool = _pools[IdentifierOf(index)];
  if (pool.empty()) return nullptr;
  const Cell cell = pool.back();
  pool.pop_back();
  return cell;
}

TableView_TM::Cell TableView_TM::GetCell(int index) const {
  const auto shown = _shown.find(index);
  return shown == _shown.end() ? nullptr : shown->second.cell;
}

std::vector<TableView_TM::Cell> TableView_TM::GetVisibleCells() const {
  std::vector<Cell> cells;
  // Comes out in index order and includes the extra cell on either side of the view.
  for (const auto& [index, shown] : _shown) cells.push_back(shown.cell);
  return cells;
}

float TableView_TM::ViewportWidth() const { return Scroll().Viewport()->Width(); }
float TableView_TM::ViewportHeight() const { return Scroll().Viewport()->Height(); }

float TableView_TM::Scrolled() const { return Signed(Scroll().Content()->AnchoredPosition()[Axis()]); }

void TableView_TM::SetScrolled(float distance) {
  Vec2 position = Scroll().Content()->AnchoredPosition();
  position[Axis()] = Signed(distance);
  Scroll().Content()->SetAnchoredPosition(position);
}

float TableView_TM::HeldWithinEnds(float distance) const {
  // Content of 920 in a viewport of 600 allows 0 to 320. The outer max gives 0 when the content is
  // the shorter of the two.
  return std::max(0.f, std::min(distance, (Scroll().Content()->Size() - Scroll().Viewport()->Size())[Axis()]));
}

float TableView_TM::DistanceCentring(int index) const {
  if (_rects.empty()) return 0;
  index = std::clamp(index, 0, Count() - 1);
  // A cell from 400 to 500 in a viewport of 600 is centred at 450 - 300 = 150.
  return HeldWithinEnds(StartOf(index) + LengthOf(index) / 2 - Scroll().Viewport()->Size()[Axis()] / 2);
}

float TableView_TM::DistanceCentringClearOfHeading(int index) const {
  const float centred = DistanceCentring(index);
  if (_rects.empty()) return centred;
  const float headingEnd = StartOf(0) + LengthOf(0);
  // The heading is cell 0. Only a distance between its start and end would cut it, so any other is
  // kept.
  if (centred <= StartOf(0) || centred >= headingEnd) return centred;
  index = std::clamp(index, 0, Count() - 1);
  const bool wholeAtTheStart = StartOf(index) + LengthOf(index) <= Scroll().Viewport()->Size()[Axis()];
  // With a heading of 400, cells of 100 and a viewport of 500, cell 1 ends at 500 and fits with
  // the heading, giving 0. Cell 2 ends at 600, so the scroll goes to 400, just past the heading.
  return wholeAtTheStart ? 0 : HeldWithinEnds(headingEnd);
}

void TableView_TM::ScrollToTargetIndex(int targetIndex, Ease ease, float duration, Action<> onScrollFinish) {
  AutoScroll(DistanceCentring(targetIndex), ease, duration, false, std::move(onScrollFinish));
}

void TableView_TM::ScrollToTargetIndexClearOfHeading(int targetIndex, Ease ease, float duration,
                                                     Action<> onScrollFinish) {
  AutoScroll(DistanceCentringClearOfHeading(targetIndex), ease, duration, false, std::move(onScrollFinish));
}

void TableView_TM::ScrollToTargetContentPos(float position, Ease ease, float duration, bool useSpeed,
                                            Action<> onScrollFinish) {
  AutoScroll(HeldWithinEnds(Signed(position)), ease, duration, useSpeed, std::move(onScrollFinish));
}

Tween TableView_TM::TweenScroll(float distance, float duration) {
  const auto content = Scroll().Content();
  // Scrolling forward moves the content up in a vertical table but left in a horizontal one, hence
  // the minus sign.
  return Axis() == 1 ? Tweens::AnchorMoveY(content, distance, duration)
                     : Tweens::AnchorMoveX(content, -distance, duration);
}

void TableView_TM::AutoScroll(float distance, Ease ease, float duration, bool useSpeed, Action<> onFinish) {
  Scroll().StopMovement();
  SetAutoMoving(true);
  // Also when the scroll is cut short, as a change of scene does to every tween: else the list would stay locked and
  // whoever waits for the scroll would wait for ever.
  TweenScroll(distance, duration).SetEase(ease).SetSpeedBased(useSpeed).OnKill(Guard(this, [this, onFinish] {
    // Unlocks before calling back: if onFinish starts another scroll, unlocking afterwards would
    // undo that scroll's lock.
    SetAutoMoving(false);
    onFinish();
  }));
}

void TableView_TM::SetAutoMoving(bool moving) {
  _autoMoving = moving;
  SetScrollEnable(!moving);
  UpdateEdges();
}

}  // namespace velmora
