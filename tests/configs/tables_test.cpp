/*
 * Checks how table texts become rows, and how the holders of global, room, level and challenge
 * tables answer from them. Most tests fill the map of texts, have a holder load, and then ask it
 * for rows or values. Several holders are singletons that outlive a test, so a test loads the
 * tables it relies on before it asks. The last tests leave the made-up texts: they pin file and
 * column names, load the shipped tables, and check what the packer reports for tables that do not
 * fit their row types.
 */
#include "assets/packed_test.h"
#include "configs/challenge_configs_manager.h"
#include "configs/configs_test.h"
#include "configs/core/ports.h"
#include "configs/global_config_manager.h"
#include "configs/m3_config_manager.h"
#include "configs/rows/challenge_rows.h"
#include "configs/rows/level_rows.h"
#include "configs/table_config_manage.h"
#include "configs/table_manager.h"
#include "engine/core/files.h"
#include "framework/core/debug_util.h"
#include "support/content_test.h"
#include "support/kept_slots.h"

namespace velmora {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

using Tables = ConfigsTest;

TEST_F(Tables, AreReadAsAnArrayOrWrapped) {
  // Unknown columns are passed over and names are matched by case, so "ID" does not overwrite id.
  // The wrapped form may start with white space, and a null leaves its column alone. Rows stay in
  // the order of the text.
  for (const char* text :
       {R"([{"id":2,"extra":1},{"id":1,"ID":9}])", " \n{\"v\":[{\"id\":2},{\"id\":1,\"name\":null}]}"}) {
    EXPECT_THAT(IdsOf(*TableManager::DeSerialize<TableItem>(text)), ElementsAre(2, 1)) << text;
  }
  // Only "v" is taken as the wrapper; rows under another name give no table. A folder that does
  // not exist gives an empty table, not an error.
  EXPECT_FALSE(TableManager::DeSerialize<TableItem>(R"({"rows":[{"id":1}]})"));
  EXPECT_TRUE(TableManager::Instance().GetTable<TableItem>("no/such/folder").empty());
}

TEST_F(Tables, AFaultyOneIsNamedAndLeavesAllAsTheyWere) {
  GlobalConfigManager& configs = GlobalConfigManager::Instance();
  texts["configs/global/item"] = R"([{"id":1,"name":"old"}])";
  configs.InitTableConfigs();
  // Held across the reloads below: a row handed out earlier must keep its values after newer ones
  // have replaced it in the holder.
  const auto held = configs.GetTableItem(1);

  texts["configs/global/item"] = R"([{"id":1,"name":"new"}])";
  // An empty text, one that breaks off, a value of the wrong type and a repeated id. The item
  // table is valid and already changed each time, yet its new name must not appear, because one
  // faulty table holds back the whole load.
  for (const char* faulty : {"", "[{", R"([{"id":"x"}])", R"([{"id":1},{"id":2},{"id":1}])"}) {
    texts["configs/dailysign/roomnodecfg"] = faulty;
    EXPECT_THAT([&] { configs.InitTableConfigs(); }, ThrowsMessage<TableError>(HasSubstr("roomnodecfg"))) << faulty;
    EXPECT_EQ(configs.GetTableItem(1)->name, "old");
  }

  // A text that is missing altogether is no fault, so this time the waiting item table gets in.
  texts.erase("configs/dailysign/roomnodecfg");
  configs.InitTableConfigs();
  EXPECT_EQ(configs.GetTableItem(1)->name, "new");
  EXPECT_EQ(held->name, "old");
}

TEST_F(Tables, OneWithoutRowsKeepsWhatItHadAndTheRestAreLoaded) {
  GlobalConfigManager& configs = GlobalConfigManager::Instance();
  texts = {
      {"configs/global/item", R"([{"id":1,"name":"old"}])"},
      {"configs/global/globalconfignumber", R"([{"key":"InitCoin","value":"5"}])"},
      {"configs/dailysign/dailysign", R"([{"id":1,"rewardIds":[1005],"rewardCount":[10]}])"},
  };
  configs.InitTableConfigs();

  // Replaces the whole map. An empty object and rows under the wrong name both count as a text
  // without rows, while the shop, which had no text before, has to load in the same pass.
  texts = {
      {"configs/global/item", "{}"},
      {"configs/global/globalconfignumber", R"({"rows":[]})"},
      {"configs/global/shop", R"({"v":[{"id":7}]})"},
      {"configs/dailysign/dailysign", "{}"},
  };
  EXPECT_NO_THROW(configs.InitTableConfigs());
  EXPECT_EQ(configs.GetTableItem(1)->name, "old");
  EXPECT_EQ(configs.GetNumValue("InitCoin"), 5);
  // Node 10 comes from the dailysign row of the first load, as the count that stands beside reward
  // 1005.
  EXPECT_TRUE(configs.IsDailySignRoomNode(10));
  EXPECT_TRUE(configs.GetTableShopByID(7));
  // The same empty object is an error when the table is asked for directly. Keeping the old rows
  // is the holder's doing.
  EXPECT_THROW(TableManager::Instance().GetTable<TableItem>("configs/global"), TableError);
}

// The rooms', levels' and challenges' holders, as the global one: a text without rows keeps its table as it was, and
// the holder's other tables are loaded.
TEST_F(Tables, EveryHolderKeepsWhatATextWithoutRowsHad) {
  // For each holder there are plain rows and at least one table whose lookup is not by id: nodes
  // by room, settings by key, difficulties by layout and level. Those lookups have to survive a
  // text without rows too.
  texts = {
      {"configs/room/room", R"([{"id":1,"roomResId":11}])"},
      {"configs/room/roomnode", R"([{"id":31,"roomId":3}])"},
      {"configs/room/roomanimtimeline", R"([{"roomId":3,"showTimeLine":[1],"showRoomNode":[31]}])"},
      {"configs/level/levelconfig", R"([{"id":5}])"},
      {"configs/level/levelglobalconfig", R"([{"key":"Lives","value":"4"}])"},
      {"configs/level/dynamicdifficulty", R"([{"id":8,"layout":7,"difficultyLevel":1}])"},
      {"configs/dailychallenge/challengelevelconfig", R"([{"id":6}])"},
      {"configs/dailychallenge/dailychallengeglobalconfig", R"([{"key":"Days","value":"9"}])"},
      {"configs/dailychallenge/challengedynamicdifficulty", R"([{"id":4,"layout":7,"difficultyLevel":1}])"},
  };
  TableConfigManage rooms;
  M3ConfigManager& levels = M3ConfigManager::Instance();
  ChallengeConfigsManager& challenges = ChallengeConfigsManager::Instance();
  rooms.InitTableConfigs();
  levels.InitConfigs();
  challenges.InitConfigs();

  // Takes the rows out of every text first; the lines below then give the rooms new rows and add
  // two tables that the first load did not have.
  for (auto& [path, text] : texts) text = "{}";
  texts["configs/room/room"] = R"({"v":[{"id":2,"roomResId":12}]})";
  texts["configs/level/balloon"] = texts["configs/dailychallenge/ramdomchest"] = R"([{"id":3}])";
  EXPECT_NO_THROW(rooms.InitTableConfigs());
  EXPECT_NO_THROW(levels.InitConfigs());
  EXPECT_NO_THROW(challenges.InitConfigs());

  EXPECT_EQ(rooms.GetRoomResId(2), 12);
  // New rows replace a table and are not merged into it, so room 1 is gone.
  EXPECT_FALSE(rooms.GetTableRoom(1));
  EXPECT_THAT(IdsOf(rooms.GetTableRoomNode(3)), ElementsAre(31));
  EXPECT_TRUE(rooms.GetRoomAnimTimeLine(3));
  EXPECT_TRUE(levels.GetLevelConfig(5));
  EXPECT_EQ(levels.GetNumValue("Lives"), 4);
  EXPECT_EQ(IdOf(levels.GetDynamicDifficulty(7, 1)), 8);
  EXPECT_THAT(IdsOf(levels.BalloonConfigs()), ElementsAre(3));
  EXPECT_TRUE(challenges.GetLevelConfig(6));
  EXPECT_EQ(challenges.GetChallengeGlobalConfigValue("Days"), "9");
  EXPECT_EQ(IdOf(challenges.GetDynamicDifficulty(7, 1, 0)), 4);
  EXPECT_TRUE(challenges.GetRandomChest(3));
}

TEST_F(Tables, ADevelopersFolderReplacesThemAll) {
  // The folder is looked at in debug builds only.
  if (!DebugUtil::kDebugBuild) GTEST_SKIP();
  TableManager& tables = TableManager::Instance();
  tables.InitLocation("configs/global");
  texts["configs/global/item"] = texts["configs/global/shop"] = R"([{"id":1}])";
  // Both places now have an item table, and finding id 5 shows that the folder's is the one read.
  Files::Write(Files::DataFolder() / "TestConfig/item.json", R"([{"id":5}])");
  EXPECT_TRUE(tables.GetTableByID<TableItem>(5));
  // The shop has a valid text among the assets but no file in the folder. It is not looked up
  // there instead: once the folder exists, it stands for all tables.
  EXPECT_THROW(tables.GetTable<TableShop>(), TableError);
  // Left on disk, the folder would take over the tables of later tests as well.
  std::filesystem::remove_all(Files::DataFolder() / "TestConfig");
}

TEST_F(Tables, GlobalLookups) {
  texts = {
      {"configs/global/globalconfignumber", R"([{"key":"both","value":"12"},{"key":"half","value":"1.5"}])"},
      {"configs/dailysign/globaldailysign", R"([{"key":"both","value":"1"},{"key":"sign","value":"3"}])"},
      {"configs/global/starchest", R"([{"id":2},{"id":1}])"},
      {"configs/global/sound",
       R"([{"id":1,"sound_name":"a","sound_path":"none"},{"id":2,"sound_name":"b","sound_path":"ui"}])"},
      {"configs/dailysign/dailysign", R"([{"id":1,"rewardIds":[1005,1001,1005],"rewardCount":[10,20,30]}])"},
      {"configs/dailysign/roomnodecfg", R"([{"id":10,"rewards":[11]},{"id":30,"rewards":[31]}])"},
  };
  GlobalConfigManager& configs = GlobalConfigManager::Instance();
  configs.InitTableConfigs();

  // The global number wins where both tables have the key, so "both" is 12 and not 1. 1.5 is no
  // whole number and reads as 0, the same as a missing key.
  for (const auto& [key, value] : {std::pair{"both", 12}, {"sign", 3}, {"half", 0}, {"absent", 0}}) {
    EXPECT_EQ(configs.GetNumValue(key), value) << key;
  }
  // Counts beyond the two chests and below zero still get one: 3 and -3 land on chest 1 as 0 does,
  // 5 and -1 on chest 2 as 1 does.
  for (const auto& [count, id] : {std::pair{0, 1}, {1, 2}, {3, 1}, {5, 2}, {-1, 2}, {-3, 1}}) {
    EXPECT_EQ(IdOf(configs.GetTableStarChest(count)), id) << count;
  }
  // Only the first 1005 in the row names a sign node, here 10, and the rewards of that node, 11,
  // belong to it. 20 is the count of another reward, and 30 stands beside the second 1005, so
  // neither it nor its 31 qualifies.
  for (const int node : {10, 11, 20, 30, 31}) EXPECT_EQ(configs.IsDailySignRoomNode(node), node < 20) << node;
  // A path of "none" adds no folder to the name.
  EXPECT_EQ(configs.GetSoundName(1), "a");
  EXPECT_EQ(configs.GetSoundName(2), "ui/b");
}

TEST_F(Tables, ReplacementNodesTakeOverWholeRoomsUntilTheNextLoad) {
  texts["configs/room/roomnode"] = R"([{"id":31,"roomId":3},{"id":41,"roomId":4},{"id":32,"roomId":3}])";
  texts["configs/room/replaceroomnode"] = R"([{"id":39,"roomId":3},{"id":38,"roomId":3}])";
  TableConfigManage rooms;
  rooms.InitTableConfigs();
  // With false nothing is replaced, which the last check of this test shows on freshly loaded
  // rooms.
  rooms.ReplaceRoomNode(false);
  rooms.ReplaceRoomNode(true);
  EXPECT_THAT(IdsOf(rooms.GetTableRoomNode(3)), ElementsAre(39, 38));
  EXPECT_THAT(IdsOf(rooms.GetTableRoomNode(4)), ElementsAre(41));
  // Only the lists by room change. A lookup by id still finds the old node and does not know the
  // new one.
  EXPECT_TRUE(rooms.GetRoomNode(31));
  EXPECT_FALSE(rooms.GetRoomNode(39));

  rooms.InitTableConfigs();
  rooms.ReplaceRoomNode(false);
  EXPECT_THAT(IdsOf(rooms.GetTableRoomNode(3)), ElementsAre(31, 32));
}

TEST_F(Tables, ChallengeDifficultiesBecomeListsInTheirColumnsUnits) {
  texts["configs/dailychallenge/challengedynamicdifficulty"] = R"([
    {"id":3,"layout":7,"difficultyLevel":3},
    {"id":1,"layout":7,"difficultyLevel":1,"numberOfCards":9,"matchedRatio":0.29,"boxTileWeight":2,"mapTileWeight":4},
    {"id":2,"layout":7,"difficultyLevel":2}])";
  ChallengeConfigsManager& configs = ChallengeConfigsManager::Instance();
  configs.InitConfigs();

  const auto easiest = configs.GetDynamicDifficulty(7, 1, 0);
  EXPECT_EQ(easiest->numberOfCards, 9);
  // 0.29 times 100 comes out slightly below 29 in floating point, so cutting off the fraction
  // would give 28. Ratio and box weight are turned into hundredths, while the map weight of 4
  // stays as it is.
  EXPECT_THAT(easiest->matchedRatio, ElementsAre(29));
  EXPECT_THAT(easiest->boxTileWeight, ElementsAre(200));
  EXPECT_THAT(easiest->mapTileWeight, ElementsAre(4));
  // The adjustment moves along the rows sorted by difficulty and stops at either end. A level
  // without a row counts as one place before the first: 9 with 0 is brought up to the first row, 9
  // with 2 reaches the second.
  for (const auto& [level, adjust, id] : {std::tuple{2, 0, 2}, {2, 5, 3}, {2, -5, 1}, {9, 0, 1}, {9, 2, 2}}) {
    EXPECT_EQ(IdOf(configs.GetDynamicDifficulty(7, level, adjust)), id) << level << ' ' << adjust;
  }
}

