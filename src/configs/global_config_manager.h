#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "configs/rows/global_rows.h"
#include "framework/core/singleton.h"

namespace velmora {

// The sound's name with its folder in front, if it has one.
std::string FullSoundName(const TableSound& sound);

// The tables that the whole game shares. A lookup that finds nothing gives null, an empty text or 0.
class GlobalConfigManager : public Singleton<GlobalConfigManager> {
 public:
  // These throw TableError, and then leave every table as it was. A table whose text has no rows keeps those it had.
  void InitTableConfigs();
  void InitDailySignConfig();

  std::string GetGlobalConfigNumberValue(std::string_view key) const;
  int GetNumValue(std::string_view key) const;

  const Rows<TableShop>& GetTableShop() const { return _global.shops.All(); }
  RowPtr<TableShop> GetTableShopByID(int id) const { return _global.shops.Find(id); }
  RowPtr<TableShop> GetTableShopByPruchaseId(std::string_view purchaseId) const;
  RowPtr<TableBundle> GetTableBundleByShopID(int shopID) const;
  const Rows<TableIAPLevel>& GetTableIapLevels() const { return _global.iapLevels.All(); }
  const Rows<TablePack>& GetTablePack() const { return _global.packs.All(); }

  RowPtr<TableItem> GetTableItem(int id) const { return _global.items.Find(id); }
  RowPtr<TableRewards> GetTableReward(int id) const { return _global.rewards.Find(id); }
  RowPtr<TableBoost> GetTableBoost(int id) const { return _global.boosts.Find(id); }
  const Rows<TableBoost>& GetTableBoosts() const { return _global.boosts.All(); }
  RowPtr<TableChest> GetTableChest(int id) const { return _global.chests.Find(id); }
  RowPtr<TableChestItem> GetTableChestItem(int id) const { return _global.chestItems.Find(id); }
  // The first three star chests take turns as the count rises.
  RowPtr<TableStarChest> GetTableStarChest(int count) const;
  RowPtr<TableDailyBonus> GetTableDailyBonus(int id) const { return _global.dailyBonuses.Find(id); }

  RowPtr<TableMisteryGift> GetTableMysteryGift(int id) const { return _global.mysteryGifts.Find(id); }
  RowPtr<TableMisteryGift> GetLastMysteryGift() const;
  RowPtr<TableRvReward> GetTableRvReward(int id) const { return _global.rvRewards.Find(id); }
  const Rows<TableRvReward>& GetTableRvRewards() const { return _global.rvRewards.All(); }
  RowPtr<TableWingRV> GetWingRvConfig(bool isHaveMagicWand) const;
  const Rows<TableSettlementMultiple>& GetTableSettlementMultiple() const { return _global.multiples.All(); }

  const Rows<TableGuide>& GetTableGuides() const { return _global.guides; }
  const Rows<TablePushNotification>& GetNotificationConfigs() const { return _global.notifications; }
  std::string GetSoundPath(int soundId) const;
  // With its folder in front, if it has one.
  std::string GetSoundName(int soundId) const;

  const Rows<TableDailySign>& DailySignDatas() const { return _signIn.days.All(); }
  RowPtr<TableDailySign> GetTableDailySign(int id) const { return _signIn.days.Find(id); }
  // Whether the sign-in grants the node, by itself or together with another.
  bool IsDailySignRoomNode(int roomNodeId) const { return _signIn.grantedNodes.contains(roomNodeId); }
  // Whether the node has others that come with it, and which.
  bool GetRoomNodeIsDailySign(int roomNodeId) const { return _signIn.nodeSets.Find(roomNodeId) != nullptr; }
  std::vector<int> GetRoomNodes(int roomNodeId) const;

 private:
  struct GlobalTables {
    SettingsTable settings;
    KeyedTable<TableItem> items;
    KeyedTable<TableMisteryGift> mysteryGifts;
    KeyedTable<TableShop> shops;
    KeyedTable<TableChest> chests;
    KeyedTable<TableChestItem> chestItems;
    KeyedTable<TableStarChest> starChests;
    Rows<TableGuide> guides;
    Rows<TablePushNotification> notifications;
    KeyedTable<TableSound> sounds;
    KeyedTable<TableWingRV> wings;
    KeyedTable<TableSettlementMultiple> multiples;
    KeyedTable<TableRvReward> rvRewards;
    KeyedTable<TableDailyBonus> dailyBonuses;
    KeyedTable<TableBundle> bundles;
    KeyedTable<TableRewards> rewards;
    KeyedTable<TableBoost> boosts;
    KeyedTable<TableIAPLevel> iapLevels;
    KeyedTable<TablePack> packs;
  };

  struct SignInTables {
    KeyedTable<TableDailySign> days;
    KeyedTable<TableRoomNodeCfg> nodeSets;
    SettingsTable settings;
    std::unordered_set<int> grantedNodes;
  };

  GlobalTables _global;
  SignInTables _signIn;
};

}  // namespace velmora
