#include "levels/solver.h"

#include <algorithm>
#include <unordered_set>

#include "levels/puzzle.h"

namespace velmora::levels {
namespace {

using Position = Puzzle::Position;
using TileSet = Puzzle::TileSet;

// How many positions are kept after each tap. Most boards yield to the narrowest search.
constexpr size_t kBeamWidths[] = {4, 32, 256, 1500};

// How many tiles must be taken to complete the triple that a kind in the tray has begun.
int DigsToClear(const Puzzle& puzzle, const Position& position, int kind) {
  int nearest = Puzzle::kMostTiles;
  int next = Puzzle::kMostTiles;
  for (const int tile : puzzle.TilesOfKind(kind)) {
    if (!position.left[tile]) continue;
    const int digs = position.uncovered[tile] ? 1 : static_cast<int>((puzzle.PathTo(tile) & position.left).count());
    next = std::min(next, std::max(nearest, digs));
    nearest = std::min(nearest, digs);
  }
  return position.tray[kind] == 1 ? nearest + next : nearest;
}

// Lower is better: an empty tray, or one that is soon emptied, many tiles to choose from, and few awkward ones
// put off until there is no choice.
int Trouble(const Puzzle& puzzle, const Position& position) {
  constexpr int kPerSeat = 3;
  constexpr int kPerDig = 2;
  constexpr int kPerAwkwardTile = 4;
  constexpr int kMostDigs = 12;

  int trouble = kPerSeat * position.trayCount - static_cast<int>(position.uncovered.count());
  trouble += kPerAwkwardTile * static_cast<int>((position.left & puzzle.Awkward()).count());
  for (int kind = 0; kind < puzzle.KindCount(); ++kind) {
    if (position.tray[kind] > 0) trouble += kPerDig * std::min(DigsToClear(puzzle, position, kind), kMostDigs);
  }
  return trouble;
}

class BeamSearch {
 public:
  BeamSearch(const Puzzle& puzzle, size_t width) : _puzzle(puzzle), _width(width) {}

  std::optional<M3ItemList> Run() {
    std::vector<Line> beam{{_puzzle.Start()}};
    while (!beam.empty()) {
      for (const Line& line : beam) {
        if (Puzzle::IsWon(line.position)) return TapsOf(line);
      }
      beam = Extend(beam);
    }
    return std::nullopt;
  }

 private:
  struct Tap {
    int tile = -1;
    // In _taps.
    int previous = -1;
  };
  struct Line {
    Position position;
    Tap lastTap = {};
    int trouble = 0;
  };

  std::vector<Line> Extend(const std::vector<Line>& beam) {
    std::vector<Line> lines;
    std::unordered_set<size_t> seen;
    std::vector<int> moves;
    for (const Line& line : beam) {
      const int previous = static_cast<int>(_taps.size());
      _taps.push_back(line.lastTap);
      _puzzle.ListMoves(line.position, moves);
      for (const int tile : moves) {
        Position next = line.position;
        _puzzle.Take(next, tile);
        if (next.trayCount >= _puzzle.Seats()) continue;
        const std::hash<TileSet> hash;
        if (!seen.insert(hash(next.left) + 3 * hash(next.closedCurtains)).second) continue;
        lines.push_back({next, {tile, previous}, Trouble(_puzzle, next)});
      }
    }
    std::ranges::stable_sort(lines, {}, &Line::trouble);
    if (lines.size() > _width) lines.resize(_width);
    return lines;
  }

  M3ItemList TapsOf(const Line& line) const {
    M3ItemList taps;
    for (Tap tap = line.lastTap; tap.tile >= 0; tap = _taps[tap.previous]) taps.push_back(_puzzle.Item(tap.tile));
    std::ranges::reverse(taps);
    return taps;
  }

  const Puzzle& _puzzle;
  const size_t _width;
  std::vector<Tap> _taps;
};

}  // namespace

std::optional<M3ItemList> Solve(const M3ItemList& allItems, int seats) {
  const Puzzle puzzle(allItems, seats);
  for (const size_t width : kBeamWidths) {
    if (auto taps = BeamSearch(puzzle, width).Run()) return taps;
  }
  return std::nullopt;
}

}  // namespace velmora::levels
