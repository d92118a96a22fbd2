/*
 * Loads the level tables as one set and answers lookups in them. InitConfigs fills a separate
 * Tables and swaps it in only at the end, so a failed load changes nothing. Some lookups also
 * depend on the player: level counts pass through configLevelLoop, and the current chests follow
 * the number of passed levels in configLevelProgress. Layouts are no part of that set; they are
 * read on demand into their own cache.
 */
#include "configs/m3_config_manager.h"

#include <algorithm>

#include "configs/config_const.h"
#include "configs/core/ports.h"
#include "configs/table_manager.h"
#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "framework/core/debug_util.h"
#include "framework/utils/string_utils.h"

namespace velmora {
namespace {

template <class T>
RowPtr<T> FindOrLog(const KeyedTable<T>& table, int id, std::string_view complaint) {
  // The id fills the {0} of the complaint. Lookups where a miss is ordinary call Find directly and
  // so stay silent.
  RowPtr<T> row = table.Find(id);
  if (!row) DebugUtil::LogError(complaint, id);
  return row;
}

// Chests are listed in the order in which they unlock.
template <class Chest>
RowPtr<Chest> ChestBeforeCurrent(const Rows<Chest>& chests, int stepsBack) {
  const int passed = configLevelProgress->GetPassedLevelCount();
  // The first chest whose unlockLevel is not below the passed count is current. With chests at 10,
  // 20 and 30 and 12 levels passed, that is 20, and one step back gives 10. With 5 passed, 10 is
  // current and has none before it, so one step back gives null. With 31 passed there is no
  // current chest, and both lookups give null.
  const auto current = std::ranges::find_if(chests, [&](const auto& chest) { return chest->unlockLevel >= passed; });
  return current == chests.end() || current - chests.begin() < stepsBack ? nullptr : *(current - stepsBack);
}

std::string_view OwnRuleOf(const TableLevelConfig& level, int userGroup) {
  switch (userGroup) {
    case 200: return level.diff_200;
    case 700: return level.diff_700;
    // An empty text does not parse as a rule, which sends GetDynamicLevelDiffLow on to the level's
    // general one.
    default: return {};
  }
}

}  // namespace

void M3ConfigManager::InitConfigs() {
  TableManager& tables = TableManager::Instance();
  tables.InitLocation(TableFolders::kLevel);
  const Tables& held = _tables;
  // Designated initializers must follow the order in which Tables declares its members, so a new
  // table needs the same place in both. Only `groups` is left out here, because it is derived from
  // `groupRows` below.
  Tables loaded{
      .balloons = tables.GetTableOr(held.balloons.All()),
      .counts = tables.GetTableOr(held.counts.All()),
      .groupRows = tables.GetTableOr(held.groupRows.All()),
      .levels = tables.GetTableOr(held.levels.All()),
      .balloonRewards = tables.GetTableOr(held.balloonRewards.All()),
      .collections = tables.GetTableOr(held.collections.All()),
      .levelChests = tables.GetTableOr(held.levelChests.All()),
      .goldenSteps = tables.GetTableOr(held.goldenSteps.All()),
      .stageChests = tables.GetTableOr(held.stageChests.All()),
      .themes = tables.GetTableOr(held.themes.All()),
      .tiles = tables.GetTableOr(held.tiles.All()),
      .bonusLevels = tables.GetTableOr(held.bonusLevels.All()),
      .difficulties = tables.MakeOr<TableDynamicDifficulty>(held.difficulties,
                                                            [](const auto& rows) { return DifficultyTable(rows); }),
      .settings = tables.MakeOr<TableLevelGlobalConfig>(
          held.settings, [](const auto& rows) { return SettingsTable::LastOfEach(rows); }),
  };
  Rows<LevelGroupData> groups;
  // Built from the loaded rows, or from the held ones if the new text had none, so both group
  // tables agree. Create may throw, so this has to come before the assignment to _tables.
  for (const auto& row : loaded.groupRows.All()) groups.push_back(LevelGroupData::Create(*row));
  loaded.groups = std::move(groups);
  _tables = std::move(loaded);
}

RowPtr<TableLevelConfig> M3ConfigManager::GetLevelConfig(int lid) const {
  return FindOrLog(_tables.levels, lid, "GetLevelConfig : Can't find m3 level {0}");
}

RowPtr<TableLevelCount> M3ConfigManager::GetLevelCountData(int count) const {
  // The log names the count that configLevelLoop returned, which may differ from the one passed
  // in.
  return FindOrLog(_tables.counts, configLevelLoop->GetCurLevel(count), "Can't find data for level count {0}");
}

RowPtr<LevelGroupData> M3ConfigManager::GetLevelGroup(int levelGroupId) const {
  return FindOrLog(_tables.groups, levelGroupId, "Can't find level group {0}");
}

std::optional<std::vector<int>> M3ConfigManager::GetJumpGroupList(int levelIdx, int) const {
  const auto row = GetLevelCountData(levelIdx);
  if (!row) return std::nullopt;
  std::vector<int> groups;
  // A level on the track without jumps gives an empty list, which callers can tell from the
  // nullopt of a missing row. "3,5" gives 3 and 5.
  if (row->gotoGroup.empty()) return groups;
  for (const std::string& group : Strings::Split(row->gotoGroup, ',')) groups.push_back(StringExtension::ToInt(group));
  return groups;
}

std::optional<LevelDiffLow> M3ConfigManager::GetDynamicLevelDiffLow(int levelId, bool isLevelSecond,
                                                                    int platformUserGroup) const {
  const auto level = _tables.levels.Find(levelId);
  // A level has a second part only if its difficultyLevel2 is at least 1.
  if (!level || (isLevelSecond && level->difficultyLevel2 < 1)) return std::nullopt;
  // The group's own rule goes first and holds for both parts of the level: group 200 with "3;10;2"
  // in diff_200 gets that, whatever the general texts say. A malformed text counts as no rule.
  if (const auto own = LevelDiffLow::Create(OwnRuleOf(*level, platformUserGroup))) return own;
  return LevelDiffLow::Create(isLevelSecond ? level->difficultyLevelLow2 : level->difficultyLevelLow);
}

RowPtr<TableDynamicDifficulty> M3ConfigManager::GetDynamicDifficulty(int layout, int difficultyLevel, int) const {
  const auto step = GetDynamicDifficultyLastSimler(layout, difficultyLevel);
  // The nearest step is the exact one whenever that exists. Otherwise its level differs, also when
  // the search fell back to the easiest, and the answer is null.
  return step && step->difficultyLevel == difficultyLevel ? step : nullptr;
}

RowPtr<TableDynamicDifficulty> M3ConfigManager::GetDynamicDifficultyLastSimler(int layout, int difficultyLevel,
                                                                               int) const {
  const auto& steps = _tables.difficulties.StepsOf(layout);
  if (steps.empty()) return nullptr;
  // Relies on the rising order that DifficultyTable gives its steps. With steps of level 10, 20
  // and 30, a request for 15 gives 20, and one for 35 runs off the end and gives 10.
  const auto step = std::ranges::lower_bound(steps, difficultyLevel, {}, &TableDynamicDifficulty::difficultyLevel);
  return step == steps.end() ? steps.front() : *step;
}

std::shared_ptr<const M3LevelLayout> M3ConfigManager::GetLevelLayout(int id) {
  if (const auto found = _layouts.find(id); found != _layouts.end()) return found->second;
  const auto asset = LoadConfigText(Format(ConfigConst::C_Match3LayoutTablePath, id));
  if (!asset || Strings::Trim(asset->text).empty()) return nullptr;
  auto layout = FromJsonText<std::shared_ptr<const M3LevelLayout>>(asset->text);
  // A text can parse to a null pointer; storing that would make the lookup above return null from
  // then on.
  if (layout) _layouts.emplace(id, layout);
  return layout;
}

void M3ConfigManager::CheckLevelLayout(int lid) {
  const auto level = _tables.levels.Find(lid);
  if (!level) return;
  std::string missing;
  // GetLevelLayout also caches what it finds, so this check preloads the level's layouts, and a
  // malformed one throws out of here too.
  if (!GetLevelLayout(level->layout)) missing += fmt::format("{} layout : {} not found!", lid, level->layout);
  // A layout2 of 0 or less means that the level has no second layout, so nothing is missing.
  if (level->layout2 > 0 && !GetLevelLayout(level->layout2)) {
    missing += fmt::format(" ; {} layout2 : {} not found!", lid, level->layout2);
  }
  if (!missing.empty()) Log::Error("LayoutCheck : {}", missing);
}

RowPtr<TableLevelChest> M3ConfigManager::GetLevelChestByID(int lid) const {
  return FindOrLog(_tables.levelChests, lid, "Can't find LevelChest {0}");
}

RowPtr<TableStageChest> M3ConfigManager::GetStageChestByID(int lid) const {
  return FindOrLog(_tables.stageChests, lid, "Can't find StageChest {0}");
}

RowPtr<TableLevelChest> M3ConfigManager::GetCurrentLevelChest() const { return ChestBeforeCurrent(GetLevelChest(), 0); }
RowPtr<TableLevelChest> M3ConfigManager::GetPreLevelChest() const { return ChestBeforeCurrent(GetLevelChest(), 1); }
RowPtr<TableStageChest> M3ConfigManager::GetCurrentStageChest() const { return ChestBeforeCurrent(GetStageChest(), 0); }
RowPtr<TableStageChest> M3ConfigManager::GetPreStageChest() const { return ChestBeforeCurrent(GetStageChest(), 1); }

RowPtr<TableBalloonBonus> M3ConfigManager::GetBalloonReward(int id) const {
  return FindOrLog(_tables.balloonRewards, id, "Can't find balloon reward {0}");
}

RowPtr<TableGoldenTileConfig> M3ConfigManager::GetGoldenTileConfig(int index) const {
  // The position follows the table's row order; std::ssize keeps the comparison with the int index
  // signed.
  return index >= 0 && index < std::ssize(GoldenConfig()) ? GoldenConfig()[index] : nullptr;
}

int M3ConfigManager::GetNumValue(std::string_view key) const {
  // A missing key gives an empty text, which does not parse, so it ends as 0 like any other text
  // that is no number.
  return Numbers::TryParseInt(GetGlobalConfigNumberValue(key)).value_or(0);
}

float M3ConfigManager::GetFloatValue(std::string_view key, float defaultValue) const {
  const std::string text = GetGlobalConfigNumberValue(key);
  // Emptiness is tested before parsing to keep the two cases apart: with a default of 1.5, a
  // missing key gives 1.5 but "abc" gives 0.
  return text.empty() ? defaultValue : Numbers::TryParseFloat(text).value_or(0);
}

}  // namespace velmora
