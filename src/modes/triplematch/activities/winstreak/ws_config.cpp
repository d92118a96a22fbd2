/*
 * Loads the win streak's base, outrate and robot rows. InitConfig hands ReadActivitySheets the
 * server's text, the built-in path and CanPlay as the test, then turns the resulting table into
 * row lists. CheckTables is the form that throws; CanPlay wraps it into a yes or no with a log
 * line.
 */
#include "modes/triplematch/activities/winstreak/ws_config.h"

#include <optional>
#include <vector>

#include "framework/core/debug_util.h"
#include "modes/triplematch/activities/framework/activity_sheets.h"

namespace velmora::RcWinStreak {
namespace {

template <class Row>
Rows<Row> RowsOf(const Json& table, const char* member) {
  Rows<Row> rows;
  // A missing sheet gives an empty list and no error, which is why CheckTables tests for the three
  // names before it reads rows.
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
    // Sheets that parse but cannot be played throw here just as malformed ones do, and both end as
    // false.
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
  // With no table to read, the lists keep what they held before.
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
  std::vector<WinStreak::Base> bases;
  // CheckPlayable is given plain rows, so they are copied out of their shared pointers first.
  for (const auto& row : RowsOf<WinStreak::Base>(table, "base")) bases.push_back(*row);
  std::vector<WinStreak::OutRate> rates;
  for (const auto& row : RowsOf<WinStreak::OutRate>(table, "outrate")) rates.push_back(*row);
  WinStreak::CheckPlayable(kTraits, bases, rates);
}

}  // namespace velmora::RcWinStreak
