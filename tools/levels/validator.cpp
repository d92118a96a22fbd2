/*
 * Checks a layout against its difficulty and bonus settings, and gathers the faults as text
 * instead of stopping at the first. The validator builds a board model from the layout and checks
 * the count of faces and the place of the tiles as it is constructed; the bonus check follows and
 * uses the same model and list of faults. A layout error ends the work and is returned alone.
 */
#include "levels/validator.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

#include "game/tile/board/board_model.h"
#include "game/tile/dealing/generators/gen_difficulty_data.h"
#include "levels/shape.h"

namespace velmora::levels {
namespace {

using M3Const::kM3MatchCount;

Spot SpotOf(const M3Item& tile) { return {tile.itemInfo.posX, tile.itemInfo.posY}; }
int CountFaces(const M3ItemList& tiles) { return std::ssize(tiles) - std::ranges::count_if(tiles, &M3Item::IsGiftBox); }

class Validator {
 public:
  Validator(const M3LevelLayout& layout, const TableDynamicDifficulty& difficulty)
      : _model(layout), _tiles(_model.AllItems()), _strategy(static_cast<GenStrategyEnum>(difficulty.genStrategy)) {
    const int faces = CountFaces(_tiles);
    if (faces == 0 || faces % kM3MatchCount != 0) Report("{} tiles are no whole number of triples", faces);
    if (difficulty.numberOfCards < M3Const::kM3ItemTypeMin) Report("a board needs at least two kinds");
    // Gift children go only after the faces are counted: they belong to the triples, but their
    // places are not checked. Seven plain tiles and a box with two children make nine faces.
    std::erase_if(_tiles, [](const M3ItemPtr& tile) { return tile->IsGiftChild; });
    for (const M3ItemPtr& tile : _tiles) CheckTile(*tile);
  }

  void CheckBonus(const GenBonusLayerData& bonus) {
    if (bonus.Types.empty()) return;
    if (_strategy >= GenStrategyEnum::Simple) Report("coins and keys need a strategy from 0 to 5");
    for (const int count : bonus.TypeNums) {
      if (count % kM3MatchCount != 0) Report("{} bonus tiles are no whole number of triples", count);
    }
    const M3LayerList& layers = _model.layerList;
    int room = 0;
    for (const int fromTop : bonus.BonusGenLayers) {
      // Layers are numbered from the top, and the last in the list is the top one: of three
      // layers, 1 is index 2. A number outside the list adds no room.
      if (fromTop >= 1 && fromTop <= std::ssize(layers)) room += CountFaces(layers[layers.size() - fromTop]->itemList);
    }
    if (std::reduce(bonus.TypeNums.begin(), bonus.TypeNums.end()) > room) Report("the bonus layers hold only {}", room);
  }

  std::vector<std::string> faults;

 private:
  template <class... Values>
  void Report(fmt::format_string<Values...> pattern, Values&&... values) {
    faults.push_back(fmt::format(pattern, std::forward<Values>(values)...));
  }

  void Require(bool holds, const M3Item& tile, std::string_view otherwise) {
    if (!holds) Report("tile {} at ({}, {}) {}", tile.ID, SpotOf(tile).x, SpotOf(tile).y, otherwise);
  }

  // Whether another tile of the layer, or if asked of a higher one, overlaps the spot.
  bool IsTaken(Spot spot, const M3Item& tile, bool orHigher) const {
    // Lower layers do not count. Spots exactly a tile apart do not overlap, so neighbours in a row
    // pass.
    return std::ranges::any_of(_tiles, [&](const M3ItemPtr& other) {
      const int above = other->itemInfo.LayerId - tile.itemInfo.LayerId;
      return other.get() != &tile && (above == 0 || (orHigher && above > 0)) && SpotOf(*other).Overlaps(spot);
    });
  }

  void CheckTile(const M3Item& tile) {
    const Spot spot = SpotOf(tile);
    Require(std::abs(spot.x) <= kFarthest && std::abs(spot.y) <= kFarthest, tile, "is off the screen");
    Require(!IsTaken(spot, tile, false), tile, "overlaps another of its layer");
    if (tile.CurCardEnum == CardEnum::Wrap) Require(!tile.IsLight(), tile, "is wrapped but starts uncovered");
    if (tile.CurCardEnum == CardEnum::Twins) {
      // A missing twin ends the test before it is dereferenced. A twin at (-50, 0) needs its plain
      // tile at (50, 0).
      const M3ItemPtr twin = tile.TwinsM3Item();
      const bool paired =
          twin && twin->CurCardEnum == CardEnum::Normal && SpotOf(*twin) == Spot{spot.x + kTileSize, spot.y};
      Require(paired, tile, "is a twin without a plain tile exactly to its right");
    }
    if (tile.IsGiftBox()) {
      const Spot below{spot.x, spot.y - kTileSize};
      Require(tile.GiftCounts > 0, tile, "is an empty gift box");
      // A box at y = -250 still passes, since the spot below it lies at -350, just on the limit.
      // Tiles of lower layers may lie under that spot.
      Require(below.y >= -kFarthest && !IsTaken(below, tile, true), tile, "is a gift box without room below it");
      Require(_strategy == GenStrategyEnum::Simple || _strategy == GenStrategyEnum::Simple_New, tile,
              "is a gift box, which needs strategy 6 or 8");
    }
  }

  // Must stay declared before the tiles: members are initialised in this order, and the list is
  // taken from the model.
  const BoardModel _model;
  M3ItemList _tiles;
  const GenStrategyEnum _strategy;
};

}  // namespace

std::vector<std::string> FindFaults(const M3LevelLayout& layout, const TableDynamicDifficulty& difficulty,
                                    const GenBonusLayerData& bonus) {
  try {
    Validator validator(layout, difficulty);
    validator.CheckBonus(bonus);
    return validator.faults;
  } catch (const LayoutError& error) {
    // Faults gathered before the throw are lost with the validator.
    return {error.what()};
  }
}

}  // namespace velmora::levels
