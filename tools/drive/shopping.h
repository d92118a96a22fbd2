#pragma once

namespace velmora {

class Driver;

// The first coins on the shop's first page: the row, its product, how many coins it gives and what it costs.
inline constexpr int kFirstCoinsRow = 2;
inline constexpr auto kFirstCoinsProduct = "velmora.coins2";
inline constexpr int kFirstCoins = 1100;
inline constexpr int kFirstCoinsCents = 199;

// From the lobby, by the coin bar's plus, until the shop's first page is up.
void OpenShop(Driver& game);
// In the open shop, taps Buy on the first coins.
void TapBuyFirstCoins(Driver& game);
// In the open shop, shows its second page and taps Buy on the removal of ads.
void TapBuyNoAds(Driver& game);
// Until the store's next look for payments left undelivered, which comes within a minute of play, and two seconds
// more for what that look sets going.
void WaitForPaymentScan(Driver& game);

}  // namespace velmora
