#include "liveops/winstreak/win_streak_config.h"

#include <fmt/format.h>

#include <algorithm>

namespace velmora::WinStreak {
namespace {

// Read as the config hub reads them.
template <class Row>
std::vector<Row> RowsOf(const Json& table, const char* key) {
  std::vector<Row> rows;
  const Json& sheet = table[key];
  if (!sheet.IsArray()) return rows;
  for (const Json& row : sheet.Items()) rows.push_back(FromJson<Row>(row, {.ignoreCase = true, .skipNulls = true}));
  return rows;
}

}  // namespace

void CheckSheets(const Json& table) {
  const auto bases = RowsOf<Base>(table, "base");
  CheckPlayable(kTraits, bases, RowsOf<OutRate>(table, "outrate"));
  for (const Base& base : bases)
    if (base.RewardId.empty()) throw TableError(fmt::format("base row {}: no prize", base.Id));
  // The activity plays the base row of its ActivityId; without one it would have no turns.
  for (const ActivityConfig& activity : RowsOf<ActivityConfig>(table, "activityconfig")) {
    if (std::ranges::none_of(bases, [&](const Base& base) { return base.Id == activity.ActivityId; }))
      throw TableError(fmt::format("activityconfig row {}: no base row {}", activity.Id, activity.ActivityId));
  }
}

}  // namespace velmora::WinStreak
