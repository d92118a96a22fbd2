/*
 * Keeps the tiles of a level in a three-dimensional grid and works out which of them are covered.
 * Construction files each tile under a single cell, links twins and marks the uncovered tiles;
 * later, UncoverBelow and CoverBelow update the neighbourhood of a tile that leaves or returns.
 * Cover tests look up tiles through TilesIn, and changes of cover go through
 * ChangeM3ItemWhiteGray, which keeps topItemList in step. The layers own the tiles, while the grid
 * holds plain pointers to them.
 */
#include "game/tile/board/board_model.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <unordered_set>

namespace velmora {
namespace {

constexpr int kCell = M3Const::kM3RowWidth;
constexpr int kTile = M3Const::kCheckLength;
// Tiles overlap when their cells are at most this far apart.
constexpr int kReach = kTile - 1;
// Far beyond any screen; it keeps a damaged file from asking for a grid of gigabytes.
constexpr int kFarthestPosition = 5000;

int RowOf(const M3Item& tile) { return tile.itemInfo.spaceY; }

// A child that has come out stands below its box, and covers only the rows down there.
bool StandsOver(const M3Item& child, int row) { return child.HasBornOut && row < RowOf(*child.ParentGiftItem()); }

}  // namespace

BoardModel::BoardModel(const M3LevelLayout& layout) {
  for (const M3LevelLayer& data : layout.l) {
    const auto layer = std::make_shared<M3Layer>();
    // Layers are numbered from 1, and PushItemTo3DSpace takes the 1 off again to get the grid's
    // layer.
    layer->InitData(data, static_cast<int>(layerList.size()) + 1);
    layerList.push_back(layer);
  }
  // The grid must be filled first, because linking twins and testing cover both look tiles up in
  // it.
  PushItemTo3DSpace();
  LinkTwins();
  SetItemDefaultStatus();
}

M3ItemList BoardModel::AllItems() const {
  M3ItemList tiles;
  for (const auto& layer : layerList) tiles.insert(tiles.end(), layer->itemList.begin(), layer->itemList.end());
  return tiles;
}

// Positions are centred on zero, so the grid reaches equally far both ways and each position is
// shifted by the extent. With tiles out to 3 * kCell on either side, the extent is 4 * kCell: the
// tile at -3 * kCell goes to column 1 and the one at 3 * kCell to column 7.
void BoardModel::PushItemTo3DSpace() {
  const M3ItemList tiles = AllItems();
  _extent = {kCell, kCell, static_cast<int>(layerList.size())};
  for (const M3ItemPtr& tile : tiles) {
    const M3ItemInfo& info = tile->itemInfo;
    // Widened to 64 bits because the smallest int has no positive counterpart. The narrower abs
    // below relies on this test having passed.
    if (std::max(std::llabs(info.posX), std::llabs(info.posY)) > kFarthestPosition) {
      throw LayoutError(fmt::format("tile {} lies far off the board", tile->ID));
    }
    _extent.x = std::max(_extent.x, std::abs(info.posX) + kCell);
    _extent.y = std::max(_extent.y, std::abs(info.posY) + kCell);
  }
  _rows = 2 * _extent.y / kCell + kTile;
  _columns = 2 * _extent.x / kCell + kTile;
  // The index of the first cell past the last layer is the number of cells. It depends on _rows
  // and _columns, which must be set before.
  _cells.assign(IndexOf(0, 0, _extent.z), nullptr);

  for (const M3ItemPtr& tile : tiles) {
    M3ItemInfo& info = tile->itemInfo;
    info.spaceX = (info.posX + _extent.x) / kCell;
    // A gift child is filed as many rows below its position as its index says. The shift alone
    // gives at least row 1, so only that subtraction can make the row negative.
    info.spaceY = (info.posY + _extent.y) / kCell - tile->GiftChildIndex;
    info.spaceZ = info.LayerId - 1;
    if (info.spaceY < 0) {
      throw LayoutError(fmt::format("gift box {} has no room below it for its tiles", tile->ParentGiftItem()->ID));
    }
    _cells[IndexOf(info.spaceY, info.spaceX, info.spaceZ)] = tile.get();
  }
}

void BoardModel::LinkTwins() {
  for (const M3ItemPtr& tile : AllItems()) {
    // The partner is looked for on the right only, so the left twin makes the link in both
    // directions. A right twin with nothing beyond it finds no partner and is skipped.
    M3Item* partner = tile->CurCardEnum == CardEnum::Twins ? GetIfHaveTwins(*tile) : nullptr;
    if (!partner) continue;
    tile->SetTwinsM3Item(partner->shared_from_this());
    partner->SetTwinsM3Item(tile);
  }
}

void BoardModel::SetItemDefaultStatus() {
  // The generators draw from the uncovered tiles by position, so their order is part of a repeatable deal.
  std::vector<M3Item*> tiles = TilesIn({0, _rows, 0, _columns, 0, _extent.z});
  // TilesIn lists layer by layer; this orders by row, then column, then layer. Each tile comes
  // from its own cell, so there are no ties.
  std::ranges::sort(tiles, {}, [](const M3Item* tile) {
    const Vec3Int cell = tile->PosInSpace();
    return std::tuple(cell.y, cell.x, cell.z);
  });
  for (M3Item* tile : tiles) {
    const Vec3Int cell = tile->PosInSpace();
    if (!IsExistOverlap(cell.y, cell.x, cell.z)) ChangeM3ItemWhiteGray(*tile, true, false);
  }
}

// Neighbouring columns lie side by side, which TilesIn relies on to walk a row by pointer. There
// is no range check here; At has one.
size_t BoardModel::IndexOf(int row, int column, int layer) const {
  return (static_cast<size_t>(layer) * _rows + row) * _columns + column;
}

M3Item* BoardModel::At(int row, int column, int layer) const {
  const bool inside = row >= 0 && row < _rows && column >= 0 && column < _columns && layer >= 0 && layer < _extent.z;
  return inside ? _cells[IndexOf(row, column, layer)] : nullptr;
}

M3Item* BoardModel::GetIfHaveTwins(const M3Item& tile) const {
  const Vec3Int cell = tile.PosInSpace();
  return At(cell.y, cell.x + kTile, cell.z);
}

// Both ends of a window are included, and parts outside the grid are cut off, so callers may pass
// bounds beyond it. A tile is found by the one cell it is filed under, not by the others it
// spreads over.
std::vector<M3Item*> BoardModel::TilesIn(const Window& window) const {
  const int lastLayer = std::min(window.lastLayer, _extent.z - 1);
  const int lastRow = std::min(window.lastRow, _rows - 1);
  const int firstColumn = std::max(window.firstColumn, 0);
  const int lastColumn = std::min(window.lastColumn, _columns - 1);

  std::vector<M3Item*> tiles;
  for (int layer = std::max(window.firstLayer, 0); layer <= lastLayer; ++layer) {
    for (int row = std::max(window.firstRow, 0); row <= lastRow; ++row) {
      M3Item* const* cells = &_cells[IndexOf(row, 0, layer)];
      for (int column = firstColumn; column <= lastColumn; ++column) {
        if (cells[column]) tiles.push_back(cells[column]);
      }
    }
  }
  return tiles;
}

std::vector<M3Item*> BoardModel::Around(int row, int column, int firstLayer, int lastLayer) const {
  return TilesIn({row - kReach, row + kReach, column - kReach, column + kReach, firstLayer, lastLayer});
}

// Looks through all higher layers, not just the next. A gift child covers only once it has come
// out, and a box only while its count is above 0.
bool BoardModel::IsExistOverlap(int row, int column, int layer) const {
  const auto covers = [row](const M3Item* tile) {
    if (!tile->CanAutoMatch()) return false;
    if (tile->IsGiftChild) return StandsOver(*tile, row);
    return !tile->IsGiftBox() || tile->giftBoxCurCount > 0;
  };
  for (int above = layer + 1; above < _extent.z; ++above) {
    if (std::ranges::any_of(Around(row, column, above, above), covers)) return true;
  }
  return false;
}

// Stricter than IsExistOverlap: children still inside their box cover as well, and the search goes
// kTile rows further up for boxes and children. If kTile were 8, a tile at row 10 could be covered
// by an ordinary tile at rows 3 to 17, but by a box at rows 3 to 25.
bool BoardModel::IsExistOverlapAnyItem(int row, int column, int layer) const {
  const auto covers = [row](const M3Item* tile) {
    if (!tile->CanAutoMatch()) return false;
    if (tile->IsGiftChild) return !tile->HasBornOut || StandsOver(*tile, row);
    return tile->IsGiftBox() ? tile->giftBoxCurCount > 0 : RowOf(*tile) <= row + kReach;
  };
  for (int above = layer + 1; above < _extent.z; ++above) {
    const Window window{row - kReach, row + kTile + kReach, column - kReach, column + kReach, above, above};
    if (std::ranges::any_of(TilesIn(window), covers)) return true;
  }
  return false;
}

// A tile is in topItemList at most once, and onUncovered is called only when it is newly added,
// after the list has changed. Since the list may grow or shrink here, do not call this while
// iterating over it.
void BoardModel::ChangeM3ItemWhiteGray(M3Item& tile, bool white, bool refreshView) {
  const M3ItemPtr shared = tile.shared_from_this();
  if (!white) {
    tile.SetAsBottom(refreshView);
    std::erase(topItemList, shared);
    return;
  }
  tile.SetAsTop(refreshView);
  if (std::ranges::find(topItemList, shared) != topItemList.end()) return;
  topItemList.push_back(shared);
  onUncovered(tile);
}

// The tile that left must have stopped covering before this call, or the test would still find it
// in the grid. Each candidate is tested against all layers above it, since another tile may still
// lie on it.
void BoardModel::UncoverBelow(int row, int column, int layer) {
  for (M3Item* tile : Around(row, column, 0, layer - 1)) {
    const Vec3Int cell = tile->PosInSpace();
    if (tile->IsCanUpToTop() && !IsExistOverlapAnyItem(cell.y, cell.x, cell.z))
      ChangeM3ItemWhiteGray(*tile, true, true);
  }
}

// The tile that came back covers what it overlaps, so unlike UncoverBelow this needs no search of
// the layers above. An empty cell is allowed: then no tile is left out as the returned one.
void BoardModel::CoverBelow(int row, int column, int layer) {
  const M3Item* returned = At(row, column, layer);
  // A box's children are filed up to a tile above the place where they stand.
  const int extraRows = returned && (returned->IsGiftBox() || returned->IsGiftChild) ? 0 : kTile;
  const Window window{row - kReach, row + extraRows + kReach, column - kReach, column + kReach, 0, layer};
  for (M3Item* tile : TilesIn(window)) {
    if (tile == returned || tile->state != M3ItemState::Normal) continue;
    // The window's lower end is already within reach, so only the upper end is checked. The rows
    // beyond it serve gift children alone.
    const bool overlaps = RowOf(*tile) - row < kTile;
    // Nothing would uncover again a child that a mere neighbour in its own layer had covered.
    const bool standsBelow = tile->IsGiftChild && tile->itemInfo.spaceZ < layer;
    if (overlaps || standsBelow) ChangeM3ItemWhiteGray(*tile, false, true);
  }
}

void BoardModel::RetestCover(M3Item& tile) {
  const Vec3Int cell = tile.PosInSpace();
  ChangeM3ItemWhiteGray(tile, !IsExistOverlapAnyItem(cell.y, cell.x, cell.z), true);
}

// Puts each tile in exactly one group. Going down from the top layer, a tile not yet taken heads a
// new group and claims the free tiles near it in all lower layers; where two heads could claim a
// tile, the earlier one gets it.
std::vector<M3ItemList> BoardModel::StartGroups() const {
  std::vector<M3ItemList> groups;
  std::unordered_set<const M3Item*> grouped;
  for (int layer = _extent.z - 1; layer >= 0; --layer) {
    for (M3Item* head : TilesIn({0, _rows, 0, _columns, layer, layer})) {
      if (!grouped.insert(head).second) continue;
      // The reference stays valid because no group is added until this one is complete.
      M3ItemList& group = groups.emplace_back(M3ItemList{head->shared_from_this()});
      const Vec3Int cell = head->PosInSpace();
      for (int below = layer - 1; below >= 0; --below) {
        // Wider than an overlap, so tiles that merely lie near the head join too. If kTile were 8,
        // a head at row 10 would claim rows 2 to 25.
        const Window window{cell.y - kTile, cell.y + kTile + kReach, cell.x - kTile, cell.x + kTile + kReach, below,
                            below};
        for (M3Item* tile : TilesIn(window)) {
          if (grouped.insert(tile).second) group.push_back(tile->shared_from_this());
        }
      }
    }
  }
  return groups;
}

}  // namespace velmora
