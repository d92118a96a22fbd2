#pragma once

#include <string_view>

#include "economy/energy/lives.h"

namespace velmora {

// Spends the price in that currency and opens the reward window, which fills the lives and later calls back. False,
// with nothing done, when they are full or the currency is short.
bool BuyLivesRefill(Lives& lives, ResourceId life, ResourceId currency, int price, ItemChangeReason reason,
                    Action<> finishCall);
// The lives that the next rewarded ad of that placement gives: its first reward, if that is a life.
int LivesOfAd(std::string_view placement, ResourceId life);

}  // namespace velmora
