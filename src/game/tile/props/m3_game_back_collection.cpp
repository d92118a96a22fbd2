/*
 * Keeps the columns of tiles put aside above the tray, and marks which of them can be taken. Seats
 * and columns run in parallel by index, and both Add and Remove leave the last tile of a column as
 * its top.
 */
#include "game/tile/props/m3_game_back_collection.h"

#include <algorithm>
#include <utility>
#include "game/tile/tiles/m3_item_view.h"

namespace velmora {

void M3GameBackCollection::Init(std::vector<Vec3> seats) {
  _seats = std::move(seats);
  // Clear makes one column per seat, so the new seats must be stored first.
  Clear();
}

void M3GameBackCollection::ResetSeats(std::vector<Vec3> seats) {
  for (size_t column = 0; column < _columns.size(); ++column) {
    for (const M3ItemPtr& tile : _columns[column]) {
      // Each tile moves by the shift of its column's foot, so the old seats must last until the
      // loop ends. The new list needs a seat for each existing column.
      tile->itemInfo.SetOriginPos(tile->itemInfo.OriginPos + seats[column] - _seats[column]);
      tile->AdjustPos(tile->itemInfo.OriginPos);
    }
  }
  _seats = std::move(seats);
}

void M3GameBackCollection::Add(const M3ItemPtr& tile, int column) {
  _columns[column].push_back(tile);
  // The size already includes this tile, so the third sits three rises above the foot, at y + 0.3
  // and z - 0.6.
  const Vec3 place = _seats[column] + kRise * static_cast<float>(_columns[column].size());
  tile->itemInfo.joinCollection = true;
  tile->itemInfo.inCollectionIndex = column;
  tile->itemInfo.SetOriginPos(place);
  tile->BackToBackCollection(place, Bind(this, &M3GameBackCollection::SetListItemStatus));
}

void M3GameBackCollection::Remove(const M3ItemPtr& tile) {
  for (M3ItemList& column : _columns) std::erase(column, tile);
  // Removing the top exposes the tile below, which becomes takeable here.
  SetListItemStatus();
}

bool M3GameBackCollection::Contains(const M3ItemPtr& tile) const {
  return std::ranges::any_of(_columns, [&](const M3ItemList& column) { return std::ranges::count(column, tile) > 0; });
}

void M3GameBackCollection::Clear() { _columns.assign(_seats.size(), {}); }

void M3GameBackCollection::SetListItemStatus() {
  for (const M3ItemList& column : _columns) {
    for (const M3ItemPtr& tile : column) {
      // Taken in the air, it would never tell the tray that it has landed.
      if (tile->itemView->IsFlying()) continue;
      tile->state = tile == column.back() ? M3ItemState::InCollection : M3ItemState::InCollectionOverlap;
      tile->RefreshView();
    }
  }
}

}  // namespace velmora
