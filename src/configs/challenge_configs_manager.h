#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "configs/levels/difficulty.h"
#include "configs/rows/challenge_rows.h"
#include "framework/core/singleton.h"
#include "framework/settings/reward_records.h"

namespace velmora {

// One page of the calendar, with its challenges.
class DailyChallengeGroupData {
 public:
  DailyChallengeGroupData(RowPtr<TableDailyChallengeGroup> row, const Rows<TableDailyChallengeConfig>& allChallenges);

  const RowPtr<TableDailyChallengeGroup>& GroupConfig() const { return _groupConfig; }
  // By rising id.
  const Rows<TableDailyChallengeConfig>& ChallengeConfigs() const { return _challengeConfigs; }
  // Whether every challenge that unlocks a node has been passed.
  bool IsFinishUnlock() const;

 private:
  RowPtr<TableDailyChallengeGroup> _groupConfig;
  Rows<TableDailyChallengeConfig> _challengeConfigs;
};

// The tables of the daily challenge's calendar. A lookup that finds nothing gives null, an empty text or 0.
class ChallengeConfigsManager : public Singleton<ChallengeConfigsManager> {
 public:
  // Throws TableError, and then leaves every table as it was. A table whose text has no rows keeps those it had.
  void InitConfigs();
  // Logs what the challenges' levels lack.
  void CheckLevels() const;

  RowPtr<TableDailyChallengeConfig> GetChallengeConfig(int id) const { return _tables.challenges.Find(id); }
  RowPtr<TableDailyChallengeConfig> GetChallengeConfigByChallengeLevelId(int challengeLevelId) const;
  std::string GetChallengeGlobalConfigValue(std::string_view key) const { return _tables.settings.Value(key); }

  RowPtr<TableLevelConfig> GetLevelConfig(int levelId) const { return _tables.levels.Find(levelId); }
  RowPtr<TableLevelConfig> GetLevelConfigByIndex(int index) const;
  // `adjustLevel` steps on from that level, as far as the layout's steps go. An unknown level lies before the first.
  RowPtr<TableDynamicDifficulty> GetDynamicDifficulty(int layout, int difficultyLevel, int adjustLevel) const;
  // A challenge has one rule, for both tries and every user group.
  std::optional<LevelDiffLow> GetDynamicLevelDiffLow(int levelId, bool isLevelSecond, int platformUserGroup) const;

  // By rising id.
  const Rows<DailyChallengeGroupData>& GroupDatas() const { return _tables.groupDatas; }
  RowPtr<TableDailyChallengeGroup> GetChallengeGroupConfig(int groupId) const { return _tables.groups.Find(groupId); }
  bool HasGroupData(int groupId) const { return GetChallengeGroupConfig(groupId) != nullptr; }
  // An unknown group stands for the first.
  int GetGroupIndex(int groupId) const;
  RowPtr<DailyChallengeGroupData> GetChallengeGroupData(int groupId) const;

  const Rows<TableChallengeCollection>& CollectionDatas() const { return _tables.collections; }
  RowPtr<TableChallengeCollection> GetCollectionDataByGroupId(int groupId) const;

  RowPtr<TableRamdomChest> GetRandomChest(int chestId) const { return _tables.chests.Find(chestId); }
  // The group's chests take turns by the day, which is the last two digits of a challenge's id.
  RowPtr<TableRamdomChest> GetChallengeChest(int groupId, int challengeId) const;
  // Once found, a challenge's rewards are the same whichever group is asked about.
  std::vector<Proceeds> GetRewardBoxData(int groupId, int challengeId);

 private:
  struct Tables {
    KeyedTable<TableRamdomChest> chests;
    KeyedTable<TableLevelConfig> levels;
    KeyedTable<TableDailyChallengeConfig> challenges;
    KeyedTable<TableDailyChallengeGroup> groups;
    Rows<TableChallengeCollection> collections;
    DifficultyTable difficulties;
    SettingsTable settings;
    Rows<DailyChallengeGroupData> groupDatas;
    std::unordered_map<int, std::vector<Proceeds>> rewardsByChallenge;
  };

  std::string WhatLevelLacks(int levelId) const;

  Tables _tables;
};

}  // namespace velmora
