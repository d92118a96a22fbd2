#pragma once

#include <vector>

#include "game/tile/tiles/m3_item.h"

namespace velmora {

// The holding area above the tray: columns of tiles put aside by the super back, of which the top ones can be taken.
class M3GameBackCollection {
 public:
  // From each tile of a column to the one on top of it, and from a column's foot to its first tile.
  static constexpr Vec3 kRise{0, 0.1f, -0.2f};

  // One world position for the foot of each column.
  void Init(std::vector<Vec3> seats);
  // Moves the columns, with their tiles.
  void ResetSeats(std::vector<Vec3> seats);
  void Add(const M3ItemPtr& tile, int column);
  void Remove(const M3ItemPtr& tile);
  bool Contains(const M3ItemPtr& tile) const;
  void Clear();

  // Each from the bottom up.
  const std::vector<M3ItemList>& Columns() const { return _columns; }

 private:
  void SetListItemStatus();

  std::vector<Vec3> _seats;
  std::vector<M3ItemList> _columns;
};

}  // namespace velmora
