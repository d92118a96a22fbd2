#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "economy/wallet/res_data.h"
#include "engine/core/ordered_map.h"
#include "engine/render/sprite.h"
#include "liveops/core/activities/activity_opening.h"
#include "liveops/core/config_hub/module_rows.h"
#include "liveops/threegiftpack/three_gift_rows.h"
#include "proto/velmora_bi.enums.h"
#include "storage/core/storage_containers.h"
#include "storage/records/activities/offer_records.h"

namespace velmora {

// What one mode's three-gift offer does its own way. The rest is ThreeGiftPackOffer, which every mode shares.
struct ThreeGiftTraits {
  using Records = StorageDictionary<std::string, StorageThreeGiftPackActivity>;

  std::string_view activityType;
  ConfigManagerBase& (*module)();
  // The records of every run of the activity, by its id.
  Records& (*records)();
  // Raised by the mode's shop once a purchase is paid and delivered.
  std::string_view paidEvent;
  // Whether the offer puts a bought pack into the wallet itself. Where the shop's delivery of the row does it, the
  // pack's items only show and fly.
  bool offerCredits = true;
  ItemChangeReason reason{};
  std::string_view mainWindow;
  std::string_view collectWindow;
  std::string_view homeButton;
  // Raised when the player has tapped the collect window away.
  std::string_view collectedEvent;
  // "ThreeGiftPackMain_hide"
  std::string_view mainHideState;
  // Empty where a tap on the collect window closes it at once.
  std::string_view collectHideState;
  GameEventType iconEvent{};
  GameEventType joinEvent{};

  // Which levels the opening thresholds count.
  ActivityOpening::Levels levels = ActivityOpening::Levels::Tile;
  // The mode's shop: the price text of a row, and its purchase.
  std::string (*price)(int shopId) = nullptr;
  void (*purchase)(int shopId) = nullptr;
  // The level that the analytics report.
  int (*levelNumber)() = nullptr;
  // Opens the mode's shop once the offer that a coin shortfall of that source opened is closed.
  void (*openShopAfterShortfall)(int sourceType) = nullptr;
  // Whether a collected pack flies to the bars now; it does not in a level.
  bool (*flyCollected)() = nullptr;
  // Whether the offer also shows to a player who has run out of energy.
  bool popsWhenOutOfEnergy = true;
  // Whether the check on the way home opens the window itself; otherwise the home's queue opens it.
  bool popupOpensWindow = true;
  // Whether closing the window at home tells the way home that its popup has ended.
  bool endsHomePopup = false;
  // The picture of a coin reward in the offer window.
  std::string_view coinAtlas = "CoomonAtlas";
  std::string_view coinIcon = "icon_coin_04";
  // The super pack's label, with the discount as {0}; empty, the label is the percent alone, "60%".
  std::string_view discountText = "UI_ThreeGiftPack_buyall";
  std::string_view discountLabel = "Root/BuyAll/Text";
  // The items of the offer window and of the collect window.
  std::string_view offerItem = "UI/Activities/ThreeGiftPack/Prefabs/p_ThreeGiftPackItem";
  std::string_view collectItem = "UI/Activities/ThreeGiftPack/Prefabs/p_ThreeGiftPackCollectItem";
  // The low pack of four items and the centre pack of five have places of their own.
  bool fixedSlots = true;
  // Where the mode's items are not the wallet's resources: an item's picture, and its amount as the windows show it.
  SpritePtr (*itemSprite)(int itemId) = nullptr;
  std::string (*amountText)(int itemId, int count) = nullptr;
  // What stands before each amount in the collect window.
  std::string_view collectPrefix = "x";
  // How the offer window writes an amount of the wallet's resources.
  std::string (ResData::*offerAmount)() const = &ResData::GetNumStr;
};

// The offer as the window shows it. A pack is null when its id has no row.
struct ThreeGiftPackModel {
  RowPtr<ThreeGift::RewardsThree> reward1;
  RowPtr<ThreeGift::RewardsThree> reward2;
  RowPtr<ThreeGift::RewardsThree> reward3;
  RowPtr<ThreeGift::RewardsThree> superReward;
  int discount = 0;

  // Low, centre, high and super, the order in which a purchase is matched.
  std::array<RowPtr<ThreeGift::RewardsThree>, 4> Packs() const { return {reward1, reward2, reward3, superReward}; }
};

// The rules that every mode's three-gift offer follows: which offer the player's group gets, the four packs, which of
// them a purchase buys, the popup interval and what a bought pack holds. One purchase ends the offer for that run of
// the activity. When the activity is open is for the mode's manager to say.
class ThreeGiftPackOffer {
 public:
  using Pack = RowPtr<ThreeGift::RewardsThree>;

  explicit ThreeGiftPackOffer(const ThreeGiftTraits& traits) : _traits(traits) {}
  const ThreeGiftTraits& Traits() const { return _traits; }

  // Reads the offers, gives the record the first mapping's offer if it has none, and takes that offer up with the
  // packs. False while no offer has the record's id.
  bool SetUp(StorageThreeGiftPackActivity& record);
  // Reads the offers and takes the current mapping's offer again.
  void Rechoose(StorageThreeGiftPackActivity& record);

  // Null until an offer is taken up.
  const RowPtr<ThreeGift::ActivityConfig>& Current() const { return _current; }
  RowPtr<ThreeGift::ActivityConfig> GetActivityConfig(int id) const;
  // The server's mapping rows, or else the fallback's as first read.
  Rows<ThreeGift::Mapping> GetCommons();
  RowPtr<ThreeGift::Mapping> GetCommon() { return FirstRow(GetCommons()); }

  // Nothing without an offer, or when it names fewer than three packs. Whether the activity is open is not asked.
  std::optional<ThreeGiftPackModel> BuildModel() const;
  // The pack that a purchase of the shop row buys: the first of low, centre, high and super that it sells.
  static Pack Match(const ThreeGiftPackModel& model, int shopId);
  // Any pack of the module that the row sells, for a payment that lands while the offer can't take it.
  Pack FindPackSoldAs(int shopId) const;
  // Ids paired with amounts, as far as the shorter list goes.
  static ResList Rewards(const ThreeGift::RewardsThree& pack);
  // Whether the offer may pop up by itself again, by the server's clock in milliseconds.
  bool PopupDue(const StorageThreeGiftPackActivity& record, int64_t now) const;
  // The collect window's rows: the first three, then the rest.
  static std::pair<ResList, ResList> CollectRows(const ResList& rewards);

 private:
  void ReadConfigs();
  void ChooseOffer(StorageThreeGiftPackActivity& record);
  bool TakeUp(const StorageThreeGiftPackActivity& record);

  const ThreeGiftTraits& _traits;
  OrderedMap<int, RowPtr<ThreeGift::ActivityConfig>> _configs;
  OrderedMap<int, Pack> _packs;
  KeptRows<void, ThreeGift::Mapping> _commons;
  RowPtr<ThreeGift::ActivityConfig> _current;
};

}  // namespace velmora
