/*
 * Lays children out in a line along the main axis and aligns each one separately across it.
 * Measuring and placing both start from Wishes, which gathers one LayoutSize per child in the
 * order of the children. Combine merges these into the wish of the whole line, which MeasureLayout
 * reports and PlaceAlong compares with the room there is. PlaceAlong and PlaceAcross work out a
 * cell for each child, and PlaceInCell sets the child within it.
 */
#include "engine/canvas/arrange/line_layout.h"

#include <algorithm>

#include "engine/canvas/arrange/content_size_fitter.h"
#include "engine/core/scratch.h"

namespace velmora {

LayoutSize LineLayout::MeasureLayout(int axis) {
  Scratch<RectTransform*> children;
  Scratch<LayoutSize> wishes;
  ArrangedChildren(*children);
  Wishes(*children, axis, *wishes);
  const LayoutSize total = Combine(*wishes, axis);
  // Flexible is a share and not a length, so padding adds nothing to it.
  return {total.min + padding.Total(axis), total.preferred + padding.Total(axis), total.flexible};
}

void LineLayout::Place(int axis, std::vector<Placement>& placements) {
  Scratch<RectTransform*> children;
  ArrangedChildren(*children);
  // MeasureLayout needs no such step, as its sums and maxima do not depend on the order.
  if (reverse) std::ranges::reverse(*children);
  if (axis == _mainAxis) {
    PlaceAlong(*children, axis, placements);
  } else {
    PlaceAcross(*children, axis, placements);
  }
}

void LineLayout::PlaceAlong(const std::vector<RectTransform*>& children, int axis,
                            std::vector<Placement>& placements) const {
  Scratch<LayoutSize> scratch;
  std::vector<LayoutSize>& wishes = *scratch;
  Wishes(children, axis, wishes);
  const LayoutSize total = Combine(wishes, axis);
  const float room = InnerSize(axis);
  // One fraction serves the whole line: with a total min of 100, a total preferred of 200 and room
  // for 150, each child gets half the way from its min to its preferred size.
  const float towardsPreferred = InverseLerp(total.min, total.preferred, room);
  const float spare = room - Lerp(total.min, total.preferred, towardsPreferred);
  const bool sharesSpare = spare > 0 && total.flexible > 0;

  // Spare room that no child takes goes before the line by alignment: of 60 spare, Center puts 30
  // in front.
  float start = padding.Leading(axis) + (sharesSpare ? 0 : spare * AlignmentAlong(axis));
  for (size_t i = 0; i < children.size(); ++i) {
    const LayoutSize& wish = wishes[i];
    // With 60 spare and flexible wishes of 1 and 2, the cells gain 20 and 40.
    const float cell =
        Lerp(wish.min, wish.preferred, towardsPreferred) + (sharesSpare ? spare * wish.flexible / total.flexible : 0);
    placements.push_back(PlaceInCell(*children[i], wish, axis, start, cell));
    start += cell + spacing;
  }
}

void LineLayout::PlaceAcross(const std::vector<RectTransform*>& children, int axis,
                             std::vector<Placement>& placements) const {
  Scratch<LayoutSize> scratch;
  std::vector<LayoutSize>& wishes = *scratch;
  Wishes(children, axis, wishes);
  const float room = InnerSize(axis);

  for (size_t i = 0; i < children.size(); ++i) {
    const LayoutSize& wish = wishes[i];
    // For min 20 and preferred 60, room of 100 gives a cell of 60, or of 100 if the child is
    // flexible. Room of 10 still gives 20, and the child runs over.
    const float cell = Clamp(room, wish.min, wish.flexible > 0 ? kInfinity : wish.preferred);
    const float start = padding.Leading(axis) + (room - cell) * AlignmentAlong(axis);
    placements.push_back(PlaceInCell(*children[i], wish, axis, start, cell));
  }
}

LayoutGroup::Placement LineLayout::PlaceInCell(RectTransform& child, const LayoutSize& wish, int axis, float start,
                                               float room) const {
  // A child that the layout does not control keeps its size and is aligned in its cell: size 40 in
  // a centred cell of 100 starts 30 in.
  const float size = Controls(axis) ? room : wish.preferred;
  return {&child, start + (room - size) * AlignmentAlong(axis), size};
}

void LineLayout::Wishes(const std::vector<RectTransform*>& children, int axis, std::vector<LayoutSize>& wishes) const {
  const bool expands = axis == 0 ? expandWidth : expandHeight;
  for (const RectTransform* child : children) {
    if (Controls(axis)) {
      wishes.push_back(MeasureNode(child->OwnNode(), axis));
    } else {
      const float size = ContentSizeFitter::SettledSize(*child, axis);
      // Equal min and preferred keep the child from being squeezed when room is short.
      wishes.push_back({size, size, 0});
    }
    // Only raises the share to 1: a child that asks for 3 keeps 3, and so still gets three times
    // as much as its neighbours with 1.
    if (expands) wishes.back().flexible = std::max(wishes.back().flexible, 1.f);
  }
}

// Along the line wishes add up, across it the largest counts. Preferred sizes 30 and 50 with
// spacing 10 make 90 along and 50 across.
LayoutSize LineLayout::Combine(const std::vector<LayoutSize>& wishes, int axis) const {
  const bool along = axis == _mainAxis;
  // The size is unsigned, so without the check for empty, subtracting 1 would wrap round to a huge
  // number.
  const float gaps = along && !wishes.empty() ? spacing * (wishes.size() - 1) : 0;
  const auto add = [along](float& total, float value) { total = along ? total + value : std::max(total, value); };

  LayoutSize total{gaps, gaps, 0};
  for (const LayoutSize& wish : wishes) {
    add(total.min, wish.min);
    add(total.preferred, wish.preferred);
    add(total.flexible, wish.flexible);
  }
  return total;
}

void ShrinkRowToFit(Node& row, const Node& cell, size_t count) {
  const RectTransform* rowRect = row.RectOrNull();
  const RectTransform* cellRect = cell.RectOrNull();
  const auto line = row.Get<RowLayout>();
  if (!rowRect || !cellRect || count == 0) return;
  const auto cells = static_cast<float>(count);
  // Five cells 100 wide with spacing 10 need 540, so a row 270 wide is scaled to 0.5.
  const float needed = cells * cellRect->Width() + (cells - 1) * (line ? line->spacing : 0);
  row.SetLocalScale(std::min(1.f, rowRect->Width() / needed));
}

}  // namespace velmora
