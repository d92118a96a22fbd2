#include "engine/canvas/arrange/line_layout.h"

#include <algorithm>

#include "engine/canvas/arrange/content_size_fitter.h"

namespace velmora {

LayoutSize LineLayout::MeasureLayout(int axis) {
  const LayoutSize total = Combine(Wishes(ArrangedChildren(), axis), axis);
  return {total.min + padding.Total(axis), total.preferred + padding.Total(axis), total.flexible};
}

std::vector<LayoutGroup::Placement> LineLayout::Place(int axis) {
  std::vector<RectTransform*> children = ArrangedChildren();
  if (reverse) std::ranges::reverse(children);
  return axis == _mainAxis ? PlaceAlong(children, axis) : PlaceAcross(children, axis);
}

std::vector<LayoutGroup::Placement> LineLayout::PlaceAlong(const std::vector<RectTransform*>& children,
                                                           int axis) const {
  const std::vector<LayoutSize> wishes = Wishes(children, axis);
  const LayoutSize total = Combine(wishes, axis);
  const float room = InnerSize(axis);
  const float towardsPreferred = InverseLerp(total.min, total.preferred, room);
  const float spare = room - Lerp(total.min, total.preferred, towardsPreferred);
  const bool sharesSpare = spare > 0 && total.flexible > 0;

  std::vector<Placement> placements;
  float start = padding.Leading(axis) + (sharesSpare ? 0 : spare * AlignmentAlong(axis));
  for (size_t i = 0; i < children.size(); ++i) {
    const LayoutSize& wish = wishes[i];
    const float cell =
        Lerp(wish.min, wish.preferred, towardsPreferred) + (sharesSpare ? spare * wish.flexible / total.flexible : 0);
    placements.push_back(PlaceInCell(*children[i], wish, axis, start, cell));
    start += cell + spacing;
  }
  return placements;
}

std::vector<LayoutGroup::Placement> LineLayout::PlaceAcross(const std::vector<RectTransform*>& children,
                                                            int axis) const {
  const std::vector<LayoutSize> wishes = Wishes(children, axis);
  const float room = InnerSize(axis);

  std::vector<Placement> placements;
  for (size_t i = 0; i < children.size(); ++i) {
    const LayoutSize& wish = wishes[i];
    const float cell = Clamp(room, wish.min, wish.flexible > 0 ? kInfinity : wish.preferred);
    const float start = padding.Leading(axis) + (room - cell) * AlignmentAlong(axis);
    placements.push_back(PlaceInCell(*children[i], wish, axis, start, cell));
  }
  return placements;
}

LayoutGroup::Placement LineLayout::PlaceInCell(RectTransform& child, const LayoutSize& wish, int axis, float start,
                                               float room) const {
  const float size = Controls(axis) ? room : wish.preferred;
  return {&child, start + (room - size) * AlignmentAlong(axis), size};
}

std::vector<LayoutSize> LineLayout::Wishes(const std::vector<RectTransform*>& children, int axis) const {
  const bool expands = axis == 0 ? expandWidth : expandHeight;
  std::vector<LayoutSize> wishes;
  wishes.reserve(children.size());
  for (const RectTransform* child : children) {
    if (Controls(axis)) {
      wishes.push_back(MeasureNode(child->OwnNode(), axis));
    } else {
      const float size = ContentSizeFitter::SettledSize(*child, axis);
      wishes.push_back({size, size, 0});
    }
    if (expands) wishes.back().flexible = std::max(wishes.back().flexible, 1.f);
  }
  return wishes;
}

LayoutSize LineLayout::Combine(const std::vector<LayoutSize>& wishes, int axis) const {
  const bool along = axis == _mainAxis;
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

}  // namespace velmora
