#pragma once

#include "engine/canvas/arrange/layout_group.h"

namespace velmora {

// Children one after another. They keep their own sizes unless the layout controls them.
class LineLayout : public LayoutGroup {
 public:
  DERIVED_FIELDS(LineLayout, LayoutGroup, spacing, controlWidth, controlHeight, expandWidth, expandHeight, reverse);

  LayoutSize MeasureLayout(int axis) override;

  float spacing = 0;
  // Gives each child the size that it asks for.
  bool controlWidth = false;
  bool controlHeight = false;
  // Shares spare room out among the children.
  bool expandWidth = false;
  bool expandHeight = false;
  bool reverse = false;

 protected:
  explicit LineLayout(int mainAxis) : _mainAxis(mainAxis) {}

 private:
  void Place(int axis, std::vector<Placement>& placements) override;
  void PlaceAlong(const std::vector<RectTransform*>& children, int axis, std::vector<Placement>& placements) const;
  void PlaceAcross(const std::vector<RectTransform*>& children, int axis, std::vector<Placement>& placements) const;
  Placement PlaceInCell(RectTransform& child, const LayoutSize& wish, int axis, float start, float room) const;
  void Wishes(const std::vector<RectTransform*>& children, int axis, std::vector<LayoutSize>& wishes) const;
  LayoutSize Combine(const std::vector<LayoutSize>& wishes, int axis) const;
  bool Controls(int axis) const { return axis == 0 ? controlWidth : controlHeight; }

  int _mainAxis;
};

// From left to right.
class RowLayout : public LineLayout {
 public:
  RowLayout() : LineLayout(0) {}
};

// From top to bottom.
class ColumnLayout : public LineLayout {
 public:
  ColumnLayout() : LineLayout(1) { align = ChildAlignment::Top; }
};

// Shrinks `row` about its pivot so that `count` cells as wide as `cell`, spaced as its row layout spaces them, fit in
// its width, rather than run past it; a row they fit stays at its own size.
void ShrinkRowToFit(Node& row, const Node& cell, size_t count);

}  // namespace velmora
