#pragma once

#include <span>
#include <vector>

#include "engine/data/fields.h"

namespace velmora {

NAMED_ENUM(CardEnum, Normal, Gold, Wrap, Curtain_Open, Twins, Curtain_Close, Gift);
NAMED_ENUM(AreaEnumNew, Normal, Stack);
NAMED_ENUM(AreaEnum, Normal, Stack);

// One layer of a board. Each entry of `t` is a tile: its two grid coordinates come first, then from the fourth place on
// its code, its area and its group of tile types. What a short entry lacks reads as zero.
struct M3LevelLayer {
  using Entry = std::span<const int>;

  std::vector<std::vector<int>> t;
  int totalCellAmount = 0;

  static CardEnum GetCardEnum(Entry entry);
  // How many tiles a gift box holds.
  static int GetGiftCounts(Entry entry);
  static AreaEnumNew GetAreaEnumNew(Entry entry);
  static int GetTileTypeGroupID(Entry entry);
  // The older notion of areas, in which every tile is normal.
  static AreaEnum GetAreaEnum(Entry) { return AreaEnum::Normal; }

  CardEnum GetCardEnum(int index) const;
  AreaEnum GetAreaEnum(int) const { return AreaEnum::Normal; }

  FIELDS(M3LevelLayer, t, totalCellAmount);
};

// Where a level's tiles lie.
struct M3LevelLayout {
  // From the bottom up.
  std::vector<M3LevelLayer> l;
  int totalCellAmount = 0;

  FIELDS(M3LevelLayout, l, totalCellAmount);
};

}  // namespace velmora