TEST_F(Tables, ChallengesAreGroupedAndTheirChestsTakeTurns) {
  struct Passed : ConfigChallengePort {
    bool IsPassChallengeLevel(int challengeId) const override { return challengeId == 102; }
  };
  // Has to come before Emplace, so that it is the old port that gets put back at the end of the
  // test.
  const KeptPort kept(configChallenge);
  configChallenge.Emplace<Passed>();
  texts = {
      {"configs/dailychallenge/dailychallengeconfig",
       R"([{"id":102,"unlockNode":"a"},{"id":101},{"id":201,"unlockNode":"b"}])"},
      {"configs/dailychallenge/dailychallengegroup",
       R"([{"id":2,"start":201,"end":231},{"id":1,"start":101,"end":131,"bonusList":[5,6]}])"},
      {"configs/dailychallenge/ramdomchest", R"([{"id":5,"rewardIds":[1,2,3],"nums":[10,20]},{"id":6}])"},
  };
  ChallengeConfigsManager& configs = ChallengeConfigsManager::Instance();
  configs.InitConfigs();

  // Groups are sorted by id, though the text has 2 first, so group 2 is at index 1. An unknown id
  // such as 77 gets the first group.
  EXPECT_EQ(configs.GetGroupIndex(2), 1);
  EXPECT_THAT(IdsOf(configs.GetChallengeGroupData(77)->ChallengeConfigs()), ElementsAre(101, 102));
  // Only challenges with an unlockNode matter: 102 has one and is passed, and 101 has none and
  // does not hold group 1 back. In group 2, 201 has one and is not passed.
  EXPECT_TRUE(configs.GetChallengeGroupData(1)->IsFinishUnlock());
  EXPECT_FALSE(configs.GetChallengeGroupData(2)->IsFinishUnlock());
  // The chest goes by the distance from the group's start, round and round through bonusList: 101
  // takes 5, 102 takes 6, 103 takes 5 again. 100 lies before the start and gets none.
  for (const auto& [challenge, chest] : {std::pair{101, 5}, {102, 6}, {103, 5}, {100, -1}}) {
    EXPECT_EQ(IdOf(configs.GetChallengeChest(1, challenge)), chest) << challenge;
  }
  // The order of these three checks matters. Group 2 has no bonusList, so its box is empty at
  // first, but once group 1 has filled the box for challenge 101, group 2 gets that one too. Chest
  // 5 names three rewards and two numbers, and the reward without a number is dropped.
  EXPECT_THAT(configs.GetRewardBoxData(2, 101), ElementsAre());
  EXPECT_THAT(configs.GetRewardBoxData(1, 101), ElementsAre(Proceeds{1, 10}, Proceeds{2, 20}));
  EXPECT_EQ(configs.GetRewardBoxData(2, 101).size(), 2);
}

