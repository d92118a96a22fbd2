#include "drive/shopping.h"

#include <string>

#include "drive/driver.h"
#include "engine/data/format.h"
#include "engine/scene/node.h"
#include "shop/iap/iap_manager.h"

namespace velmora {

void OpenShop(Driver& game) {
  game.Tap("CurrencyBarGroup0/ButtonAdd");
  game.WaitFor("ButtonShowMore");
}

void TapBuyFirstCoins(Driver& game) {
  constexpr float kLowestTap = 1100;
  // The shop groups the amount as the player's language does.
  const Ref<Node> button = game.Find("=" + FormatValue(kFirstCoins, "N0"))->Parent()->Child("ButtonBuy");
  // The passes' gold pass offers may stand above the coins.
  for (int drag = 0; drag < 5 && game.PixelOf(button).y > kLowestTap; ++drag) game.Drag({384, 1000}, {384, 500});
  game.Wait(0.5);
  game.Tap(button);
}

void TapBuyNoAds(Driver& game) {
  constexpr float kLowestTap = 1100;
  game.Tap("ButtonShowMore");
  const Ref<Node> button = game.WaitFor("=No Ads")->Parent()->Child("ButtonBuy");
  // It lies below the bundles, and out of the view again at the list's end: slow, short drags stop on it.
  for (int drag = 0; drag < 10 && game.PixelOf(button).y > kLowestTap; ++drag) game.Drag({384, 1100}, {384, 800}, 0.6);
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
