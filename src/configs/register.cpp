/*
 * Ties row types to the content folders their tables are read from, which is what TableChecks
 * later looks up. Each type in a call becomes one entry, filed under the file name that is derived
 * from the type, so folder and type together name one table. Once a folder has an entry, Check
 * refuses a file there that no type stands for, so a new table in it also needs its type
 * registered.
 */
#include "configs/register.h"

#include "configs/config_const.h"
#include "configs/rows/challenge_rows.h"
#include "configs/rows/global_rows.h"
#include "configs/rows/level_rows.h"
#include "configs/rows/room_rows.h"
#include "configs/table_checks.h"

namespace velmora {

void RegisterConfigs() {
  using TableChecks::Register;
  Register<TableGlobalConfigNumber, TableItem, TableMisteryGift, TableShop, TableChest, TableChestItem, TableStarChest,
           TableGuide, TablePushNotification, TableSound, TableWingRV, TableSettlementMultiple, TableRvReward,
           TableDailyBonus, TableBundle, TableRewards, TableBoost, TableIAPLevel, TablePack>(TableFolders::kGlobal);
  Register<TableDailySign, TableRoomNodeCfg, TableGlobalDailySign>(TableFolders::kDailySign);
  Register<TableBalloon, TableLevelCount, TableLevelGroup, TableLevelConfig, TableBalloonBonus, TableCollectionConf,
           TableLevelChest, TableGoldenTileConfig, TableStageChest, TableThemeConf, TableTileConf, TableBonusLevelCount,
           TableDynamicDifficulty, TableLevelGlobalConfig>(TableFolders::kLevel);
  Register<TableRoom, TableRoomNode, TableReplaceRoomNode, TableRoomAnimTimeLine, TableRoomChapter,
           TableCollectRoomChapter>(TableFolders::kRoom);
  Register<TableRamdomChest, TableChallengeLevelConfig, TableDailyChallengeConfig, TableDailyChallengeGroup,
           TableChallengeCollection, TableChallengeDynamicDifficulty, TableDailyChallengeGlobalConfig>(
      TableFolders::kDailyChallenge);
  // Folders are matched whole, so a type listed for kDailyChallenge does not cover a file in this
  // one.
  Register<TableDailyDynamicDifficulty, TableDailyLevelConfig>(TableFolders::kDailyChallengeNew);
  Register<TableDungeonLevelConfig, TableDungeonDynamicDifficulty, TableDungeonTileConf>(TableFolders::kDungeon);
}

}  // namespace velmora
