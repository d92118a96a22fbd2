#pragma once

#include "configs/core/table.h"

// The tables of "configs/level" and "configs/FlowerDungeonLevel".
namespace velmora {

// One level. The columns that end in 2 are for its second try.
struct TableLevelConfig : TableBase {
  std::string note;
  int layout = 0;
  int difficultyLevel = 0;
  std::string difficultyLevelLow;  // A LevelDiffLow.
  std::vector<int> bonusGenLayer;
  std::string bonusGenCfg;  // "type,count#type,count"
  int layout2 = 0;
  int difficultyLevel2 = 0;
  std::string difficultyLevelLow2;
  std::vector<int> bonusGenLayer2;
  std::string bonusGenCfg2;
  int type = 0;
  int time = 0;
  std::string diff_700;  // A LevelDiffLow for user group 700.
  std::string diff_200;  // A LevelDiffLow for user group 200.
  std::string randomState;

  FIELDS(TableLevelConfig, id, note, layout, difficultyLevel, difficultyLevelLow, bonusGenLayer, bonusGenCfg, layout2,
         difficultyLevel2, difficultyLevelLow2, bonusGenLayer2, bonusGenCfg2, type, time, diff_700, diff_200,
         randomState);
};

// One step of a layout's difficulty. The dealer picks one value from each list; the B columns are for test group 1.
struct TableDynamicDifficulty : TableBase {
  int layout = 0;
  int difficultyLevel = 0;
  int numberOfCards = 0;  // Kinds of tile.
  std::string AlgorithmType;
  std::string AlgorithmStartPercent;
  std::vector<int> mapTileWeight;
  std::vector<int> tileRepeatInteral;
  std::vector<int> lowestTileRatio;   // Hundredths.
  std::vector<int> lowestTileWeight;  // Hundredths.
  std::vector<int> tileAlgorithm;     // Hundredths.
  std::vector<int> matchedRatio;      // Hundredths.
  std::vector<int> reachedEightTime;
  int trapModel = 0;
  int reachedNineTime = 0;
  std::vector<int> boxTileWeight;      // Hundredths.
  std::vector<int> algorithmAddition;  // Hundredths.
  std::vector<int> algorithmMaxLimit;  // Hundredths.
  std::string AlgorithmTypeB;
  std::string AlgorithmStartPercentB;
  std::vector<int> tileAlgorithmB;
  std::vector<int> mapTileWeightB;
  std::vector<int> tileRepeatInteralB;
  std::vector<int> lowestTileRatioB;
  std::vector<int> lowestTileWeightB;
  std::vector<int> matchedRatioB;
  std::vector<int> reachedEightTimeB;
  int trapModelB = 0;
  int reachedNineTimeB = 0;
  std::vector<int> boxTileWeightB;
  std::vector<int> algorithmAdditionB;
  std::vector<int> algorithmMaxLimitB;
  std::vector<int> genStrategyData;
  int genStrategy = 0;
  std::string sameOfLayerElements;
  std::string layerOfElementCount;
  std::string layerOfTilesConfig;

  FIELDS(TableDynamicDifficulty, id, layout, difficultyLevel, numberOfCards, AlgorithmType, AlgorithmStartPercent,
         mapTileWeight, tileRepeatInteral, lowestTileRatio, lowestTileWeight, tileAlgorithm, matchedRatio,
         reachedEightTime, trapModel, reachedNineTime, boxTileWeight, algorithmAddition, algorithmMaxLimit,
         AlgorithmTypeB, AlgorithmStartPercentB, tileAlgorithmB, mapTileWeightB, tileRepeatInteralB, lowestTileRatioB,
         lowestTileWeightB, matchedRatioB, reachedEightTimeB, trapModelB, reachedNineTimeB, boxTileWeightB,
         algorithmAdditionB, algorithmMaxLimitB, genStrategyData, genStrategy, sameOfLayerElements, layerOfElementCount,
         layerOfTilesConfig);
};

// What the difficulty rows of the calendars and the dungeons share. Each of them is converted to the track's row by the
// names of its columns, which are the track's where one value stands for the track's list.
struct TableOwnDifficulty : TableBase {
  int layout = 0;
  int numberOfCards = 0;  // Kinds of tile.
  int genStrategy = 0;
};

// What the two calendars' difficulty rows share besides.
struct TableCalendarDifficulty : TableOwnDifficulty {
  int difficultyLevel = 0;
  float tileAlgorithm = 0;
  int mapTileWeight = 0;
  int tileRepeatInteral = 0;
  float lowestTileRatio = 0;
  float lowestTileWeight = 0;
  float matchedRatio = 0;
  int reachedEightTime = 0;
  int trapModel = 0;
  float boxTileWeight = 0;
  float algorithmAddition = 0;
  float algorithmMaxLimit = 0;
  std::string sameOfLayerElements;
  std::string layerOfElementCount;
};

// One place on the level track; the id is the number that the player sees.
struct TableLevelCount : TableBase {
  int levelGroup = 0;
  std::string gotoGroup;  // The groups that can be jumped to, with commas between.
  int levelGroupB = 0;
  int levelGroupC = 0;
  int levelGroupD = 0;

