/*
 * Loads the pass's three sheets into typed row lists and checks whether a table keeps the rules of
 * the pass. InitConfig and CheckTables share RowsOf for parsing and CheckTable for the presence of
 * the sheets. CheckTables then goes through the contents and throws TableError at the first broken
 * rule.
 */
#include "modes/triplematch/activities/battle_pass/bp_config.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "framework/core/debug_util.h"
#include "modes/triplematch/activities/framework/activity_sheets.h"

namespace velmora::RcBattlePass {
namespace {

// Keeps the sheet's order, which the level checks in CheckTables rely on.
template <class Row>
Rows<Row> RowsOf(const Json& sheet) {
  Rows<Row> rows;
  for (const Json& row : sheet.Items()) rows.push_back(std::make_shared<Row>(FromJson<Row>(row)));
  return rows;
}

}  // namespace

// Looks only for the three sheet names, not at what the sheets hold.
bool RcBattlePassConfigManager::CheckTable(const Json& table) {
  return table.Contains("base") && table.Contains("rewards") && table.Contains("cyclicrewards");
}

void RcBattlePassConfigManager::InitConfig(const std::string& configJson) {
  bool fromRemote = true;
  std::optional<Json> table = Activity::ReadActivitySheets(configJson, kBuiltInConfig, &CheckTable, fromRemote);
  ConfigFromRemote = fromRemote;
  // With no table the lists keep what they held, though the source flag above has already been
  // updated.
  if (!table) return;
  try {
    // Each list is replaced only once its whole sheet has been parsed, so a sheet that fails
    // leaves its own list and the later ones as they were.
    BaseList = RowsOf<Config::Base>((*table)["base"]);
    RewardsList = RowsOf<Config::Rewards>((*table)["rewards"]);
    CyclicRewardsList = RowsOf<Config::CyclicRewards>((*table)["cyclicrewards"]);
  } catch (const JsonError& error) {
    DebugUtil::LogError("the pass's sheets cannot be read: {0}", error.what());
  }
}

void Config::CheckTables(const Json& table) {
  if (!RcBattlePassConfigManager::CheckTable(table))
    throw TableError("needs \"base\", \"rewards\" and \"cyclicrewards\"");
  const auto bases = RowsOf<Base>(table["base"]);
  const auto rewards = RowsOf<Rewards>(table["rewards"]);
  const auto loops = RowsOf<CyclicRewards>(table["cyclicrewards"]);
  // Such lists are read side by side, entry i of one belonging to entry i of the other, so their
  // lengths must match.
  const auto pairs = [](int id, const IntList& a, const IntList& b, const char* what) {
    if (a.size() != b.size()) throw TableError(fmt::format("row {}: {} of unequal lengths", id, what));
  };
  for (const auto& loop : loops) {
    pairs(loop->Id, loop->PayRewardID, loop->PayRewardCnt, "PayRewardID and PayRewardCnt");
    pairs(loop->Id, loop->PayRewardID, loop->PayRewardWeight, "PayRewardID and PayRewardWeight");
    pairs(loop->Id, loop->PayRewardID, loop->BoxType, "PayRewardID and BoxType");
    // Weights of 50, 30 and 20 pass. An empty list sums to 0 and is refused, so a loop row has at
    // least one reward.
    const int sum = std::accumulate(loop->PayRewardWeight.begin(), loop->PayRewardWeight.end(), 0);
    // A draw past the weights would find no candidate.
    if (sum != 100) throw TableError(fmt::format("loop row {}: the weights make {}, not 100", loop->Id, sum));
    if (loop->NeedPoint <= 0) throw TableError(fmt::format("loop row {}: NeedPoint must be positive", loop->Id));
  }
  for (const auto& base : bases) {
    std::vector<RowPtr<Rewards>> levels;
    for (const auto& row : rewards) {
      if (row->GroupId == base->Id) levels.push_back(row);
    }
    if (levels.size() < 2) throw TableError(fmt::format("group {} needs two or more levels", base->Id));
    if (std::ranges::none_of(loops, [&](const auto& loop) { return loop->GroupId == base->Id; })) {
      throw TableError(fmt::format("group {} has no loop row", base->Id));
    }
    for (size_t i = 0; i < levels.size(); ++i) {
      const Rewards& row = *levels[i];
      pairs(row.Id, row.FreeRewardID, row.FreeRewardCnt, "FreeRewardID and FreeRewardCnt");
      pairs(row.Id, row.PayRewardID, row.PayRewardCnt, "PayRewardID and PayRewardCnt");
      // Levels count from 0 in sheet order without gaps: a group with levels 0, 1, 3 fails at its
      // third row, where 2 is expected.
      if (row.Level != static_cast<int>(i))
        throw TableError(fmt::format("row {}: level {} out of order", row.Id, row.Level));
      // Equal points fail too: 0, 10, 10 stops at the third row.
      if (i > 0 && row.Point <= levels[i - 1]->Point) throw TableError(fmt::format("row {}: points must rise", row.Id));
      // The golden slot may be empty here; the free one may not.
      if (row.FreeRewardID.empty() || row.FreeRewardID.size() > 7 || row.PayRewardID.size() > 7) {
        throw TableError(fmt::format("row {}: a slot holds one to seven items", row.Id));
      }
    }
    // The group has at least two levels by now, so there is a front row to read.
    if (!levels.front()->PayRewardID.empty()) throw TableError("the start row's golden slot is the pass itself");
  }
}

}  // namespace velmora::RcBattlePass
