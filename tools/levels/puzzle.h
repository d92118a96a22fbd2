#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "game/tile/tiles/m3_item.h"

namespace velmora::levels {

// A dealt board reduced to its rules, for players that are programs. It plays by taps alone, without props.
class Puzzle {
 public:
  static constexpr int kMostTiles = 320;
  static constexpr int kMostKinds = 48;
  using TileSet = std::bitset<kMostTiles>;

  struct Position {
    TileSet left;
    TileSet uncovered;
    TileSet closedCurtains;
    // By kind.
    std::array<uint8_t, kMostKinds> tray{};
    int trayCount = 0;
  };

  // Starts from the state that the tiles are in, so a level that is being played will do. Throws std::length_error
  // for more tiles or kinds than it can hold.
  Puzzle(const M3ItemList& allItems, int seats);

  const Position& Start() const { return _start; }
  int Seats() const { return _seats; }
  static bool IsWon(const Position& position) { return position.left.none() && position.trayCount == 0; }

  // The tiles that can be tapped; none once the tray is full.
  void ListMoves(const Position& position, std::vector<int>& moves) const;
  void Take(Position& position, int tile) const;

  const M3ItemPtr& Item(int tile) const { return _tiles[tile].item; }
  int KindOf(int tile) const { return _tiles[tile].kind; }
  int KindCount() const { return static_cast<int>(_tilesOfKind.size()); }
  const std::vector<int>& TilesOfKind(int kind) const { return _tilesOfKind[kind]; }
  // Twins and curtains: those that cannot always be taken when they are uncovered.
  const TileSet& Awkward() const { return _awkward; }
  // The tile, and all that has to be taken before it or with it.
  const TileSet& PathTo(int tile) const { return _tiles[tile].path; }

 private:
  struct Tile {
    M3ItemPtr item;
    int kind = 0;
    int twin = -1;
    TileSet blockers = {};
    std::vector<int> blocked = {};
    TileSet path = {};
  };

  void LinkTiles();
  const TileSet& TracePath(int tile);
  void Seat(Position& position, int kind) const;
  void Lift(Position& position, int tile) const;

  int _seats;
  std::vector<Tile> _tiles;
  std::vector<std::vector<int>> _tilesOfKind;
  TileSet _curtains;
  TileSet _awkward;
  Position _start;
};

}  // namespace velmora::levels
