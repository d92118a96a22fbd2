#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/canvas/arrange/layout_controller.h"
#include "engine/canvas/arrange/layout_size.h"

namespace velmora {

NAMED_ENUM(ChildAlignment, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight);

// In a layout: one number for all sides, two for "horizontal vertical", or four for "left top right bottom".
struct Padding {
  // Layouts run from the left and from the top.
  float Leading(int axis) const { return axis == 0 ? left : top; }
  float Total(int axis) const { return axis == 0 ? left + right : top + bottom; }

  float left = 0, right = 0, top = 0, bottom = 0;
};

template <>
struct FieldTraits<Padding> {
  static void FromText(Padding& padding, std::string_view text, FieldContext& context);
};

// Places its active children, anchoring each to its own top left corner. It moves them only when their places change,
// so a child may be tweened in between.
class LayoutGroup : public LayoutController, public LayoutSizeSource {
 public:
  FIELDS(LayoutGroup, padding, align);

  Padding padding;
  ChildAlignment align = ChildAlignment::Center;

 protected:
  // Where a child lies along one axis, from the group's left or top edge.
  struct Placement {
    bool operator==(const Placement&) const = default;

    Ref<RectTransform> child;
    float start = 0;
    float size = 0;
  };

  void OnChildrenChanged() override { ForgetPlacements(); }

  // The active children that the layout places, in order, into `children`.
  void ArrangedChildren(std::vector<RectTransform*>& children) const;
  // 0 at the left or top, 1 at the right or bottom.
  float AlignmentAlong(int axis) const;
  float InnerSize(int axis) const { return GetRect()->Size()[axis] - padding.Total(axis); }
  // Into `placements`, which arrives empty.
  virtual void Place(int axis, std::vector<Placement>& placements) = 0;

 private:
  void Arrange(int axis) final;
  bool PlacesChildren() const final { return true; }
  // Emptied, not dropped: a layout whose children change order often keeps its storage.
  void ForgetPlacements() final {
    for (std::vector<Placement>& placed : _placed) placed.clear();
  }

  std::array<std::vector<Placement>, 2> _placed;
};

}  // namespace velmora
