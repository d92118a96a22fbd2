#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string_view>

#include "drive/driver.h"

// Steps at an offer's end that the journeys of either mode's offers take.
namespace velmora {

// Keeps an offer's window open past the offer's end, `msLeft` from now: its timer then says that it has ended.
inline void KeepOpenPastTheEnd(Driver& game, int64_t msLeft, std::string_view timer) {
  game.Skip(static_cast<double>(msLeft) / 1000 + 5);
  game.Wait(2);
  EXPECT_EQ(game.TextOf(timer), "Ended");
}

// In a window whose offer has ended, the buy button that `tapBuy` taps closes it, asking for no payment.
inline void ExpectBuyToCloseUnsold(Driver& game, std::string_view window, const std::function<void()>& tapBuy) {
  tapBuy();
  game.WaitForGone(window);
  game.Wait(1);
  EXPECT_FALSE(game.Sees("SimulatedPurchase/ButtonPay"));
}

}  // namespace velmora
