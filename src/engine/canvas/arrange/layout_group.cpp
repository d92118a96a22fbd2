/*
 * Turns the placements that a derived layout works out into positions and sizes of child
 * rectangles. Arrange asks Place about one axis, compares the answer with the one kept for that
 * axis, and touches the children only if the two differ.
 */
#include "engine/canvas/arrange/layout_group.h"

#include <stdexcept>

#include "engine/canvas/arrange/layout_element.h"
#include "engine/core/scratch.h"

namespace velmora {
namespace {

constexpr Vec2 kTopLeft{0, 1};
constexpr int kAlignmentsPerRow = 3;

void MoveChild(RectTransform& child, int axis, float start, float length) {
  Vec2 size = child.Size();
  size[axis] = length;
  Vec2 position = child.AnchoredPosition();
  // Rectangle positions grow upwards while start counts down from the top, hence the minus signs:
  // start 10, length 40 and a pivot y of 0.5 give -30.
  position[axis] = axis == 0 ? start + length * child.Pivot().x : -start - length * (1 - child.Pivot().y);
  child.SetAnchors(kTopLeft, kTopLeft);
  child.SetSizeDelta(size);
  child.SetAnchoredPosition(position);
}

}  // namespace

void FieldTraits<Padding>::FromText(Padding& padding, std::string_view text, FieldContext&) {
  const std::vector<float> sides = ParseFloats(text);
  switch (sides.size()) {
    case 1: padding = {sides[0], sides[0], sides[0], sides[0]}; break;
    case 2: padding = {sides[0], sides[0], sides[1], sides[1]}; break;
    // The text runs left, top, right, bottom but the struct holds left, right, top, bottom, so the
    // middle two swap.
    case 4: padding = {sides[0], sides[2], sides[1], sides[3]}; break;
    default: throw std::invalid_argument("padding takes one, two or four numbers");
  }
}

void LayoutGroup::ArrangedChildren(std::vector<RectTransform*>& children) const {
  for (const Node* child : OwnNode().ChildSpan()) {
    if (!child->ActiveSelf() || !child->RectOrNull()) continue;
    const auto* element = EnabledComponent<LayoutElement>(*child);
    if (!element || !element->ignoreLayout) children.push_back(child->RectOrNull());
  }
}

float LayoutGroup::AlignmentAlong(int axis) const {
  // Depends on the order of ChildAlignment, three to a row from the top. Right is 5: 5 % 3 = 2
  // gives 1 across, 5 / 3 = 1 gives 0.5 down.
  const int index = static_cast<int>(align);
  return (axis == 0 ? index % kAlignmentsPerRow : index / kAlignmentsPerRow) / 2.f;
}

void LayoutGroup::Arrange(int axis) {
  Scratch<Placement> placements;
  Place(axis, *placements);
  if (*placements == _placed[axis]) return;
  _placed[axis].assign(placements->begin(), placements->end());
  for (const auto& [child, start, size] : *placements) {
    if (child) MoveChild(*child, axis, start, size);
  }
}

}  // namespace velmora