template <class Row>
std::string FileAndColumns() {
  // Writes out a row with nothing set and lists its members, so the text follows the row type
  // itself: a column added, renamed or moved shows up as a difference.
  std::string columns = TableFileName(typeid(Row)) + ":";
  const Json blank = ToJson(Row());
  for (const auto& [column, value] : blank.Members()) columns += " " + column;
  return columns;
}

// The packer writes these tables in this order of columns, and the game reads them by these names.
TEST_F(Tables, TheCalendarsAndTheDungeonsDifficultyRowsKeepTheirFilesAndColumns) {
  // Names count to the letter, tileRepeatInteral included.
  EXPECT_EQ(FileAndColumns<TableChallengeDynamicDifficulty>(),
            "challengedynamicdifficulty: id layout difficultyLevel numberOfCards tileAlgorithm mapTileWeight "
            "tileRepeatInteral lowestTileRatio lowestTileWeight matchedRatio reachedEightTime trapModel boxTileWeight "
            "algorithmAddition algorithmMaxLimit genStrategy sameOfLayerElements layerOfElementCount");
  // Has three columns more than the challenge table: reachedNineTime, genStrategyData and
  // layerOfTilesConfig.
  EXPECT_EQ(
      FileAndColumns<TableDailyDynamicDifficulty>(),
      "dailydynamicdifficulty: id layout difficultyLevel numberOfCards tileAlgorithm mapTileWeight "
      "tileRepeatInteral lowestTileRatio lowestTileWeight matchedRatio reachedEightTime trapModel reachedNineTime "
      "boxTileWeight algorithmAddition algorithmMaxLimit genStrategyData genStrategy sameOfLayerElements "
      "layerOfElementCount layerOfTilesConfig");
  EXPECT_EQ(FileAndColumns<TableDungeonDynamicDifficulty>(),
            "dungeondynamicdifficulty: id layout numberOfCards genStrategyData genStrategy");
}

