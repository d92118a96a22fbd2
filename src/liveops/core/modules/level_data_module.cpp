/*
 * Carries level and chest numbering on past the end of the configured tables. A level index is
 * first turned into its distance beyond the table's last entry; that distance is then wrapped into
 * a loop of ids from the active config row, or measured against the interval between chests. Stage
 * chests add a step that reads and writes saved progress, so that chests of the table go out
 * before looped ones.
 */
#include "liveops/core/modules/level_data_module.h"

#include <algorithm>

#include "configs/m3_config_manager.h"
#include "configs/table_manager.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

bool IsLoop(const std::vector<int>& ids) { return ids.size() >= 2; }

// A loop without a positive length counts on for ever.
int LoopedId(const std::vector<int>& loop, int steps) {
  // The second id is exclusive. With {101, 105} the span is 4: 3 steps give 104, 4 steps give 101
  // and 5 give 102.
  const int span = loop[1] - loop[0];
  return loop[0] + (span > 0 ? steps % span : steps);
}

// Which chest after the table's last falls on this level, counted from 1; 0 for none.
int ChestNumber(int levelsBeyond, int interval) {
  // The test for 0 comes first, as a remainder by 0 is undefined. With an interval of 5, 10 levels
  // beyond give chest 2 and 12 give none.
  if (interval == 0 || levelsBeyond % interval != 0) return 0;
  // A level inside the table can divide evenly too: -5 by 5 gives -1, which becomes 0, no chest.
  return std::max(levelsBeyond / interval, 0);
}

int LevelsIntoInterval(int levelsBeyond, int interval) {
  if (levelsBeyond <= 0) return 0;
  // With an interval of 5, 12 levels beyond count as 2, and the level of a chest itself counts as
  // 0.
  return interval == 0 ? levelsBeyond : levelsBeyond % interval;
}

template <class Row, class Column>
int Highest(const Rows<Row>& rows, Column column) {
  int highest = 0;
  for (const RowPtr<Row>& row : rows) highest = std::max(highest, (*row).*column);
  return highest;
}

}  // namespace

LeveldataConfigManager::LeveldataConfigManager()
    : ConfigModule({.guid = "config_leveldata", .fallback = "Configs/UserGroup/leveldata", .releaseVersionMin = 40}) {
  AddSheet<Leveldata::Mapping>("Mapping");
  AddSheet<Leveldata::ActivityConfig>("ActivityConfig");
}

int ActivityLeveldataManager::GetCurLevel(int curlevelIndex) {
  const int beyond = curlevelIndex - M3ConfigManager::Instance().MaxLevelIdx();
  if (beyond <= 0) return curlevelIndex;
  const auto config = GetActivityConfig();
  return config && IsLoop(config->LoopLevelId) ? LoopedId(config->LoopLevelId, beyond) : curlevelIndex;
}

int ActivityLeveldataManager::GetMaxLevelCount() const {
  return Highest(TableManager::Instance().GetTable<TableLevelCount>("configs/level"), &TableLevelCount::id);
}

int ActivityLeveldataManager::GetMaxLevelChest() const {
  return Highest(M3ConfigManager::Instance().GetLevelChest(), &TableLevelChest::unlockLevel);
}

int ActivityLeveldataManager::GetMaxStageChest() const {
  return Highest(M3ConfigManager::Instance().GetStageChest(), &TableStageChest::unlockLevel);
}

int ActivityLeveldataManager::GetCurLevelChestId(int curlevelIndex) {
  const auto config = GetActivityConfig();
  if (!config || !IsLoop(config->LoopLevelChestId)) return 0;
  const int number = ChestNumber(curlevelIndex - GetMaxLevelChest(), config->LevelChest);
  return number == 0 ? 0 : LoopedId(config->LoopLevelChestId, number);
}

int ActivityLeveldataManager::GetCurStageChestId(int curlevelIndex) {
  const auto config = GetActivityConfig();
  if (!config || !IsLoop(config->StageChestId)) return 0;
  const int number = ChestNumber(curlevelIndex - GetMaxStageChest(), config->StageChest);
  // Saved progress moves on only when a looped chest is due at this level; the missed chest then
  // takes its place.
  return number == 0 ? 0 : TakeMissedStageChest().value_or(LoopedId(config->StageChestId, number));
}

std::optional<int> ActivityLeveldataManager::TakeMissedStageChest() const {
  StorageM3Game& saved = *StorageManager::GetStorage<StorageM3Game>();
  // A record of 0 or less is taken as having had the whole table, so such a player goes straight
  // to the loop.
  if (saved.LastStageChestLevelIndex() <= 0) saved.SetLastStageChestLevelIndex(GetMaxStageChest());
  if (saved.LastStageChestLevelIndex() >= GetMaxStageChest()) return std::nullopt;

  const Rows<TableStageChest>& chests = M3ConfigManager::Instance().GetStageChest();
  const auto given = FindRow(chests, &TableStageChest::unlockLevel, saved.LastStageChestLevelIndex());
  // The next chest is found by id, so the table's ids must follow one another without gaps; at a
  // gap the looped chest is given instead.
  const auto next = given ? FindRow(chests, &TableStageChest::id, given->id + 1) : nullptr;
  if (!next) return std::nullopt;
  // Moving the record to this chest's level makes the next call find the chest after it.
  saved.SetLastStageChestLevelIndex(next->unlockLevel);
  return next->id;
}

int ActivityLeveldataManager::GetNextChestFinishLevel(int curlevelIndex) {
  const auto config = GetActivityConfig();
  return config ? LevelsIntoInterval(curlevelIndex - GetMaxLevelChest(), config->LevelChest) : 0;
}

int ActivityLeveldataManager::GetNextStageChestFinishLevel(int curlevelIndex) {
  const auto config = GetActivityConfig();
  return config ? LevelsIntoInterval(curlevelIndex - GetMaxStageChest(), config->StageChest) : 0;
}

}  // namespace velmora
