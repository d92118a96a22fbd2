/*
 * Builds a level layout from a shape and a recipe: the Maker constructor does all the work on its
 * layers, and Layout turns them into the game's format. Layers are stacked and trimmed first, so
 * that the special tiles are spread over a board that no longer loses any. Gift boxes and piles
 * are added last, but the trim already counts their tiles.
 */
#include "levels/layout_maker.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/tile/core/m3_const.h"

namespace velmora::levels {
namespace {

using M3Const::kM3MatchCount;

constexpr int kGiftCode = 600;

struct Tile : Spot {
  int code = 0;
  bool inPile = false;
  // It is special, or is glued to one that is.
  bool spokenFor = false;
};
using Layer = std::vector<Tile>;

Spots LayerOf(char sign, const Shape& shape, const Spots& below) {
  switch (sign) {
    case '=': return shape.tiles;
    case '+': return shape.accents;
    case '-': return BetweenColumns(shape.tiles);
    case '|': return BetweenRows(shape.tiles);
    case 'x': return BetweenBoth(shape.tiles);
    case 'o': return BetweenBoth(BetweenBoth(shape.tiles));
    case '^': return BetweenBoth(below);
    default: throw std::invalid_argument(fmt::format("'{}' is no sign of a layer", sign));
  }
}

Tile* FindAt(Layer& layer, Spot spot) {
  const auto found = std::ranges::find_if(layer, [&](const Spot& tile) { return tile == spot; });
  return found == layer.end() ? nullptr : &*found;
}

class Maker {
 public:
  // The order matters: MarkPair's heights are measured from the centre, trimming must not hit
  // special tiles, twins need two plain neighbours and so go first, and piles hang below
  // everything else. The piles lengthen the board, hence the second centring.
  Maker(const Shape& shape, const Recipe& recipe) {
    Stack(shape, recipe.layers);
    CentreRows();
    TrimToTriples(2 * recipe.piles + recipe.gifts * recipe.giftSize);
    Spread(recipe.twins, "twins", &Maker::Glue);
    Spread(recipe.curtains, "curtains", &Maker::HangCurtain);
    Spread(recipe.wraps, "wraps", &Maker::Wrap);
    AddGifts(recipe.gifts, recipe.giftSize);
    AddPiles(recipe.piles);
    CentreRows();
  }

  M3LevelLayout Layout() const {
    M3LevelLayout layout;
    for (const Layer& tiles : _layers) {
      M3LevelLayer& layer = layout.l.emplace_back();
      for (const Tile& tile : tiles) {
        // The third value is a constant 0, and trailing zeros are dropped down to x and y: a plain
        // tile is two numbers, a pile's tile is x, y, 0, 0, 1.
        std::vector<int> entry{tile.x, tile.y, 0, tile.code, tile.inPile};
        while (entry.size() > 2 && entry.back() == 0) entry.pop_back();
        // A gift box counts as what it holds: code 603 adds 3 tiles. TrimToTriples counts gifts
        // the same way, which keeps the total a multiple of three.
        layer.totalCellAmount += tile.code >= kGiftCode ? tile.code - kGiftCode : 1;
        layer.t.push_back(std::move(entry));
      }
      layout.totalCellAmount += layer.totalCellAmount;
    }
    return layout;
  }

 private:
  // Makes the tile at that spot of that layer special, if it can be. `round` counts the pairs made so far.
  using Marker = bool (Maker::*)(int layer, Spot spot, int round);

  void Stack(const Shape& shape, std::string_view signs) {
    Spots spots;
    for (const char sign : signs) {
      spots = LayerOf(sign, shape, spots);
      if (spots.empty()) throw std::invalid_argument(fmt::format("the layer '{}' has no tiles on this shape", sign));
      Layer& layer = _layers.emplace_back();
      for (const Spot spot : spots) layer.push_back({spot});
    }
  }

  std::pair<int, int> BottomAndTop() const {
    std::vector<int> heights;
    for (const Layer& layer : _layers) {
      for (const Tile& tile : layer) heights.push_back(tile.y);
    }
    const auto [bottom, top] = std::ranges::minmax(heights);
    return {bottom, top};
  }

  // Rows from -100 to 300 move by 100 and end at -200 to 200. Columns stay, since mirroring relies
  // on x = 0 as the middle.
  void CentreRows() {
    const auto [bottom, top] = BottomAndTop();
    for (Layer& layer : _layers) {
      for (Tile& tile : layer) tile.y -= (bottom + top) / 2;
    }
  }

  // Takes the outermost tiles off the top, in mirrored pairs unless one on the middle line will do.
  void TrimToTriples(int tilesToCome) {
    for (;;) {
      int count = tilesToCome;
      for (const Layer& layer : _layers) count += static_cast<int>(layer.size());
      const int excess = count % kM3MatchCount;
      if (excess == 0) return;

      Layer& top = _layers.back();
      // With one tile over, a tile at x = 0 is preferred, with two over a pair; the farthest of
      // those goes. Without a middle tile, 10 tiles lose two pairs: 10, 8, 6.
      const Spot gone = *std::ranges::max_element(top, {}, [&](const Tile& tile) {
        return std::pair((tile.x == 0) == (excess == 1), tile.x * tile.x + tile.y * tile.y);
      });
      std::erase_if(top, [&](const Spot& tile) { return tile == gone || tile == gone.Mirrored(); });
      if (top.empty()) _layers.pop_back();
      if (_layers.empty()) throw std::invalid_argument("the board has too few tiles");
    }
  }

