#include "modes/triplematch/activities/winstreak/ws_config.h"

#include <fmt/format.h>

#include <optional>

#include "framework/core/debug_util.h"
#include "modes/triplematch/activities/framework/activity_sheets.h"

namespace velmora::RcWinStreak {
namespace {

template <class Row>
Rows<Row> RowsOf(const Json& table, const char* member) {
  Rows<Row> rows;
  if (!table.Contains(member)) return rows;
  for (const Json& row : table[member].Items()) rows.push_back(std::make_shared<Row>(FromJson<Row>(row)));
  return rows;
}

}  // namespace

bool RcWinStreakConfigManager::CheckTable(const Json& table) {
  return table.Contains("base") && table.Contains("outrate") && table.Contains("robot");
}

// The server's sheets serve only when the contest can play them: without a base row, say, no turn would ever end and
// the lobby's countdown would move the record to a new turn without end.
bool RcWinStreakConfigManager::CanPlay(const Json& table) {
  try {
    CheckTables(table);
    return true;
  } catch (const TableError& error) {
    DebugUtil::LogError("the 3D win streak's sheets from the server cannot be played: {0}", error.what());
  } catch (const JsonError& error) {
    DebugUtil::LogError("the 3D win streak's sheets from the server cannot be read: {0}", error.what());
  }
  return false;
}

void RcWinStreakConfigManager::InitConfig(const std::string& configJson) {
  bool fromRemote = true;
  std::optional<Json> table = Activity::ReadActivitySheets(configJson, kBuiltInConfig, &CanPlay, fromRemote);
  ConfigFromRemote = fromRemote;
  if (!table) return;
  try {
    BaseList = RowsOf<WinStreak::Base>(*table, "base");
    OutRateList = RowsOf<WinStreak::OutRate>(*table, "outrate");
    RobotList = RowsOf<WinStreak::Robot>(*table, "robot");
  } catch (const JsonError& error) {
    DebugUtil::LogError("the 3D win streak's sheets cannot be read: {0}", error.what());
  }
}

void RcWinStreakConfigManager::CheckTables(const Json& table) {
  if (!CheckTable(table)) throw TableError("needs \"base\", \"outrate\" and \"robot\"");
  const auto bases = RowsOf<WinStreak::Base>(table, "base");
  const auto rates = RowsOf<WinStreak::OutRate>(table, "outrate");
  if (bases.empty()) throw TableError("needs a base row");
  if (rates.empty()) throw TableError("needs an out-rate row");
  for (const auto& base : bases) {
    if (base->HardControllCnt.size() != 3 || base->HardControllMin.size() != 3 || base->HardControllMax.size() != 3)
      throw TableError(fmt::format("base row {}: hard control needs three entries each", base->Id));
    if (base->RewardCnt.empty()) throw TableError(fmt::format("base row {}: no prize", base->Id));
    if (base->TurnTime <= 0) throw TableError(fmt::format("base row {}: TurnTime must be positive", base->Id));
  }
  for (const auto& rate : rates) {
    if (rate->OutRateMin.size() != 3 || rate->OutRateMax.size() != 3)
      throw TableError(fmt::format("out-rate row {}: one rate per difficulty, three", rate->Id));
  }
}

}  // namespace velmora::RcWinStreak
