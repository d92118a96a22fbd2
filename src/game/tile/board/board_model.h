#pragma once

#include <stdexcept>
#include <vector>

#include "game/tile/board/m3_layer.h"

namespace velmora {

// A layout from which no board can be built.
class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The tiles of one layout and the rules of what covers what. It needs no scene, so tools and tests use it as it is.
//
// Tiles are filed in a grid of cells a tenth of a tile across, and keep their cell when they leave the board.
class BoardModel {
 public:
  BoardModel() = default;
  // Makes the tiles, without faces, links the twins and finds those that are uncovered. Throws LayoutError.
  explicit BoardModel(const M3LevelLayout& layout);

  // Every tile, layer by layer.
  M3ItemList AllItems() const;
  // The largest |x| and |y| in layout units, each with a margin of one cell, and the number of layers.
  Vec3Int MaxLayoutXYZ() const { return _extent; }
  int Rows() const { return _rows; }
  int Columns() const { return _columns; }
  // Null for an empty cell, and outside the grid.
  M3Item* At(int row, int column, int layer) const;
  M3Item* GetIfHaveTwins(const M3Item& tile) const;

  // Whether the cell is covered: when the board is built, and in play, where a gift box also covers the place below it.
  bool IsExistOverlap(int row, int column, int layer) const;
  bool IsExistOverlapAnyItem(int row, int column, int layer) const;
  // The tiles whose cells are less than a tile's width away, in the layers from `firstLayer` to `lastLayer`.
  std::vector<M3Item*> Around(int row, int column, int firstLayer, int lastLayer) const;

  // White is uncovered, gray covered.
  void ChangeM3ItemWhiteGray(M3Item& tile, bool white, bool refreshView);
  // A tile has left that cell.
  void UncoverBelow(int row, int column, int layer);
  // A tile has come back to that cell.
  void CoverBelow(int row, int column, int layer);
  // Makes the tile white or gray by what lies over it now.
  void RetestCover(M3Item& tile);

  // The heaps in which the tiles drop in when a level starts, each headed by its topmost tile.
  std::vector<M3ItemList> StartGroups() const;

  M3LayerList layerList;
  // The tiles in play, listed by the generator as it deals. Each stays here until its triple vanishes.
  M3ItemList leftItemList;
  // The uncovered tiles; likewise.
  M3ItemList topItemList;
  // Told of each tile that joins topItemList in play.
  Action<M3Item&> onUncovered;

 private:
  // Both ends included; what lies outside the grid is empty.
  struct Window {
    int firstRow, lastRow, firstColumn, lastColumn, firstLayer, lastLayer;
  };

  void PushItemTo3DSpace();
  void LinkTwins();
  void SetItemDefaultStatus();
  size_t IndexOf(int row, int column, int layer) const;
  // By layer, then row, then column.
  std::vector<M3Item*> TilesIn(const Window& window) const;

  Vec3Int _extent{0};
  int _rows = 0;
  int _columns = 0;
  std::vector<M3Item*> _cells;
};

}  // namespace velmora
