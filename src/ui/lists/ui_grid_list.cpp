/*
 * Turns the row lengths given by the data source into positions in _rows, and keeps in _loaded the
 * cells that the view needs. A reload, append, prepend or rearrange first calls ResizeContent,
 * which rebuilds _rows and the content's length, and then ReloadCells, which unloads, moves and
 * loads cells against them; that order matters, since placing a cell reads both. Scrolling calls
 * ReloadCells alone. Cells that leave wait in queues by reuse identifier until ReuseOrCreate hands
 * them out again.
 */
#include "ui/lists/ui_grid_list.h"

#include <fmt/format.h>

#include <algorithm>
#include <ranges>

#include "engine/canvas/arrange/content_size_fitter.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"

namespace velmora::ListViews {

using LifeCycle = UIGridListCellLifeCycle;

void UIGridList::Awake() {
  if (!_cellsPool) _cellsPool = Node::Create("ReusableCells", GetNode());
  Validate();
  Scroll().onValueChanged += Bind(this, &UIGridList::OnScrolled);
}

// ResizeContent writes the content's length itself, so a fitter that would also set a size is
// refused.
void UIGridList::Validate() const {
  const auto fitter = Scroll().Content()->Get<ContentSizeFitter>();
  if (fitter && (fitter->horizontal != SizeFit::None || fitter->vertical != SizeFit::None)) {
    throw std::logic_error("The size fitter on a list's content must stay unconstrained.");
  }
}

void UIGridList::SetDirection(UIGridListDirection direction) {
  if (std::exchange(_direction, direction) == direction) return;
  Validate();
  ReloadData();
}

void UIGridList::SetIgnoreCellLifeCycle(bool ignore) {
  if (std::exchange(_ignoreCellLifeCycle, ignore) != ignore) ReloadData();
}

int UIGridList::CountOfSource() {
  if (!dataSource) throw std::logic_error("DataSource can not be null!");
  return dataSource->NumberOfCellsInTableView(*this);
}

// Unloads cells of every life cycle, including those that scrolling leaves loaded. A start index
// needs a cell to go to, so on an empty list even 0 throws.
void UIGridList::ReloadData(std::optional<int> startIndex) {
  const int count = CountOfSource();
  if (startIndex.value_or(0) < 0) throw std::out_of_range("Start index must be more than zero.");
  if (auto* grid = dynamic_cast<IUIGridViewDataSource*>(dataSource)) {
    _alignment = grid->AlignmentOfCellsAtRowOrColumnInGrid(*this);
    const int cellsPerRow = grid->NumberOfCellsAtRowOrColumnInGrid(*this);
    if (cellsPerRow < 1) throw std::logic_error("Number of cells at row or column can not be less than 1!");
    _cellsPerRow = cellsPerRow;
  }
  UnloadAllCells();
  ResizeContent(count);
  if (startIndex && *startIndex >= count) throw std::out_of_range("Start index must be less than quantity of cell.");
  if (count == 0) return;

  startIndex ? ScrollToCellAtIndex(*startIndex) : ReloadCells(false);
  // Recorded without telling `reachable`, so that later scrolls report changes from this state.
  _ends = CalculateEnds();
}

void UIGridList::UnloadData() {
  // The count is not used; the call is here because it throws when no source is set.
  CountOfSource();
  UnloadAllCells();
  ResizeContent(0);
}

void UIGridList::RearrangeData() {
  if (CountOfSource() != _count) throw std::logic_error("Rearrange can not be called if count is changed");
  ResizeContent(_count);
  ReloadCells(true);
}

void UIGridList::AppendData() {
  const int count = CountOfSource();
  if (count < _count) throw std::logic_error("AppendData() can not be called if number of cells is decreased");
  const auto content = Scroll().Content();
  const Vec2 growth = ResizeContent(count);
  // Content grows about its pivot, and this holds its starting edge still. With a vertical pivot
  // of 0.5 and a growth of 200, the top would rise by 100, so the content moves down by 100.
  content->SetAnchoredPosition(content->AnchoredPosition() - growth * (1.f - content->Pivot()));
  ReloadCells(true);
}

void UIGridList::PrependData() {
  const int added = CountOfSource() - _count;
  if (added < 0) throw std::logic_error("PrependData() can not be called if number of cells is decreased.");
  // The cells keep their data but not their indices: with 2 added, cell 3 becomes cell 5. The map
  // is emptied first, so a shifted key cannot overwrite an entry that has yet to move.
  for (const auto& [index, cell] : std::exchange(_loaded, {})) _loaded[index + added] = cell;
  const auto content = Scroll().Content();
  const Vec2 growth = ResizeContent(_count + added);
  // The opposite of AppendData: here the far edge is held, and the growth goes to the start.
  content->SetAnchoredPosition(content->AnchoredPosition() + growth * content->Pivot());
  ReloadCells(true);
}

// A row's position is where its cells begin, after the upper margin. Five cells at 2 to a row make
// 3 rows; with a scalar of 100 and margins of 10 and 5, they begin at 10, 125 and 240, and the
// length is 345.
Vec2 UIGridList::ResizeContent(int count) {
  _count = count;
  _rows.clear();
  float length = 0;
  for (int row = 0; row * _cellsPerRow < count; ++row) {
    const float upper = marginDataSource ? marginDataSource->ScalarForUpperMarginInTableView(*this, row) : 0;
    const float lower = marginDataSource ? marginDataSource->ScalarForLowerMarginInTableView(*this, row) : 0;
    const float scalar = dataSource->ScalarForCellInTableView(*this, row);
    _rows.push_back({length + upper, scalar, upper});
    length += upper + scalar + lower;
  }
  const auto content = Scroll().Content();
  const Vec2 before = content->Size();
  Vec2 sizeDelta = content->SizeDelta();
  sizeDelta[Axis()] = length;
  content->SetSizeDelta(sizeDelta);
  return content->Size() - before;
}

float UIGridList::ScrollableLength() const {
  return (Scroll().Content()->Size() - Scroll().Viewport()->Size())[Axis()];
}

// The last row that begins at or before the distance. For rows at 10, 125 and 240, 130 gives row
// 1, while 120, in the margin before it, still gives row 0. A distance before the first row gives
// 0.
int UIGridList::RowAt(float distance) const {
  return std::max(0,
                  static_cast<int>(std::ranges::upper_bound(_rows, distance, {}, &Row::position) - _rows.begin()) - 1);
}

// Loads the cells in [from, end), in whole rows. With five cells at 2 to a row, a view over rows 1
// and 2 gives 2 to 5, the end being cut to the count. If the content fits the view, all cells are
// loaded.
void UIGridList::ReloadCells(bool alwaysRearrange) {
  const bool all = _ignoreCellLifeCycle || ScrollableLength() <= 0;
  const int from = all ? 0 : RowAt(Scrolled()) * _cellsPerRow;
  const int end =
      all ? _count : std::min((RowAt(Scrolled() + Scroll().Viewport()->Size()[Axis()]) + 1) * _cellsPerRow, _count);

  // Walks a copy, since UnloadCell erases from _loaded. Unloading comes before loading so that the
  // cells just queued can serve the rows coming in.
  for (const auto& [index, cell] : std::map(_loaded)) {
    const bool inRange = index >= from && index < end;
    if (!inRange && cell->lifeCycle != LifeCycle::RecycleWhenReloaded) {
      UnloadCell(index);
    } else if (!inRange || alwaysRearrange) {
      RearrangeCell(index);
    }
  }
  for (int index = from; index < end; ++index) {
    if (!_loaded.contains(index)) LoadCell(index);
  }
}

void UIGridList::LoadCell(int index) {
  const Ref<UIGridListCell> cell = dataSource->CellAtIndexInTableView(*this, index);
  // Stored before RearrangeCell, which looks the cell up here, and before the delegate is called,
  // which can then get it by index.
  _loaded[index] = cell;
  cell->OwnNode().SetParent(Scroll().Content()->GetNode(), false);
  cell->OwnNode().ResetLocalPose();
  RearrangeCell(index);
  cell->SetActive(true);
  if (delegate) delegate->CellAtIndexInTableViewWillAppear(*this, index);
}

void UIGridList::RearrangeCell(int index) const {
  const Row& row = _rows[index / _cellsPerRow];
  // The empty slots of the last row: 3 rows of 2 for five cells leave 1.
  const int missing = &row == &_rows.back() ? static_cast<int>(_rows.size()) * _cellsPerRow - _count : 0;
  const int column = index % _cellsPerRow + (_alignment == UIGridViewAlignment::RightOrTop ? missing : 0);
  const int unused = _alignment == UIGridViewAlignment::Center ? missing : 0;

  const UIGridListCell& cell = *_loaded.at(index);
  const auto rect = cell.GetRect();
  const Vec2 content = Scroll().Content()->Size(), anchor = rect->AnchorMax(), beyondPivot = 1.f - rect->Pivot();
  const int along = Axis(), across = 1 - along;
  const float slot = content[across] / _cellsPerRow;

  // Columns run from the left, and in a sideways list from the top.
  Vec2 position, size;
  position[along] = anchor[along] * content[along] - row.position - beyondPivot[along] * row.scalar;
  // With anchor and pivot at 0.5, a width of 300 and 3 columns, a centred last row of two cells
  // gets x of -50 and 50. Taking the unused slot from the width moves both by half a slot.
  position[across] = (slot * (column + beyondPivot[across]) - anchor[across] * (content[across] - unused * slot)) *
                     (across == 0 ? 1 : -1);
  size[along] = row.scalar;
  size[across] = slot;
  rect->SetAnchoredPosition(position);
  if (cell.isAutoResize) rect->SetSizeDelta(size);
}

void UIGridList::UnloadCell(int index) {
  // Told while the cell is still in _loaded, so the delegate can look it up by index.
  if (delegate) delegate->CellAtIndexInTableViewDidDisappear(*this, index);
  const Ref<UIGridListCell> cell = _loaded.extract(index).mapped();
  if (cell->lifeCycle == LifeCycle::DestroyWhenDisappeared) return Destroy(cell->GetNode());

  const auto queue = _reusableCellQueues.find(cell->reuseIdentifier);
  // ReuseOrCreate makes the queue, so a recycled cell whose identifier never went through it ends
  // up here.
  if (queue == _reusableCellQueues.end()) throw std::logic_error("Queue is not existing.");
  queue->second.push_back(cell);
  cell->SetActive(false);
  cell->OwnNode().SetParent(_cellsPool, false);
}

void UIGridList::UnloadAllCells() {
  while (!_loaded.empty()) UnloadCell(_loaded.begin()->first);
}

void UIGridList::OnScrolled() {
  if (_count == 0) return;
  ReloadCells(false);
  if (!reachable) return;

  const Ends now = CalculateEnds();
  // The exchange stores the new state and compares the old one, so each call marks a crossing and
  // not every scroll event within the tolerance.
  if (std::exchange(_ends.atStart, now.atStart) != now.atStart) {
    now.atStart ? reachable->TableViewReachedTopmostOrRightmost(*this)
                : reachable->TableViewLeftTopmostOrRightmost(*this);
  }
  if (std::exchange(_ends.atEnd, now.atEnd) != now.atEnd) {
    now.atEnd ? reachable->TableViewReachedBottommostOrLeftmost(*this)
              : reachable->TableViewLeftBottommostOrLeftmost(*this);
  }
}

UIGridList::Ends UIGridList::CalculateEnds() {
  if (!reachable) return {};
  const float tolerance = reachable->TableViewReachableEdgeTolerance(*this);
  // Both can hold at once when the content fits the view. The comparisons are strict, so with a
  // tolerance of 0 resting exactly on an end does not count.
  return {Scrolled() < tolerance, Scrolled() > ScrollableLength() - tolerance};
}

void UIGridList::CheckScrollIndex(int index) const {
  if (index < 0 || index >= _count)
    throw std::out_of_range("Index must be less than cells' number and more than zero.");
}

Vec2 UIGridList::GetNormalizedPositionOfCellAtIndex(int index, bool withUpperMargin) const {
  CheckScrollIndex(index);
  const Row& row = _rows[index / _cellsPerRow];
  Vec2 position = Scroll().NormalizedPosition();
  // 1 is the start and 0 the end. With 225 to scroll, a row at 125 gives about 0.44, and one at
  // 240 gives less than 0, which the next line turns into the end. The other axis keeps its
  // position.
  position[Axis()] = 1 - (row.position - (withUpperMargin ? row.upperMargin : 0)) / ScrollableLength();
  // Written as a test for more than 0 so that NaN, from 0 / 0 when there is nothing to scroll,
  // becomes 0 too.
  return {position.x > 0 ? position.x : 0, position.y > 0 ? position.y : 0};
}

void UIGridList::ScrollToCellAtIndex(int index, bool withUpperMargin) {
  Scroll().SetNormalizedPosition(GetNormalizedPositionOfCellAtIndex(index, withUpperMargin));
  // ReloadData comes here with no cells loaded, so they are loaded now and not left to a scroll
  // event.
  ReloadCells(false);
}

void UIGridList::ScrollToCellAtIndex(int index, float time, bool withUpperMargin, Action<> onScrollingFinished) {
  CheckScrollIndex(index);
  if (time < 0) throw std::invalid_argument("Time must be equal to or more than zero.");
  if (time == 0) return ScrollToCellAtIndex(index, withUpperMargin);
  // Two routines would pull the position to different targets. The callback of the one stopped
  // here is not called.
  StopAutoScroll();
  _autoScroll = StartRoutine(AutoScroll(index, time, withUpperMargin, std::move(onScrollingFinished)));
}

Routine UIGridList::AutoScroll(int index, float time, bool withUpperMargin, Action<> onFinished) {
  const Vec2 from = Scroll().NormalizedPosition(), to = GetNormalizedPositionOfCellAtIndex(index, withUpperMargin);
  for (const float startAt = Time::Now(); Time::Now() - startAt < time;) {
    co_await NextFrame();
    Scroll().SetNormalizedPosition(Lerp(from, to, (Time::Now() - startAt) / time));
  }
  // Cleared before the callback, which may start another scroll and must not have its handle
  // wiped.
  _autoScroll = {};
  onFinished();
}

void UIGridList::StopAutoScroll(Action<> onScrollingFinished) {
  if (!_autoScroll) return;
  StopRoutine(_autoScroll);
  onScrollingFinished();
}

Ref<UIGridListCell> UIGridList::ReuseOrCreate(UIGridListCell& pattern, LifeCycle lifeCycle, bool isAutoResize) {
  // The key is the pattern's class, so patterns of one class share a queue.
  const std::string key = NameOfType(typeid(pattern));
  if (lifeCycle != LifeCycle::DestroyWhenDisappeared) {
    // Indexing also creates the queue that UnloadCell will look for.
    if (auto& queue = _reusableCellQueues[key]; !queue.empty()) {
      const Ref<UIGridListCell> oldest = queue.front();
      queue.pop_front();
      return oldest;
    }
  }
  const auto cell = pattern.OwnNode().Clone()->Require<UIGridListCell>();
  cell->reuseIdentifier = key;
  cell->isAutoResize = isAutoResize;
  cell->lifeCycle = lifeCycle;
  return cell;
}

Ref<UIGridListCell> UIGridList::LoadedCell(int index) const {
  if (index < 0 || index >= _count) throw std::out_of_range("Index is less than 0 or more than count of cells.");
  const auto loaded = _loaded.find(index);
  return loaded == _loaded.end() ? nullptr : loaded->second;
}

void UIGridList::ThrowWrongType(int index, const std::type_info& type) {
  throw std::invalid_argument(fmt::format("Cell at index:{} is not type of {}", index, NameOfType(type)));
}

std::vector<Ref<UIGridListCell>> UIGridList::GetAllLoadedCells() const {
  const auto cells = std::views::values(_loaded);
  return {cells.begin(), cells.end()};
}

void UIGridList::RefreshAllLoadedCells() {
  if (!delegate) return;
  // Walks a copy, so the delegate can cause cells to load or unload meanwhile.
  for (const auto& [index, cell] : std::map(_loaded)) delegate->CellAtIndexInTableViewWillAppear(*this, index);
}

void UIGridList::DestroyCachedReusableCells() {
  for (auto& [key, queue] : _reusableCellQueues) {
    // Empties each queue but leaves it in the map, because cells still loaded need it when they
    // are unloaded.
    for (const Ref<UIGridListCell>& cell : std::exchange(queue, {})) Destroy(cell->GetNode());
  }
}

}  // namespace velmora::ListViews
