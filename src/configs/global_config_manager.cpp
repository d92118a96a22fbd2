/*
 * Holds two sets of tables, the global ones and the daily sign-in's, and answers lookups from
 * them. InitTableConfigs loads both; each is built as a local set and moved in when complete, and
 * a table without new rows keeps those held. Settings are looked for in the global set first and
 * then in the sign-in's. The other lookups go to one table each and give null, an empty text or an
 * empty list when it has nothing to offer.
 */
#include "configs/global_config_manager.h"

#include "configs/config_const.h"
#include "configs/table_manager.h"
#include "engine/core/numbers.h"
#include "framework/utils/string_utils.h"

namespace velmora {
namespace {

// For this reward, the count is a node's id.
constexpr int kRoomNodeReward = 1005;

// Only the nodes at the head of a day's rewards count.
std::unordered_set<int> GrantedNodes(const Rows<TableDailySign>& days, const KeyedTable<TableRoomNodeCfg>& nodeSets) {
  std::unordered_set<int> nodes;
  for (const auto& day : days) {
    const size_t count = std::min(day->rewardIds.size(), day->rewardCount.size());
    // The loop ends at the first reward of another kind. With ids {1005, 1005, 7, 1005} and counts
    // {11, 12, 50, 13}, nodes 11 and 12 are taken and 13 is not. A node that also names a set adds
    // the set's nodes beside itself.
    for (size_t i = 0; i < count && day->rewardIds[i] == kRoomNodeReward; ++i) {
      nodes.insert(day->rewardCount[i]);
      if (const auto set = nodeSets.Find(day->rewardCount[i])) nodes.insert(set->rewards.begin(), set->rewards.end());
    }
  }
  return nodes;
}

template <class T>
SettingsTable ReloadSettings(const SettingsTable& held) {
  const auto rows = TableManager::Instance().TryGetTable<T>();
  // Unique throws TableError on a repeated key, which ends the load before either set is replaced.
  return rows ? SettingsTable::Unique(*rows) : held;
}

}  // namespace

void GlobalConfigManager::InitTableConfigs() {
  TableManager& tables = TableManager::Instance();
  tables.InitLocation(TableFolders::kGlobal);
  const GlobalTables& held = _global;
  GlobalTables loaded{
      .settings = ReloadSettings<TableGlobalConfigNumber>(held.settings),
      .items = tables.GetTableOr(held.items.All()),
      .mysteryGifts = tables.GetTableOr(held.mysteryGifts.All()),
      .shops = tables.GetTableOr(held.shops.All()),
      .chests = tables.GetTableOr(held.chests.All()),
      .chestItems = tables.GetTableOr(held.chestItems.All()),
      .starChests = tables.GetTableOr(held.starChests.All()),
      .guides = tables.GetTableOr(held.guides),
      .notifications = tables.GetTableOr(held.notifications),
      .sounds = tables.GetTableOr(held.sounds.All()),
      .wings = tables.GetTableOr(held.wings.All()),
      .multiples = tables.GetTableOr(held.multiples.All()),
      .rvRewards = tables.GetTableOr(held.rvRewards.All()),
      .dailyBonuses = tables.GetTableOr(held.dailyBonuses.All()),
      .bundles = tables.GetTableOr(held.bundles.All()),
      .rewards = tables.GetTableOr(held.rewards.All()),
      .boosts = tables.GetTableOr(held.boosts.All()),
      .iapLevels = tables.GetTableOr(held.iapLevels.All()),
      .packs = tables.GetTableOr(held.packs.All()),
  };
  // Runs after the global tables are read, since it points TableManager at another folder, and
  // before they are moved in, so that a TableError in the sign-in tables leaves both sets as they
  // were.
  InitDailySignConfig();
  _global = std::move(loaded);
}

void GlobalConfigManager::InitDailySignConfig() {
  TableManager& tables = TableManager::Instance();
  tables.InitLocation(TableFolders::kDailySign);
  SignInTables loaded{
      .days = tables.GetTableOr(_signIn.days.All()),
      .nodeSets = tables.GetTableOr(_signIn.nodeSets.All()),
      .settings = ReloadSettings<TableGlobalDailySign>(_signIn.settings),
  };
  // Derived from the new days and node sets, so it has to follow both and be replaced together
  // with them.
  loaded.grantedNodes = GrantedNodes(loaded.days.All(), loaded.nodeSets);
  _signIn = std::move(loaded);
}

std::string GlobalConfigManager::GetGlobalConfigNumberValue(std::string_view key) const {
  return _global.settings.Value(key, _signIn.settings.Value(key));
}

int GlobalConfigManager::GetNumValue(std::string_view key) const {
  const std::string* value = _global.settings.Find(key);
  if (!value) value = _signIn.settings.Find(key);
  // Text that is not a number gives 0, as a missing key does. The sign-in table is not asked in
  // that case, because the key was found.
  return value ? Numbers::TryParseInt(*value).value_or(0) : 0;
}

RowPtr<TableShop> GlobalConfigManager::GetTableShopByPruchaseId(std::string_view purchaseId) const {
  return _global.shops.FindBy(&TableShop::product_id, purchaseId);
}

RowPtr<TableBundle> GlobalConfigManager::GetTableBundleByShopID(int shopID) const {
  return _global.bundles.FindBy(&TableBundle::shopItemId, shopID);
}

RowPtr<TableStarChest> GlobalConfigManager::GetTableStarChest(int count) const {
  constexpr int kChestsInTurn = 3;
  // Counts 0, 1, 2 and 3 give chests 1, 2, 3 and 1 again. A remainder keeps the sign of the count,
  // so -1 gives -1, and that, like a missing chest id, falls back to the first row.
  const int turn = count % kChestsInTurn;
  if (auto chest = turn >= 0 ? _global.starChests.Find(turn + 1) : nullptr) return chest;
  const auto& chests = _global.starChests.All();
  return chests.empty() ? nullptr : chests.front();
}

RowPtr<TableMisteryGift> GlobalConfigManager::GetLastMysteryGift() const {
  const auto& gifts = _global.mysteryGifts.All();
  // Last in the order of the file, which need not be the highest id.
  return gifts.empty() ? nullptr : gifts.back();
}

RowPtr<TableWingRV> GlobalConfigManager::GetWingRvConfig(bool isHaveMagicWand) const {
  return _global.wings.FindBy(&TableWingRV::magic, isHaveMagicWand ? 2 : 1);
}

std::string GlobalConfigManager::GetSoundPath(int soundId) const {
  const auto sound = _global.sounds.Find(soundId);
  return sound ? sound->sound_path : "";
}

std::string FullSoundName(const TableSound& sound) {
  // Without this case a sound that has no path would get a name beginning with a slash.
  if (StringExtension::IsEmptyString(sound.sound_path)) return sound.sound_name;
  return sound.sound_path + "/" + sound.sound_name;
}

std::string GlobalConfigManager::GetSoundName(int soundId) const {
  const auto sound = _global.sounds.Find(soundId);
  return sound ? FullSoundName(*sound) : std::string();
}

std::vector<int> GlobalConfigManager::GetRoomNodes(int roomNodeId) const {
  const auto set = _signIn.nodeSets.Find(roomNodeId);
  return set ? set->rewards : std::vector<int>();
}

}  // namespace velmora