using ShippedTables = ContentTest;

TEST_F(ShippedTables, AllLoad) {
  GlobalConfigManager::Instance().InitTableConfigs();
  TableConfigManage::Instance().InitTableConfigs();
  M3ConfigManager::Instance().InitConfigs();
  ChallengeConfigsManager::Instance().InitConfigs();
  // A missing key would read as 0, so a value above that shows that rows have arrived, not merely
  // that no load threw.
  EXPECT_GT(GlobalConfigManager::Instance().GetNumValue("InitCoin"), 0);
}

using PackedTables = PackedTest;

TEST_F(PackedTables, MustFitTheirRowTypes) {
  // Pack returns its complaint as text, empty when all is well. The cases are an unknown column, a
  // word for a number, a number for a word, a repeated id, and a heading that turns the table into
  // something other than a list. [0] is the index of the row at fault.
  const std::pair<const char*, const char*> cases[] = {
      {"id | prise\n1 | 2", "[0].prise"}, {"id | price\n1 | cheap", "[0].price"}, {"id | name\n1 | 12", "[0].name"},
      {"id\n1\n1", "id 1 is repeated"},   {"[boost]\nid\n1", "neither an array"},
  };
  for (const auto& [table, error] : cases) {
    EXPECT_THAT(Pack({{"a/Configs/Global/boost.table", table}}), AllOf(HasSubstr("boost.table"), HasSubstr(error)));
  }
  EXPECT_EQ(Pack({{"a/Configs/Global/boost.table", "id | price\n1 | 2"}}), "");
  // The row type is found by the file's name, so one letter too many leaves the table without a
  // type.
  EXPECT_THAT(Pack({{"a/Configs/Global/boosts.table", "id\n1"}}), HasSubstr("no row type"));
}

}  // namespace
}  // namespace velmora
