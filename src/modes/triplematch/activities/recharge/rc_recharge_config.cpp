/*
 * Turns the recharge packs' JSON into typed rows, from the server's text when it is usable and
 * otherwise from the built-in asset. Both sources pass the same test for a "base" sheet before a
 * row is built, and ConfigFromRemote tells which of the two was chosen. CheckTables is a separate,
 * stricter test of the rows themselves, which InitConfig does not run.
 */
#include "modes/triplematch/activities/recharge/rc_recharge_config.h"

#include <fmt/format.h>

#include "assets/resources_manager.h"
#include "framework/core/debug_util.h"

namespace velmora::Activity::RcRechargeGiftPack::Config {
namespace {

Rows<Base> RowsOf(const Json& sheet) {
  Rows<Base> rows;
  for (const Json& row : sheet.Items()) rows.push_back(std::make_shared<Base>(FromJson<Base>(row)));
  return rows;
}

// Null for a text that does not parse to an object with the sheet.
std::optional<Json> Usable(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::optional<Json> table = Json::TryParse(text);
  if (!table || !RcRechargeGiftPackConfigManager::CheckTable(*table)) return std::nullopt;
  return table;
}

}  // namespace

void RcRechargeGiftPackConfigManager::InitConfig(const std::string& configJson) {
  ConfigFromRemote = true;
  std::optional<Json> table = Usable(configJson);
  if (!table) {
    const auto asset = ResourcesManager::Instance().LoadResource<TextAsset>(kBuiltInConfig);
    ConfigFromRemote = false;
    if (!asset || asset->text.empty()) return DebugUtil::LogError("Load {0} error!", kBuiltInConfig);
    table = Json::TryParse(asset->text);
    if (!table || !CheckTable(*table)) return DebugUtil::LogError("{0} holds no packs", kBuiltInConfig);
  }
  try {
    // RowsOf finishes before the assignment, so a JsonError from any row leaves the previous
    // BaseList whole.
    BaseList = RowsOf((*table)["base"]);
  } catch (const JsonError& error) {
    DebugUtil::LogError("the recharge packs cannot be read: {0}", error.what());
  }
}

void CheckTables(const Json& table) {
  if (!RcRechargeGiftPackConfigManager::CheckTable(table)) throw TableError("needs \"base\"");
  for (const auto& pack : RowsOf(table["base"])) {
    // Pack 3, for example, must name shop row 2803. The window relies on this sum when it matches
    // a paid bundle to its slot.
    if (pack->ShopId != 2800 + pack->Id) throw TableError(fmt::format("pack {}: its shop row is 2800 + Id", pack->Id));
    if (pack->ItemIds.empty()) throw TableError(fmt::format("pack {}: no main amount", pack->Id));
    if (pack->ItemIds.size() != pack->ItemNums.size()) {
      throw TableError(fmt::format("pack {}: ItemIds and ItemNums of unequal lengths", pack->Id));
    }
  }
}

}  // namespace velmora::Activity::RcRechargeGiftPack::Config