  FIELDS(TableLevelCount, id, levelGroup, gotoGroup, levelGroupB, levelGroupC, levelGroupD);
};

// Read through LevelGroupData.
struct TableLevelGroup : TableBase {
  std::string groupType;   // "kind,count#kind"
  std::string groupLevel;  // "first#last", or ids with commas between.
  std::string note;

  FIELDS(TableLevelGroup, id, groupType, groupLevel, note);
};

// A named setting.
struct TableLevelGlobalConfig : TableBase {
  std::string key;
  std::string value;
  std::string desc;

  FIELDS(TableLevelGlobalConfig, id, key, value, desc);
};

// The id is a level index.
struct TableBonusLevelCount : TableBase {
  int levelGroup = 0;

  FIELDS(TableBonusLevelCount, id, levelGroup);
};

struct TableLevelChest : TableBase {
  int unlockLevel = 0;
  std::string bonusList;  // "resource,count#resource,count"

  FIELDS(TableLevelChest, id, unlockLevel, bonusList);
};

struct TableStageChest : TableBase {
  int unlockLevel = 0;
  std::vector<int> tileList;
  std::vector<int> themeList;
  int flowerList = 0;

  FIELDS(TableStageChest, id, unlockLevel, tileList, themeList, flowerList);
};

// One step of the golden-tile collection.
struct TableGoldenTileConfig : TableBase {
  int count = 0;
  std::vector<int> bonusList;

  FIELDS(TableGoldenTileConfig, id, count, bonusList);
};

// One page of the album.
struct TableCollectionConf : TableBase {
  std::string name;
  std::vector<int> tileList;
  std::vector<int> themeList;
  bool isInit = false;
  std::string atlas;
  std::string titleBgImage;
  std::string tileBigBgImage;
  std::string tileBgImage;
  std::string lockImg;

  FIELDS(TableCollectionConf, id, name, tileList, themeList, isInit, atlas, titleBgImage, tileBigBgImage, tileBgImage,
         lockImg);
};

// A background for the board.
struct TableThemeConf : TableBase {
  std::string name;
  std::string atlas;
  std::string resName;
  std::string icon;
  std::string effectPrefab;

  FIELDS(TableThemeConf, id, name, atlas, resName, icon, effectPrefab);
};

struct TableTileConf : TableBase {
  int grorpId = 0;

  FIELDS(TableTileConf, id, grorpId);
};

struct TableBalloon : TableBase {
  int type = 0;
  std::vector<int> levelGroups;
  int chance = 0;
  int score = 0;
  int startTime = 0;
  int endTime = 0;
  int time = 0;
  std::string rewards;
  int maxCount = 0;
  int buyType = 0;
  int buyParam = 0;
  std::string sayText;
  std::string balloonColor;

  FIELDS(TableBalloon, id, type, levelGroups, chance, score, startTime, endTime, time, rewards, maxCount, buyType,
         buyParam, sayText, balloonColor);
};

struct TableBalloonBonus : TableBase {
  int rewardid = 0;
  int num = 0;

  FIELDS(TableBalloonBonus, id, rewardid, num);
};

// Converted to TableLevelConfig.
struct TableDungeonLevelConfig : TableBase {
  int layout = 0;

  FIELDS(TableDungeonLevelConfig, id, layout);
};

// Converted to TableDynamicDifficulty.
struct TableDungeonDynamicDifficulty : TableOwnDifficulty {
  std::vector<int> genStrategyData;

  FIELDS(TableDungeonDynamicDifficulty, id, layout, numberOfCards, genStrategyData, genStrategy);
};

struct TableDungeonTileConf : TableBase {
  int tileId = 0;
  int grorpId = 0;

  FIELDS(TableDungeonTileConf, id, tileId, grorpId);
};

}  // namespace velmora
