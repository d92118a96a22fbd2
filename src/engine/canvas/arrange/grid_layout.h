#pragma once

#include "engine/canvas/arrange/layout_group.h"

namespace velmora {

// Children in cells of one size, row by row. With a number of rows instead, they run column by column.
class GridLayout : public LayoutGroup {
 public:
  DERIVED_FIELDS(GridLayout, LayoutGroup, cell, spacing, columns, rows, centersLastRow);

  GridLayout() { align = ChildAlignment::Top; }

  LayoutSize MeasureLayout(int axis) override;

  Vec2 cell{100};
  Vec2 spacing{0};
  // With neither, a row takes as many as fit.
  int columns = 0;
  int rows = 0;
  // When they run row by row, a short last row stands under the middle of the others.
  bool centersLastRow = false;

 private:
  void Place(int axis, std::vector<Placement>& placements) override;
  bool RunsByColumn() const { return rows > 0 && columns <= 0; }
  // Columns and rows in use.
  Vec2Int Shape(int count) const;
  float Extent(int cells, int axis) const;
};

}  // namespace velmora
