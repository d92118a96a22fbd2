/*
 * Turns the '#' and ',' separated texts of a level group's row into its kinds, with their counts,
 * and its list of levels. An empty text is logged and leaves its part empty. A bad kind throws
 * instead, which makes M3ConfigManager::InitConfigs give up the whole load.
 */
#include "configs/levels/level_group_data.h"

#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "framework/core/debug_util.h"
#include "framework/utils/string_utils.h"

namespace velmora {
namespace {

OrderedMap<LevelGroupEnum, int> ReadKinds(const TableLevelGroup& row) {
  OrderedMap<LevelGroupEnum, int> kinds;
  if (row.groupType.empty()) {
    DebugUtil::LogError("{0} groupType is empty", row.id);
    return kinds;
  }
  for (const std::string& part : Strings::Split(row.groupType, '#')) {
    const std::vector<std::string> numbers = Strings::Split(part, ',');
    const auto kind = Numbers::TryParseInt(numbers[0]);
    // A kind without a count lasts one level: "1301#2301,5" gives 1 for kind 1301 and 5 for kind
    // 2301. Below, emplace refuses a kind that is already there, so a repeat throws just as a
    // malformed number does.
    const auto count = numbers.size() > 1 ? Numbers::TryParseInt(numbers[1]) : 1;
    if (!kind || !count || !kinds.emplace(static_cast<LevelGroupEnum>(*kind), *count).second) {
      throw TableError(fmt::format("table levelgroup: row {} has the groupType \"{}\"", row.id, row.groupType));
    }
  }
  return kinds;
}

std::vector<int> ReadLevels(const TableLevelGroup& row) {
  std::vector<int> levels;
  if (row.groupLevel.empty()) {
    DebugUtil::LogError("LevelGroup Id : {0}; groupLevel is null !", row.id);
  } else if (const auto ends = Strings::Split(row.groupLevel, '#'); ends.size() > 1) {
    const int last = StringExtension::ToInt(ends[1]);
    // "10#13" gives 10, 11, 12 and 13; a falling range gives no levels. The 64-bit counter can
    // step past the largest int, so the loop ends even if that is the last id.
    for (int64_t id = StringExtension::ToInt(ends[0]); id <= last; ++id) levels.push_back(static_cast<int>(id));
  } else {
    for (const std::string& id : Strings::Split(row.groupLevel, ',')) levels.push_back(StringExtension::ToInt(id));
  }
  return levels;
}

}  // namespace

std::shared_ptr<const LevelGroupData> LevelGroupData::Create(const TableLevelGroup& row) {
  auto kinds = ReadKinds(row);
  return std::make_shared<LevelGroupData>(row.id, kinds.Keys(), kinds, ReadLevels(row));
}

}  // namespace velmora
