/*
 * Turns the player's test groups into the values that the game reads. The global group, held by a
 * singleton, picks a suffix for config keys or a B column in table rows. The level test takes
 * another path: its config comes from the activity manager, and the player's group is looked up in
 * storage under that config's key. LevelGroup joins the two and passes a column name on to
 * GetFileValue.
 */
#include "game/tile/core/global_ab_test.h"

#include <optional>

#include "configs/global_config_manager.h"
#include "configs/m3_config_manager.h"
#include "framework/utils/string_utils.h"
#include "liveops/core/modules/level_ab_test_module.h"
#include "storage/records/storage_common.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

constexpr int kGroupB = 1;

std::optional<int> StoredGroup(const std::string& key) {
  const auto text = StorageManager::GetStorage<StorageCommon>()->Abtests().TryGetValue(key);
  return text ? std::optional(StringExtension::ToInt(*text)) : std::nullopt;
}

bool InGlobalGroupB() { return GlobalABTest::Instance().ABtestGroup == kGroupB; }

RowPtr<LevelABTest::LevelTestConfig> CurrentLevelTest() { return LevelABTestManager::Instance().GetActivityConfig(); }

}  // namespace

// Group 1 turns "EnergyGemPrice" into "EnergyGemPrice_B"; a group outside 1 to 3 leaves the key as
// it is.
std::string GlobalABTest::GetABConfigName(std::string_view key) const {
  switch (ABtestGroup) {
    case 1: return std::string(key) + "_B";
    case 2: return std::string(key) + "_C";
    case 3: return std::string(key) + "_D";
    default: return std::string(key);
  }
}

int GlobalABTest::ReviveCoinAmount() const {
  return M3ConfigManager::Instance().GetNumValue(GetABConfigName("ReviveCoinAmount"));
}

int GlobalABTest::ReviveCoinAdd() const {
  return M3ConfigManager::Instance().GetNumValue(GetABConfigName("ReviveCoinAdd"));
}

int GlobalABTest::ReviveCoinLimited() const {
  return M3ConfigManager::Instance().GetNumValue(GetABConfigName("ReviveCoinLimited"));
}

int GlobalABTest::EnergyGemPrice() const {
  return GlobalConfigManager::Instance().GetNumValue(GetABConfigName("EnergyGemPrice"));
}

// Only group 1 departs from the base column here, so groups 2 and 3 pay the same as group 0.
int TableBoostExpansion::Price(const TableBoost& tableBoost) {
  return InGlobalGroupB() ? tableBoost.price_B : tableBoost.price;
}

int TableShopExpansion::Amount(const TableShop& config) { return InGlobalGroupB() ? config.amount_B : config.amount; }

namespace TableLevelCountExpansion {

int TryGetGroup() {
  const auto test = CurrentLevelTest();
  return test ? StoredGroup(test->AbtestKey).value_or(-1) : -1;
}

int LevelGroup(const TableLevelCount& config) {
  const auto test = CurrentLevelTest();
  // A player without a stored group counts as -1 and takes the A column. With no test running, the
  // profile is left untouched.
  return test ? GetFileValue(TryGetGroup() == kGroupB ? test->AbtestB : test->AbtestA, config) : config.levelGroup;
}

int GetFileValue(const std::string& name, const TableLevelCount& conf) {
  // Stored before the name is matched, so an unknown name is remembered too, while its value falls
  // back to levelGroup.
  StorageManager::GetStorage<StorageHome>()->SetCurLevelGroup(name);
  if (name == "levelGroupB") return conf.levelGroupB;
  if (name == "levelGroupC") return conf.levelGroupC;
  if (name == "levelGroupD") return conf.levelGroupD;
  return conf.levelGroup;
}

bool IsPellixTestLevel() {
  const auto test = CurrentLevelTest();
  return test && test->AbtestKey == ABTestDefine::LevelAB2 && TryGetGroup() == kGroupB;
}

}  // namespace TableLevelCountExpansion
}  // namespace velmora
