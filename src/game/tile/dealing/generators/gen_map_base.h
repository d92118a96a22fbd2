#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/ordered_map.h"
#include "game/tile/board/m3_layer.h"
#include "game/tile/dealing/generators/gen_difficulty_data.h"

namespace velmora {

// A board that waits for its faces, and all that decides them but chance.
struct Deal {
  const M3LayerList& layerList;
  // Empty on entry; the generator lists the tiles in play here.
  M3ItemList& leftItemList;
  const M3ItemList& topItemList;
  const std::vector<int>& allTileType;
  const GenDifficultyData& difficultyData;
  // The weight with which a kind starts in a simulated play, and starts again after its triple.
  int mapTileRatio = 1;
  // The player has had it easy for a while, so the tray may be made to overflow.
  bool playerIsCoasting = false;
};

// By face: how many a dungeon asks for, largest first, and how many there are.
struct DungeonTargets {
  OrderedMap<int, int> targets;
  OrderedMap<int, int> totals;
};

struct DealResult {
  int tileCount = 0;
  // Of a simulated play: the order in which it took the tiles, and how often it needed an eighth and a ninth seat.
  std::optional<M3ItemList> takeOrder = {};
  int reachedEightTime = 0;
  int reachedNineTime = 0;
  // The overflow was the price of the player's coasting, which starts anew.
  bool endsCoasting = false;
  std::optional<DungeonTargets> dungeon = {};
};

// Gives a board's tiles their faces, drawing from the shared generator. A gift box never gets one, nor does any tile
// when there are no kinds to deal.
class IMatch3GenMap {
 public:
  virtual ~IMatch3GenMap() = default;
  virtual DealResult GenMatch3Map(const Deal& deal) const = 0;
};

// The generator of `Simple` for a strategy that has none.
const IMatch3GenMap& GeneratorFor(GenStrategyEnum strategy);

// What the generators share.
namespace GenMapBase {

// A board's tiles in the layout's order. The preset ones have a face already, as coins and keys do.
struct SortedTiles {
  M3ItemList faceless;
  M3ItemList preset;
  M3ItemList boxes;
};
SortedTiles SortTiles(const M3LayerList& layerList);

inline bool NeedsFace(const M3Item& tile) { return tile.IsEmpty() && !tile.IsGiftBox(); }
// Whether any of the tiles has a face already.
bool IsBonusLayer(const M3ItemList& tiles);
void Append(M3ItemList& list, const M3ItemList& more);

// `count` faces in blocks of three, going round the kinds from a random one.
std::vector<int> KindSequence(const std::vector<int>& kinds, int count);
// Removes a random one from a list that is not empty.
int TakeRandom(std::vector<int>& faces);

// One kind for each layer, from the top down.
void GenSimplestMap(const M3LayerList& layerList, const std::vector<int>& allTileType);
// Faces from a table with a row for each layer; rows and faces repeat as needed.
void GenSimplestMap(const M3LayerList& layerList, const std::vector<std::vector<int>>& layerOfTiles);
// Draws the kinds of a layer, and deals the whole board in one of those two ways if the answer is 1.
std::optional<DealResult> TrySimplestMap(const Deal& deal, const SortedTiles& tiles);

}  // namespace GenMapBase
}  // namespace velmora
