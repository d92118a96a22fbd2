#include "drive/shopping.h"

#include <fmt/format.h>

#include "drive/driver.h"
#include "engine/scene/node.h"

namespace velmora {

void OpenShop(Driver& game) {
  game.Tap("CurrencyBarGroup0/ButtonAdd");
  game.WaitFor("ButtonShowMore");
}

void TapBuyFirstCoins(Driver& game) {
  game.Tap(game.Find(fmt::format("={}", kFirstCoins))->Parent()->Child("ButtonBuy"));
}

}  // namespace velmora
