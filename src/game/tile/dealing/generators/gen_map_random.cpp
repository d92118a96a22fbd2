/*
 * Gives the head of the kind sequence to a few random uncovered tiles and scatters the rest over
 * the other faceless tiles. The scattered tiles are listed first, then the seeded ones, the
 * presets and the boxes.
 */
#include "game/tile/dealing/generators/gen_map_random.h"

#include <algorithm>

#include "engine/core/random.h"

namespace velmora {

using namespace GenMapBase;

DealResult GenMapRandom::GenMatch3Map(const Deal& deal) const {
  const SortedTiles tiles = SortTiles(deal.layerList);
  if (auto simplest = TrySimplestMap(deal, tiles)) return *simplest;

  const int count = static_cast<int>(tiles.faceless.size());
  std::vector<int> faces = KindSequence(deal.allTileType, count);

  const M3ItemList& top = deal.topItemList;
  const auto open = std::ranges::count_if(top, [](const M3ItemPtr& tile) { return NeedsFace(*tile); });
  M3ItemList seeded;
  // Capped by the uncovered tiles that need a face, so that the random picks below can still find
  // one and the loop ends.
  while (std::ssize(seeded) < std::min<int>(open, SeedCount())) {
    const M3ItemPtr& tile = top[Random::Range(0, static_cast<int>(top.size()))];
    if (!NeedsFace(*tile)) continue;
    tile->SetType(faces.front());
    faces.erase(faces.begin());
    seeded.push_back(tile);
  }

  for (const M3ItemPtr& tile : tiles.faceless) {
    if (!tile->IsEmpty()) continue;
    tile->SetType(TakeRandom(faces));
    deal.leftItemList.push_back(tile);
  }
  Append(deal.leftItemList, seeded);
  Append(deal.leftItemList, tiles.preset);
  Append(deal.leftItemList, tiles.boxes);
  return {count};
}

}  // namespace velmora
