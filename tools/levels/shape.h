#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::levels {

// In layout units.
inline constexpr int kTileSize = 100;
inline constexpr int kHalfTile = kTileSize / 2;
// How far from the middle of the board a tile's centre may lie, and still be on the screen.
inline constexpr int kFarthest = 350;

// A fault in a drawing or a list of levels.
class SourceError : public std::runtime_error {
 public:
  SourceError(int lineNumber, const std::string& message) : std::runtime_error(message), line(lineNumber) {}

  int line;
};

// The centre of a tile.
struct Spot {
  int x = 0;
  int y = 0;

  bool Overlaps(Spot other) const { return std::abs(x - other.x) < kTileSize && std::abs(y - other.y) < kTileSize; }
  Spot Mirrored() const { return {-x, y}; }
  bool operator==(const Spot&) const = default;
};
// From the top row down, each row from the left.
using Spots = std::vector<Spot>;

// A silhouette, centred from left to right.
struct Shape {
  Spots tiles;
  // Those drawn as "()".
  Spots accents;
};
using Shapes = std::map<std::string, Shape, std::less<>>;

// Adds the drawings of a file: each is a name, and below it rows of "[]" and "()". Throws SourceError.
void ReadShapes(std::string_view text, Shapes& shapes);

// The tiles that rest on the joints of those given: between neighbours in a row, between rows, or both.
Spots BetweenColumns(const Spots& spots);
Spots BetweenRows(const Spots& spots);
inline Spots BetweenBoth(const Spots& spots) { return BetweenColumns(BetweenRows(spots)); }

}  // namespace velmora::levels
