#pragma once

#include "engine/core/wiring.h"

namespace velmora {

class M3Item;

// What a gift box asks of the board that it stands on as it gives out its tiles. The board fills it; until then a box
// gives nothing.
struct GiftBoxBoardPort {
  virtual ~GiftBoxBoardPort() = default;

  // Whether a tile stands where the box would put its next child.
  virtual bool IsExistDown(const M3Item& box) const { return true; }
  // A child that comes out of the box is white, and may be taken.
  virtual void ChangeM3ItemWhiteGray(M3Item& tile, bool white, bool refreshView) {}
  // An emptied box may have lain on another.
  virtual void RefreshAllGiftBox() {}
};
inline Port<GiftBoxBoardPort> giftBoxBoard{"GiftBoxBoard"};

}  // namespace velmora
