/*
 * Animates a table that is already laid out: a row flies to a new index, a copy of one row is
 * pinned to an edge, cells bend along an arc, and drags turn pages. These parts start from the
 * resting places in _rects, so a layout has to exist first. Paging runs from the drag handlers
 * through GotoPage to _pageGlide, which Update advances.
 */
#include <cmath>

#include "engine/scene/rect_transform.h"
#include "ui/lists/table_view_tm.h"

namespace velmora {
namespace {

// The whole distance picks the pace, so a longer flight can be the shorter one in time: 3 rows
// take 0.9 s, 4 take 0.8 s and 7 take 0.7 s.
float FlightSeconds(int rows) { return rows * (rows <= 3 ? 0.3f : rows <= 6 ? 0.2f : 0.1f); }

}  // namespace

void TableView_TM::MoveCellToTargetIndex(int moveIndex, int targetIndex, Action<> onMoveFinish) {
  constexpr float kLiftSeconds = 0.1f, kLiftedScale = 1.03f;
  const Cell original = GetCell(moveIndex);
  if (moveIndex == targetIndex) return onMoveFinish();
  if (!original) {
    ReloadData(ReloadType::Keep);
    return onMoveFinish();
  }

  SetAutoMoving(true);
  const int target = std::clamp(targetIndex, 0, Count() - 1);
  const float duration = FlightSeconds(std::abs(targetIndex - moveIndex));
  const Ref<Node> copy = original->OwnNode().Clone(Scroll().Content()->GetNode());
  original->SetActive(false);

  // The reload comes first, so that the target has its row before the copy goes and GetCell can
  // find it for ShowComplete.
  const auto land = [this, copy, target, onMoveFinish] {
    ReloadData(ReloadType::Keep);
    Destroy(copy);
    SetAutoMoving(false);
    onMoveFinish();
    if (const Cell arrived = GetCell(target)) arrived->ShowComplete();
  };
  Tweens::Sequence()
      .Append(Tweens::Scale(copy, kLiftedScale, kLiftSeconds))
      .AppendCallback(
          Guard(copy, [=] { copy->Require<TableViewCell_TM>()->OnUpdate(moveIndex, targetIndex, duration); }))
      .Append(Tweens::AnchorMove(copy->GetRect(), RestingPlaceOf(target), duration).SetEase(Ease::InSine))
      .Join(TweenScroll(StartOf(target), duration).SetEase(Ease::InSine))
      .Append(Tweens::Scale(copy, 1.f, kLiftSeconds))
      .OnUpdate(Guard(copy, [copy] { copy->SetAsLastSibling(); }))
      .OnComplete(Guard(this, land));
}

void TableView_TM::SetFloatingTransformAndIndex(Callback<Cell()> floatingCell, Callback<int()> floatingIndex) {
  _floatingCell = std::move(floatingCell);
  _floatingIndex = std::move(floatingIndex);
  Scroll().SetMovement(ScrollMovement::Clamped);
}

// The rows at the edges are found by their sizes alone, whatever the insets.
void TableView_TM::UpdateEdges() {
  // With rows of 100 that start at 20, a scroll of 30 in a view of 400 puts the edges at 50 and
  // 450: row 0 is 0.7 in view and row 4 is 0.3.
  if (_rects.empty() || (!_floatingIndex && !_onCellsFading)) return;
  const float near = StartOf(0) + std::max(0.f, Scrolled());
  const float far = StartOf(0) + std::max(0.f, Scrolled() + GetRect()->Size()[Axis()]);
  const int first = IndexAt(near), last = IndexAt(far);

  if (_floatingIndex) {
    ShowFloating(_minFloatingCell, first >= _floatingIndex(), true);
    ShowFloating(_maxFloatingCell, last <= _floatingIndex(), false);
  }
  _onCellsFading(first, 1 - (near - StartOf(first)) / LengthOf(first), last,
                 Clamp01((far - StartOf(last)) / LengthOf(last)));
}

// Makes the copy the first time it is wanted with a valid index, then only switches it on and off.
// `copy` is the member itself, so the loop below already sees the new one.
void TableView_TM::ShowFloating(Cell& copy, bool wanted, bool atTop) {
  const int index = _floatingIndex();
  if (wanted && !copy && index >= 0 && index < Count()) {
    const Ref<Node> node = _floatingCell()->OwnNode().Clone();
    copy = node->GetOrAdd<TableViewCell_TM>();
    Place(*node, index);
    node->SetParent(GetNode(), false);
    const float halfRow = node->GetRect()->SizeDelta().y / 2;
    node->GetRect()->SetAnchoredPosition({0, atTop ? -halfRow : halfRow - GetRect()->Height()});
    for (const Cell& floating : {_minFloatingCell, _maxFloatingCell}) {
      if (floating) _owner.onInitCell(floating, index);
    }
  }
  if (copy) copy->SetActive(wanted && !_autoMoving);
}

void TableView_TM::BendIntoArc() {
  if (!ArcCell) return;
  const float radius = GetRect()->Width() * ArcRadiusScale;
  for (const auto& [index, shown] : _shown) {
    const Vec2 rest = RestingPlaceOf(index);
    const auto rect = shown.cell->GetRect();
    // Back to rest before measuring, or the bends would add up. At a radius of 1000, a cell 600 to
    // the right of the centre turns by about -36.9 degrees and drops by 200.
    rect->SetAnchoredPosition(rest);
    const float fromCentre =
        std::clamp(-OwnNode().InverseTransformPoint(rect->OwnNode().Position()).x, -radius, radius);
    rect->OwnNode().SetLocalEulerAngles({0, 0, glm::degrees(std::asin(fromCentre / radius))});
    rect->SetAnchoredY(rest.y - radius + std::sqrt(radius * radius - fromCentre * fromCentre));
  }
}

void TableView_TM::OnBeginDrag(const PointerEvent&) {
  _pageGlide.Stop();
  _startDragHorizontal = Scroll().HorizontalNormalizedPosition();
}

void TableView_TM::OnEndDrag(const PointerEvent&) {
  if (!PageScroll) return;
  const int page = std::max(0, _currentPageIndex);
  // Aims back at the current page first, because GotoPage ignores the same page and those past
  // either end.
  _pageGlide.Start(page, Count());
  GotoPage(page + PageGlide::StepOfDrag(Scroll().HorizontalNormalizedPosition() - _startDragHorizontal, Count()));
}

void TableView_TM::GotoPage(int page) {
  if (page == _currentPageIndex || page < 0 || page >= Count()) return;
  _currentPageIndex = page;
  _pageGlide.Start(page, Count());
  _onPageChanged(page);
}

void TableView_TM::Update() { _pageGlide.Step(Scroll()); }

}  // namespace velmora