  // One mirrored pair to a layer, from the top down and round again.
  void Spread(int count, std::string_view what, Marker mark) {
    const int layers = static_cast<int>(_layers.size());
    for (int turn = 0, round = 0, idleTurns = 0; count > 0; ++turn) {
      const int made = MarkPair(layers - 1 - turn % layers, count, round, mark);
      count -= made;
      round += made > 0;
      idleTurns = made > 0 ? 0 : idleTurns + 1;
      // Nothing changes on an idle turn, so once every layer has failed in a row, more turns would
      // fail too.
      if (idleTurns == layers) throw std::invalid_argument(fmt::format("there is no place for so many {}", what));
    }
  }

  int MarkPair(int layer, int most, int round, Marker mark) {
    // Each round seeks a different height, so that the special tiles do not gather in one place.
    constexpr int kHeights[] = {50, -150, 200, -250, 0, 300};
    constexpr int kSideways = 150;
    // A last single tile aims for the middle line; a pair aims left, and its partner is mirrored
    // to the right.
    const Spot wish{most == 1 ? 0 : -kSideways, kHeights[round % std::size(kHeights)]};

    Layer candidates = _layers[layer];
    std::ranges::stable_sort(candidates, {},
                             [&](const Tile& tile) { return std::abs(tile.x - wish.x) + std::abs(tile.y - wish.y); });
    for (const Spot spot : candidates) {
      if (!(this->*mark)(layer, spot, round)) continue;
      // A twin is marked at its left tile. One at -3 and -2 tile sizes mirrors to 2 and 3, whose
      // left end mirrors the right end, -2. For other marks, a tile on the middle line mirrors to
      // itself, is already spoken for, and counts as 1.
      const Spot rightEnd{spot.x + (mark == &Maker::Glue ? kTileSize : 0), spot.y};
      return most > 1 && (this->*mark)(layer, rightEnd.Mirrored(), round) ? 2 : 1;
    }
    return 0;
  }

  Tile* PlainAt(int layer, Spot spot) {
    Tile* tile = FindAt(_layers[layer], spot);
    return tile && !tile->spokenFor ? tile : nullptr;
  }

  static bool Make(Tile* tile, CardEnum card) {
    if (!tile) return false;
    tile->code = static_cast<int>(card);
    return tile->spokenFor = true;
  }

  bool Glue(int layer, Spot spot, int) {
    // The partner is looked up before anything is marked, so a failed try leaves no half pair.
    Tile* partner = PlainAt(layer, {spot.x + kTileSize, spot.y});
    return partner && Make(PlainAt(layer, spot), CardEnum::Twins) && Make(partner, CardEnum::Normal);
  }

  // None on the bottom layer, where it could be the last tile left, and closed.
  bool HangCurtain(int layer, Spot spot, int round) {
    return layer > 0 && Make(PlainAt(layer, spot), round % 2 == 0 ? CardEnum::Curtain_Open : CardEnum::Curtain_Close);
  }

  bool Wrap(int layer, Spot spot, int) {
    // On the top layer nothing lies above, so no tile there is wrapped.
    return IsOverlapped(spot, layer + 1) && Make(PlainAt(layer, spot), CardEnum::Wrap);
  }

  bool IsOverlapped(Spot spot, int firstLayer) const {
    return std::any_of(_layers.begin() + firstLayer, _layers.end(), [&](const Layer& layer) {
      return std::ranges::any_of(layer, [&](const Tile& tile) { return tile.Overlaps(spot); });
    });
  }

  // Boxes stand clear of the shape, as low and as far out as there is room for them and for what they put out.
  void AddGifts(int count, int size) {
    const auto [bottom, top] = BottomAndTop();
    for (int y = bottom + kTileSize; y <= top; y += kTileSize) {
      for (const int x : {-kFarthest, kFarthest}) {
        // The spot below the box must be free too. A box placed here blocks the next row on its
        // side, whose lower spot it fills.
        if (count == 0 || IsOverlapped({x, y}, 0) || IsOverlapped({x, y - kTileSize}, 0)) continue;
        _layers[0].push_back({{x, y}, kGiftCode + size});
        --count;
      }
    }
    if (count > 0) throw std::invalid_argument("there is no room for so many gift boxes");
  }

  // Each tile of a pile shows an edge of the one below.
  void AddPiles(int size) {
    constexpr int kGap = 20;
    constexpr int kFan = 20;
    constexpr int kInnermost = 80;

    const int y = BottomAndTop().first - kTileSize - kGap;
    // Piles higher than the board add layers on top.
    if (std::ssize(_layers) < size) _layers.resize(size);
    for (int height = 0; height < size; ++height) {
      // With 3 tiles, x runs 120, 100, 80 from the bottom up, on both sides.
      const int x = kInnermost + (size - 1 - height) * kFan;
      for (const int side : {-1, 1}) _layers[height].push_back({{side * x, y}, 0, true});
    }
  }

  std::vector<Layer> _layers;
};

}  // namespace

M3LevelLayout MakeLayout(const Shape& shape, const Recipe& recipe) { return Maker(shape, recipe).Layout(); }

}  // namespace velmora::levels
