#pragma once

#include "configs/rows/global_rows.h"

// The screw mode's tables. Those whose columns are the main game's use its rows; the folder tells them apart.
namespace velmora::ScrewScripts {

inline constexpr std::string_view kGlobalFolder = "ScrewExport/Configs/Global";
inline constexpr std::string_view kLevelFolder = "ScrewExport/Configs/Level";

using velmora::TableBoost;
using velmora::TableBundle;
using velmora::TableGlobalConfigNumber;
using velmora::TableGuide;
using velmora::TableIAPLevel;
using velmora::TablePack;
using velmora::TablePushNotification;
using velmora::TableRewards;
using velmora::TableSound;

// The mode's store catalogue, whose rows may also be limited sales.
struct TableShop : velmora::TableShop {
  int Limitedsale = 0;

  DERIVED_FIELDS(TableShop, velmora::TableShop, Limitedsale);
};

// The picture of a resource: an asset path, or "atlas,sprite".
struct TableResourceConfig : TableBase {
  std::string path;
  std::string des;

  FIELDS(TableResourceConfig, id, path, des);
};

// A window's drawing order: the first row whose name occurs in the window's path.
struct TableUIOrder : TableBase {
  std::string panelName;
  int order = 0;

  FIELDS(TableUIOrder, id, panelName, order);
};

// The level windows' prices and rewards, by id.
struct TableLevelGlobalConfig : TableGlobalConfigNumber {};

// One row per level number. The _GroupB columns serve group B of the level test.
struct TableLevelConfig : TableBase {
  int LevelID_Android = 0;
  int LevelID_IOS = 0;
  int Limit_time = 0;  // Seconds; 0 is untimed.
  int randomTrigger = 0;
  std::vector<int> dynamicTrigger_num;
  std::vector<int> dynamicLevelId;
  int Level_teach = 0;
  int AdditionalPlayId = 0;
  int difficultyLevel = 0;  // 1 normal, 2 difficult.
  int Bg = 0;
  int LevelID_Android_GroupB = 0;
  int LevelID_IOS_GroupB = 0;
  int Limit_time_GroupB = 0;
  int randomTrigger_GroupB = 0;
  std::vector<int> dynamicTrigger_num_GroupB;
  std::vector<int> dynamicLevelId_GroupB;
  int difficultyLevel_GroupB = 0;

  FIELDS(TableLevelConfig, id, LevelID_Android, LevelID_IOS, Limit_time, randomTrigger, dynamicTrigger_num,
         dynamicLevelId, Level_teach, AdditionalPlayId, difficultyLevel, Bg, LevelID_Android_GroupB, LevelID_IOS_GroupB,
         Limit_time_GroupB, randomTrigger_GroupB, dynamicTrigger_num_GroupB, dynamicLevelId_GroupB,
         difficultyLevel_GroupB);
};

// The levels played again, in row order, after the last level row.
struct TableLoop : TableBase {
  int LevelID = 0;

  FIELDS(TableLoop, id, LevelID);
};

// An obstacle.
struct TableAdditionPlayConfig : TableBase {
  int AdditionPlayType = 0;
  int Icon = 0;
  std::string Name;
  std::string Des;
  int Prefab1 = 0;

  FIELDS(TableAdditionPlayConfig, id, AdditionPlayType, Icon, Name, Des, Prefab1);
};

// A booster, by its resource id.
struct TableItemConfig : TableBase {
  int ItemType = 0;
  std::string Name;
  std::string Des;
  int UnlockLevelId = 0;
  int InitCount = 0;
  int BuyPrice = 0;
  int BuyCount = 0;
  int Icon1 = 0;
  int Icon2 = 0;

  FIELDS(TableItemConfig, id, ItemType, Name, Des, UnlockLevelId, InitCount, BuyPrice, BuyCount, Icon1, Icon2);
};

// The colours of a panel's kind, as "#RRGGBB".
struct TablePanelColorCfg : TableBase {
  std::string colorPanel;
  std::string colorShadow;
  std::string desc;
  std::string colorEdge;

  FIELDS(TablePanelColorCfg, id, colorPanel, colorShadow, desc, colorEdge);
};

}  // namespace velmora::ScrewScripts
