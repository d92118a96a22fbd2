#include "drive/shopping.h"

#include <string>

#include "drive/driver.h"
#include "engine/scene/node.h"
#include "shop/iap/iap_manager.h"

namespace velmora {

void OpenShop(Driver& game) {
  game.Tap("CurrencyBarGroup0/ButtonAdd");
  game.WaitFor("ButtonShowMore");
}

void TapBuyFirstCoins(Driver& game) {
  constexpr float kLowestTap = 1100;
  const Ref<Node> button = game.Find("=" + std::to_string(kFirstCoins))->Parent()->Child("ButtonBuy");
  // The passes' gold pass offers may stand above the coins.
  for (int drag = 0; drag < 5 && game.PixelOf(button).y > kLowestTap; ++drag) game.Drag({384, 1000}, {384, 500});
  game.Wait(0.5);
  game.Tap(button);
}

void WaitForPaymentScan(Driver& game) {
  const auto scans = [] { return IAPManager::Current()->PaymentScans(); };
  const int before = scans();
  game.WaitUntil(
      "the store's next look for unfinished payments", [&] { return scans() > before; },
      IAPManager::checkPendingPurchaseInterval + 1);
  game.Wait(2);
}

}  // namespace velmora
