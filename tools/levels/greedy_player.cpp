/*
 * Plays a deal to its end by taking, move after move, the open tile with the highest appeal, until
 * no move is left.
 */
#include "levels/greedy_player.h"

#include <algorithm>
#include <tuple>

#include "levels/puzzle.h"

namespace velmora::levels {

using M3Const::kM3MatchCount;

bool GreedyPlayerWins(const M3ItemList& allItems, RandomGenerator& chance) {
  const Puzzle puzzle(allItems, M3Const::M3_BANNER_CACHE_ITEM_COUNT);
  Puzzle::Position position = puzzle.Start();
  std::vector<int> moves;
  for (puzzle.ListMoves(position, moves); !moves.empty(); puzzle.ListMoves(position, moves)) {
    std::array<int, Puzzle::kMostKinds> inSight{};
    for (const int tile : moves) ++inSight[puzzle.KindOf(tile)];

    const auto appeal = [&](int tile) {
      const int held = position.tray[puzzle.KindOf(tile)];
      // Holding 1 with 4 in sight reaches 3, no better than holding 2 with 1 in sight; the held
      // count then decides.
      const int reach = std::min(held + inSight[puzzle.KindOf(tile)], kM3MatchCount);
      return std::tuple(reach, held, puzzle.Item(tile)->itemInfo.LayerId);
    };
    // max returns the first of equals, so shuffling leaves ties to chance.
    chance.Shuffle(moves);
    puzzle.Take(position, std::ranges::max(moves, {}, appeal));
  }
  return Puzzle::IsWon(position);
}

}  // namespace velmora::levels
