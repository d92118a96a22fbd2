/*
 * Lays children out in equal cells. Measuring and placing both go through Shape, so they agree on
 * the columns and rows. Shape may depend on the inner width, even for heights, so widths must be
 * settled first.
 */
#include "engine/canvas/arrange/grid_layout.h"

#include <algorithm>

#include "engine/core/scratch.h"

namespace velmora {
namespace {

// Keeps a row that fits exactly from losing its last cell to rounding.
constexpr float kFitTolerance = 0.01f;

}  // namespace

LayoutSize GridLayout::MeasureLayout(int axis) {
  Scratch<RectTransform*> children;
  ArrangedChildren(*children);
  const int count = static_cast<int>(children->size());
  const float size = padding.Total(axis) + Extent(Shape(count)[axis], axis);
  // A free grid can shrink to a single column.
  const bool canNarrow = axis == 0 && columns <= 0 && rows <= 0;
  return {.min = canNarrow ? padding.Total(axis) + cell.x : size, .preferred = size};
}

void GridLayout::Place(int axis, std::vector<Placement>& placements) {
  Scratch<RectTransform*> children;
  ArrangedChildren(*children);
  const int count = static_cast<int>(children->size());
  const Vec2Int shape = Shape(count);
  const float start = padding.Leading(axis) + (InnerSize(axis) - Extent(shape[axis], axis)) * AlignmentAlong(axis);

  for (int i = 0; i < count; ++i) {
    const Vec2Int place = RunsByColumn() ? Vec2Int(i / shape.y, i % shape.y) : Vec2Int(i % shape.x, i / shape.x);
    const bool indented = centersLastRow && axis == 0 && !RunsByColumn() && place.y == shape.y - 1;
    // Seven children in rows of three leave two cells empty, so the last row moves right by one
    // cell.
    const float cellsBefore = place[axis] + (indented ? (shape.x * shape.y - count) / 2.f : 0);
    placements.push_back({(*children)[i], start + cellsBefore * (cell[axis] + spacing[axis]), cell[axis]});
  }
}

Vec2Int GridLayout::Shape(int count) const {
  if (count == 0) return {0, 0};
  // A row has one gap fewer than cells, hence the added spacing: width 320 with cells of 100 and
  // gaps of 10 gives 330 / 110 = 3.
  const float fitting = (InnerSize(0) + spacing.x + kFitTolerance) / std::max(cell.x + spacing.x, 1.f);
  const int perLine = std::clamp(RunsByColumn() ? rows : columns > 0 ? columns : static_cast<int>(fitting), 1, count);
  // Rounds up, so a partly filled line counts.
  const int lines = (count + perLine - 1) / perLine;
  return RunsByColumn() ? Vec2Int(lines, perLine) : Vec2Int(perLine, lines);
}

float GridLayout::Extent(int cells, int axis) const {
  return cells > 0 ? cells * cell[axis] + (cells - 1) * spacing[axis] : 0;
}

}  // namespace velmora
