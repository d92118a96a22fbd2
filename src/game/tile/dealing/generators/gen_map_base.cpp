/*
 * Maps a strategy to its generator and holds the steps that the generators have in common. A
 * generator can sort the board's tiles with SortTiles and then offer the deal to TrySimplestMap,
 * which either finishes it or returns nothing and leaves the tiles for the generator's own method.
 * Both simple deals end in the same table-driven loop; the one that takes a list of kinds first
 * builds a table with one face to a row.
 */
#include "game/tile/dealing/generators/gen_map_base.h"

#include <algorithm>

#include "engine/core/random.h"
#include "game/tile/dealing/generators/gen_map_flower_dungeon.h"
#include "game/tile/dealing/generators/gen_map_layer.h"
#include "game/tile/dealing/generators/gen_map_random.h"
#include "game/tile/dealing/generators/gen_map_simple.h"

namespace velmora {
namespace {

// Each generator type has one instance, built at first use and kept until the program ends. Deals
// share it, so a generator must not keep state between them.
template <class Generator>
const IMatch3GenMap& Shared() {
  static const Generator generator;
  return generator;
}

}  // namespace

const IMatch3GenMap& GeneratorFor(GenStrategyEnum strategy) {
  switch (strategy) {
    case GenStrategyEnum::Default: return Shared<GenMapDefault>();
    case GenStrategyEnum::Random: return Shared<GenMapRandom>();
    case GenStrategyEnum::LayerRandom: return Shared<GenMapLayer>();
    case GenStrategyEnum::LayerRandom2: return Shared<GenMapLayer2>();
    case GenStrategyEnum::LayerRandomLockN: return Shared<GenMapLayerLockN>();
    case GenStrategyEnum::LayerRandom2LockN: return Shared<GenMapLayer2LockN>();
    case GenStrategyEnum::FlowerDungeon: return Shared<GenMapFlowerDungeon>();
    case GenStrategyEnum::Simple_New: return Shared<GenMapSimple_New>();
    default: return Shared<GenMapSimple>();
  }
}

namespace GenMapBase {

SortedTiles SortTiles(const M3LayerList& layerList) {
  // The box test comes first, so a gift box lands in boxes whether or not it has a face.
  SortedTiles tiles;
  for (const auto& layer : layerList) {
    for (const M3ItemPtr& tile : layer->itemList) {
      (tile->IsGiftBox() ? tiles.boxes : tile->IsEmpty() ? tiles.faceless : tiles.preset).push_back(tile);
    }
  }
  return tiles;
}

bool IsBonusLayer(const M3ItemList& tiles) {
  return std::ranges::any_of(tiles, [](const M3ItemPtr& tile) { return !tile->IsEmpty(); });
}

void Append(M3ItemList& list, const M3ItemList& more) { list.insert(list.end(), more.begin(), more.end()); }

std::vector<int> KindSequence(const std::vector<int>& kinds, int count) {
  std::vector<int> sequence;
  if (kinds.empty()) return sequence;
  const int start = Random::Range(0, static_cast<int>(kinds.size()));
  // With kinds 4, 7 and 9, a start of 1 and a count of 7, the sequence is 7, 7, 7, 9, 9, 9, 4. A
  // count that is not a multiple of three leaves the last block short.
  for (int i = 0; i < count; ++i) sequence.push_back(kinds[(start + i / M3Const::kM3MatchCount) % kinds.size()]);
  return sequence;
}

// Each copy is an entry of its own, so a face is drawn in proportion to the copies left.
int TakeRandom(std::vector<int>& faces) {
  const auto taken = faces.begin() + Random::Range(0, static_cast<int>(faces.size()));
  const int face = *taken;
  faces.erase(taken);
  return face;
}

void GenSimplestMap(const M3LayerList& layerList, const std::vector<int>& allTileType) {
  std::vector<std::vector<int>> rows;
  // The rows are filled from the highest index down: with 5 layers and 3 kinds, layers 0 to 4 get
  // the kinds at 1, 0, 2, 1, 0.
  for (size_t depth = layerList.size(); depth-- > 0 && !allTileType.empty();) {
    rows.push_back({allTileType[depth % allTileType.size()]});
  }
  GenSimplestMap(layerList, rows);
}

void GenSimplestMap(const M3LayerList& layerList, const std::vector<std::vector<int>>& layerOfTiles) {
  for (size_t layer = 0; layer < layerList.size() && !layerOfTiles.empty(); ++layer) {
    const std::vector<int>& row = layerOfTiles[layer % layerOfTiles.size()];
    const M3ItemList& tiles = layerList[layer]->itemList;
    for (size_t i = 0; i < tiles.size() && !row.empty(); ++i) {
      // The index also advances past tiles that are skipped, so a face depends on the tile's place
      // in the layer and not on how many were dealt before it.
      if (NeedsFace(*tiles[i])) tiles[i]->SetType(row[i % row.size()]);
    }
  }
}

std::optional<DealResult> TrySimplestMap(const Deal& deal, const SortedTiles& tiles) {
  const bool hasKinds = !deal.allTileType.empty();
  // The draw stands first so that it is made even without kinds. Returning here leaves the board
  // and leftItemList unchanged, apart from the random state.
  if (deal.difficultyData.LayerOfElementCount() != 1 && hasKinds) return std::nullopt;
  if (deal.difficultyData.LayerOfTiles.empty()) {
    GenSimplestMap(deal.layerList, deal.allTileType);
  } else {
    GenSimplestMap(deal.layerList, deal.difficultyData.LayerOfTiles);
  }
  // These lists were sorted before the deal, so faceless still names the tiles that have just
  // received faces. Preset tiles are not listed, and the count returned leaves out the boxes.
  Append(deal.leftItemList, tiles.faceless);
  Append(deal.leftItemList, tiles.boxes);
  return DealResult{static_cast<int>(tiles.faceless.size())};
}

}  // namespace GenMapBase
}  // namespace velmora
