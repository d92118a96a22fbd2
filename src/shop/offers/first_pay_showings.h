#pragma once

#include <functional>
#include <optional>

#include "shop/core/ports.h"
#include "storage/records/shop_records.h"

namespace velmora {

// The showings of the first-purchase pack, in any mode that sells one. The packs of the push rule's chain show in
// turn, each its number of times; at most the daily limit on one server day, and never within the pause after the
// last showing. A pack waits until the player has passed its level, and nothing shows to a player who has paid or
// has bought the pack. True when it may show now; that showing is counted in the record.
bool TakeFirstPayPackShowing(StorageFirstPayPackData& data, const std::optional<FirstPayPackShopPort::Push>& push,
                             int passedLevels, const std::function<std::optional<int>(int packId)>& unlockLevel);

}  // namespace velmora
