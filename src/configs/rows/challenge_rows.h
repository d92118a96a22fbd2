/*
 * Describes the rows of the calendar challenges: the challenge of a day, the pages and albums that
 * group them, and the levels and difficulty behind them. Members hold the columns and FIELDS names
 * those that are read, so a new column has to go into both. An omitted column keeps the initial
 * value given here, while the packer's check refuses a name that FIELDS does not list, with letter
 * case counted.
 */
#pragma once

#include "configs/core/table.h"
#include "configs/rows/level_rows.h"

// The tables of "configs/DailyChallenge" and "configs/DailyChallengeNew".
namespace velmora {

// One day's challenge.
struct TableDailyChallengeConfig : TableBase {
  int month = 0;
  int week = 0;
  int levelId = 0;
  std::string unlockNode;  // Empty for none.
  std::string jigsawAtlas;
  std::string jigsawIcon;
  int challengeLevelId = 0;

  FIELDS(TableDailyChallengeConfig, id, month, week, levelId, unlockNode, jigsawAtlas, jigsawIcon, challengeLevelId);
};

// One page of the calendar: the challenges from `start` to `end`.
struct TableDailyChallengeGroup : TableBase {
  std::string titleKey;
  int start = 0;
  int end = 0;
  std::string assetDeepPath;
  std::string picPrefab;
  std::vector<int> bonusList;  // Ids of TableRamdomChest.

  FIELDS(TableDailyChallengeGroup, id, titleKey, start, end, assetDeepPath, picPrefab, bonusList);
};

// Converted to TableLevelConfig.
struct TableChallengeLevelConfig : TableBase {
  // TableLevelConfig has no column of this name; the others here are named as they are there.
  int challengeLevelId = 0;
  std::string note;
  int layout = 0;
  int difficultyLevel = 0;
  std::string difficultyLevelLow;
  int type = 0;

  FIELDS(TableChallengeLevelConfig, challengeLevelId, id, note, layout, difficultyLevel, difficultyLevelLow, type);
};

// Converted to TableDynamicDifficulty.
struct TableChallengeDynamicDifficulty : TableCalendarDifficulty {
  // Adds no member of its own. The inherited columns are listed here because the base structs have
  // no FIELDS.
  FIELDS(TableChallengeDynamicDifficulty, id, layout, difficultyLevel, numberOfCards, tileAlgorithm, mapTileWeight,
         tileRepeatInteral, lowestTileRatio, lowestTileWeight, matchedRatio, reachedEightTime, trapModel, boxTileWeight,
         algorithmAddition, algorithmMaxLimit, genStrategy, sameOfLayerElements, layerOfElementCount);
};

// The table's file name is derived from the type's name, so this spelling is the file's too, and a
// rename here needs the file renamed with it.
struct TableRamdomChest : TableBase {
  int rewardType = 0;
  std::vector<int> rewardIds;
  std::vector<int> nums;

  FIELDS(TableRamdomChest, id, rewardType, rewardIds, nums);
};

// One page of the album.
struct TableChallengeCollection : TableBase {
  std::vector<int> tileList;
  int month = 0;
  int groupId = 0;
  bool isInit = false;
  std::string atlas;
  std::string rewardImage;

  FIELDS(TableChallengeCollection, id, tileList, month, groupId, isInit, atlas, rewardImage);
};

// A named setting.
struct TableDailyChallengeGlobalConfig : TableBase {
  std::string key;
  std::string value;

  FIELDS(TableDailyChallengeGlobalConfig, id, key, value);
};

// Converted to TableDynamicDifficulty.
struct TableDailyDynamicDifficulty : TableCalendarDifficulty {
  // These three come on top of the shared calendar columns. TableDynamicDifficulty has columns of
  // the same names, which is what the conversion goes by.
  int reachedNineTime = 0;
  std::vector<int> genStrategyData;
  std::string layerOfTilesConfig;

  FIELDS(TableDailyDynamicDifficulty, id, layout, difficultyLevel, numberOfCards, tileAlgorithm, mapTileWeight,
         tileRepeatInteral, lowestTileRatio, lowestTileWeight, matchedRatio, reachedEightTime, trapModel,
         reachedNineTime, boxTileWeight, algorithmAddition, algorithmMaxLimit, genStrategyData, genStrategy,
         sameOfLayerElements, layerOfElementCount, layerOfTilesConfig);
};

// Converted to TableLevelConfig.
struct TableDailyLevelConfig : TableBase {
  int dungeonLevelId = 0;
  std::string note;
  int layout = 0;
  int difficultyLevel = 0;
  std::string difficultyLevelLow;
  int type = 0;
  int time = 0;

  FIELDS(TableDailyLevelConfig, dungeonLevelId, id, note, layout, difficultyLevel, difficultyLevelLow, type, time);
};

}  // namespace velmora
