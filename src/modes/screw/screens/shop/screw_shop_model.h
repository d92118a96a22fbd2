#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/manager.h"
#include "modes/screw/core/configs/screw_rows.h"
#include "sdk/ad_config/ad_rows.h"
#include "shop/core/shop_core.h"

namespace velmora::ScrewScripts {

// The kinds of the screw shop's rows.
enum class StoreProductType {
  DecoCoin = 0,
  Coin = 1,
  Sale = 2,
  Bundle = 3,
  NewbieBundle = 4,
  ReviveGift = 5,
  PiggyBank = 6,
  GroupBundle = 7,
  NoAds = 8,
  Golden = 9,
  ActivityExtend = 10,
  ActivityBattlePass = 11,
  ThreeGiftPack = 12,
  FirstPayPack = 15,
};

// The screw mode's store: the main store's purchase steps, prices and special bundle on the screw tables, with the
// screw's pages, newcomer chain, revive gifts and first-purchase gate. Its paid events are "OnIAPItemPaidForSM" and
// "OnIAPItemPaidFailedForSM".
class ShopModel : public Manager<ShopModel>, public ShopCore {
 public:
  static constexpr auto kPaidEvent = "OnIAPItemPaidForSM";
  static constexpr auto kFailedEvent = "OnIAPItemPaidFailedForSM";
  // Rows that the first page leaves out, and those that are recorded and reported once.
  static constexpr int kSmallestCoins = 1;
  static constexpr int kSmallestBundle = 9;

  ShopModel();

  static bool IsType(const velmora::TableShop& row, StoreProductType type) {
    return row.productType == static_cast<int>(type);
  }

  void GetIPAReward(const Row& row, const std::string& transactionId, Delivery delivery = Delivery::OnTime);
  static void OnIapSucceedSendBI(const velmora::TableShop& row);
  // The newcomer pack's times, seconds of the clock `now`, kept within their lengths from it: a clock set back, or one
  // run ahead and put right, leaves no wait for the next pop, no period and no rest longer than its own.
  static void KeepNewcomerTimesWithinTheirLengths(int64_t now);

  Rows<velmora::TableShop> GetFirstPageShopList() const;
  Rows<velmora::TableShop> GetSecondPageShopList() const;
  Rows<velmora::TableShop> GetContinueShopList() const;
  Rows<velmora::TableShop> GetEnergyBundleShopList() const;
  Rows<velmora::TableShop> GetTMShopList() const;
  Row GetBattlePassShopInfo() const;

  // The newcomer pack or the revive gift to offer now, as its shop row and its pack; none when nothing is offered.
  std::optional<std::pair<Rows<velmora::TableShop>, Rows<TablePack>>> GetInfo(StoreProductType type);
  // Counts a show of the revive gift, and turns to the next list once a pack has been shown past its turn point.
  void CheckRevivePackShowTime(const Ad::SMPackPush& row, int& index, int& packId);
  // Counts the show when it answers true.
  bool CanFirstPayPackShow();

  bool HasPopRemoveAd = false;

 private:
  Component& Host() override { return *this; }
  void Grant(const Row& row, const std::string& transactionId, Delivery delivery) override {
    GetIPAReward(row, transactionId, delivery);
  }
  void PutFirst(Rows<velmora::TableShop>& page) const;
};

}  // namespace velmora::ScrewScripts
