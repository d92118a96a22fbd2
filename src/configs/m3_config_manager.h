#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "configs/levels/difficulty.h"
#include "configs/levels/level_group_data.h"
#include "configs/levels/level_layout.h"
#include "configs/rows/level_rows.h"
#include "framework/core/singleton.h"

namespace velmora {

// The tables and layouts of the tile game's levels. A lookup that finds nothing gives null, an empty text or 0.
class M3ConfigManager : public Singleton<M3ConfigManager> {
 public:
  // The user group whose rules hold for any group that has none of its own.
  static constexpr int DefaultGroup = 0;

  // Throws TableError, and then leaves every table as it was. A table whose text has no rows keeps those it had.
  void InitConfigs();

  RowPtr<TableLevelConfig> GetLevelConfig(int lid) const;
  RowPtr<TableLevelCount> GetLevelCountData(int count) const;
  int MaxLevelIdx() const { return static_cast<int>(_tables.counts.All().size()); }
  RowPtr<TableBonusLevelCount> GetBonusLevelCount(int levelIdx) const { return _tables.bonusLevels.Find(levelIdx); }
  bool IsBonusLevel(int curLevelIdx) const { return GetBonusLevelCount(curLevelIdx) != nullptr; }

  const Rows<TableLevelGroup>& LevelGroupConfigs() const { return _tables.groupRows.All(); }
  const Rows<LevelGroupData>& LevelGroupInfoList() const { return _tables.groups.All(); }
  RowPtr<LevelGroupData> GetLevelGroup(int levelGroupId) const;
  // Every user group has the same list. Nothing for a level that is not on the track.
  std::optional<std::vector<int>> GetJumpGroupList(int levelIdx, int platformUserGroup) const;

  std::optional<LevelDiffLow> GetDynamicLevelDiffLow(int levelId, bool isLevelSecond, int platformUserGroup) const;
  // The step of exactly that level. Neither lookup heeds `adjustLevel`.
  RowPtr<TableDynamicDifficulty> GetDynamicDifficulty(int layout, int difficultyLevel, int adjustLevel = 0) const;
  // The first step that is at least as hard, or else the easiest.
  RowPtr<TableDynamicDifficulty> GetDynamicDifficultyLastSimler(int layout, int difficultyLevel,
                                                                int adjustLevel = 0) const;

  // Read once and then kept, also across loads of the tables. A miss is not remembered: the layout may yet be
  // downloaded. Throws JsonError for a malformed one.
  std::shared_ptr<const M3LevelLayout> GetLevelLayout(int id);
  // Logs the layouts that the level names but that are not there.
  void CheckLevelLayout(int lid);

  // The current chest is the one that the player is working towards.
  const Rows<TableLevelChest>& GetLevelChest() const { return _tables.levelChests.All(); }
  RowPtr<TableLevelChest> GetLevelChestByID(int lid) const;
  RowPtr<TableLevelChest> GetCurrentLevelChest() const;
  RowPtr<TableLevelChest> GetPreLevelChest() const;
  const Rows<TableStageChest>& GetStageChest() const { return _tables.stageChests.All(); }
  RowPtr<TableStageChest> GetStageChestByID(int lid) const;
  RowPtr<TableStageChest> GetCurrentStageChest() const;
  RowPtr<TableStageChest> GetPreStageChest() const;

  const Rows<TableBalloon>& BalloonConfigs() const { return _tables.balloons.All(); }
  RowPtr<TableBalloonBonus> GetBalloonReward(int id) const;
  const Rows<TableGoldenTileConfig>& GoldenConfig() const { return _tables.goldenSteps.All(); }
  // By position, not by id.
  RowPtr<TableGoldenTileConfig> GetGoldenTileConfig(int index) const;
  const Rows<TableCollectionConf>& CollectionConfs() const { return _tables.collections.All(); }
  const Rows<TableTileConf>& TileConfigs() const { return _tables.tiles.All(); }
  RowPtr<TableThemeConf> GetTableThemeConf(int themeId) const { return _tables.themes.Find(themeId); }

  std::string GetGlobalConfigNumberValue(std::string_view key) const { return _tables.settings.Value(key); }
  int GetNumValue(std::string_view key) const;
  // The default is for a missing value; one that is no number gives 0.
  float GetFloatValue(std::string_view key, float defaultValue) const;

 private:
  struct Tables {
    KeyedTable<TableBalloon> balloons;
    KeyedTable<TableLevelCount> counts;
    KeyedTable<TableLevelGroup> groupRows;
    KeyedTable<TableLevelConfig> levels;
    KeyedTable<TableBalloonBonus> balloonRewards;
    KeyedTable<TableCollectionConf> collections;
    KeyedTable<TableLevelChest> levelChests;
    KeyedTable<TableGoldenTileConfig> goldenSteps;
    KeyedTable<TableStageChest> stageChests;
    KeyedTable<TableThemeConf> themes;
    KeyedTable<TableTileConf> tiles;
    KeyedTable<TableBonusLevelCount> bonusLevels;
    DifficultyTable difficulties;
    SettingsTable settings;
    KeyedTable<LevelGroupData> groups;
  };

  Tables _tables;
  std::unordered_map<int, std::shared_ptr<const M3LevelLayout>> _layouts;
};

}  // namespace velmora
