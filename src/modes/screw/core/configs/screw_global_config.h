#pragma once

#include <string>
#include <string_view>

#include "configs/core/table.h"
#include "framework/core/singleton.h"
#include "modes/screw/core/configs/screw_rows.h"

namespace velmora::ScrewScripts {

// The mode's number settings by key, and its shop, sound, bundle, reward, boost, payer and pack tables, loaded once at
// start-up. A lookup that finds nothing gives null, an empty text or 0. A table whose file is missing keeps what it
// had.
class GlobalConfigManager : public Singleton<GlobalConfigManager> {
 public:
  // Throws TableError for a faulty table, and then keeps every table as it was.
  void InitTableConfigs();

  std::string GetGlobalConfigNumberValue(std::string_view key) const { return _tables.numbers.Value(key); }
  // 0 when the key is missing or its value is no whole number.
  int GetNumValue(std::string_view key) const;

  const Rows<TableShop>& GetTableShop() const { return _tables.shops.All(); }
  RowPtr<TableShop> GetTableShopByID(int id) const { return _tables.shops.Find(id); }
  // By the store's product id alone.
  RowPtr<TableShop> GetTableShopByPruchaseId(std::string_view productId) const {
    return _tables.shops.FindBy(&TableShop::product_id, productId);
  }
  const Rows<TableGuide>& GetTableGuides() const { return _tables.guides; }
  const Rows<TablePushNotification>& GetNotificationConfigs() const { return _tables.notifications; }
  // With its folder in front, if it has one.
  std::string GetSoundName(int id) const;
  std::string GetSoundPath(int id) const;
  RowPtr<TableBundle> GetTableBundleByShopID(int shopId) const {
    return _tables.bundles.FindBy(&TableBundle::shopItemId, shopId);
  }
  RowPtr<TableRewards> GetTableReward(int id) const { return _tables.rewards.Find(id); }
  const Rows<TableBoost>& GetTableBoosts() const { return _tables.boosts.All(); }
  RowPtr<TableBoost> GetTableBoost(int id) const { return _tables.boosts.Find(id); }
  const Rows<TableIAPLevel>& GetTableIapLevels() const { return _tables.iapLevels.All(); }
  const Rows<TablePack>& GetTablePack() const { return _tables.packs.All(); }

 private:
  struct Tables {
    SettingsTable numbers;
    KeyedTable<TableShop> shops;
    Rows<TableGuide> guides;
    Rows<TablePushNotification> notifications;
    KeyedTable<TableSound> sounds;
    KeyedTable<TableBundle> bundles;
    KeyedTable<TableRewards> rewards;
    KeyedTable<TableBoost> boosts;
    KeyedTable<TableIAPLevel> iapLevels;
    KeyedTable<TablePack> packs;
  };

  Tables _tables;
};

}  // namespace velmora::ScrewScripts
