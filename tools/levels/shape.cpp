/*
 * Turns drawings in text into tile centres, and finds the spots that rest on the joints of others.
 * ReadShapes has ReadRow add tiles to the latest name, and centres the shapes once all are read.
 * The Between functions cut spots into runs and let Fill place tiles along what is left of them,
 * so they need spots row by row, each from the left.
 */
#include "levels/shape.h"

#include <algorithm>
#include <cctype>

#include "engine/core/strings.h"

namespace velmora::levels {
namespace {

void ReadRow(std::string_view row, int y, int line, Shape& shape) {
  for (size_t column = 0; column < row.size(); ++column) {
    if (row[column] == ' ') continue;
    const std::string_view mark = row.substr(column, 2);
    if (mark != "[]" && mark != "()") throw SourceError(line, "a tile is drawn as [] or ()");
    // A character is half a tile wide, so a mark at column 3 lies at x = 150. The increment skips
    // the mark's second character.
    shape.tiles.push_back({static_cast<int>(column++) * kHalfTile, y});
    if (mark == "()") shape.accents.push_back(shape.tiles.back());
  }
}

void Centre(Shape& shape) {
  const auto [left, right] = std::ranges::minmax(shape.tiles, {}, &Spot::x);
  for (Spots* spots : {&shape.tiles, &shape.accents}) {
    // The ends are copies, so they hold while the tiles move: 0, 100 and 200 become -100, 0 and
    // 100.
    for (Spot& spot : *spots) spot.x -= (left.x + right.x) / 2;
  }
}

// A stretch of a row without gaps, from edge to edge.
struct Run {
  int left, right, y;
};

std::vector<Run> RunsOf(const Spots& spots) {
  std::vector<Run> runs;
  for (const auto [x, y] : spots) {
    if (runs.empty() || runs.back().y != y || runs.back().right != x - kHalfTile) runs.push_back({x - kHalfTile, 0, y});
    runs.back().right = x + kHalfTile;
  }
  return runs;
}

void Fill(const Run& run, Spots& spots) {
  // A stretch narrower than a tile adds nothing; one from 0 to 150 gets a single tile, at 75.
  const int count = (run.right - run.left) / kTileSize;
  const int first = (run.left + run.right - (count - 1) * kTileSize) / 2;
  for (int i = 0; i < count; ++i) spots.push_back({first + i * kTileSize, run.y});
}

}  // namespace

void ReadShapes(std::string_view text, Shapes& shapes) {
  std::vector<std::pair<Shape*, int>> read;
  int line = 0;
  int y = 0;
  for (const std::string& row : Strings::Split(text, '\n')) {
    ++line;
    if (Strings::Trim(row).empty() || row.starts_with('#')) continue;
    if (std::isalpha(static_cast<unsigned char>(row.front()))) {
      const auto [entry, added] = shapes.try_emplace(std::string(Strings::Trim(row)));
      if (!added) throw SourceError(line, "there is already a shape named " + entry->first);
      // Map entries stay in place as later names are added, so the pointer holds until the
      // centring below.
      read.emplace_back(&entry->second, line);
      y = 0;
    } else if (read.empty()) {
      throw SourceError(line, "a drawing starts with its name");
    } else {
      ReadRow(row, y -= kTileSize, line, *read.back().first);
    }
  }
  for (const auto& [shape, nameLine] : read) {
    if (shape->tiles.empty()) throw SourceError(nameLine, "the shape has no tiles");
    Centre(*shape);
  }
}

Spots BetweenColumns(const Spots& spots) {
  Spots between;
  // A run of three tiles from -150 to 150 is trimmed to -100 and 100, which gives tiles at -50 and
  // 50.
  for (const auto [left, right, y] : RunsOf(spots)) Fill({left + kHalfTile, right - kHalfTile, y}, between);
  return between;
}

Spots BetweenRows(const Spots& spots) {
  Spots between;
  const std::vector<Run> runs = RunsOf(spots);
  for (const Run& upper : runs) {
    for (const Run& lower : runs) {
      if (lower.y != upper.y - kTileSize) continue;
      Fill({std::max(upper.left, lower.left), std::min(upper.right, lower.right), upper.y - kHalfTile}, between);
    }
  }
  return between;
}

}  // namespace velmora::levels
