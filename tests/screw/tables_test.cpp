/*
 * Checks the screw mode's config tables from three sides: lookups in the loaded tables, the
 * resources that their rows refer to, and the rules for reading and refusing table text. Tests on
 * the fixture load tables through its own ConfigMgr, while number settings and sound names come
 * from the GlobalConfigManager singleton, which each test using it fills with InitTableConfigs
 * before asking. The packer, wrapper and A/B group tests feed hand-written JSON instead, so
 * retuned rows cannot change their outcome.
 */
#include "assets/resources_manager.h"
#include "configs/table_checks.h"
#include "engine/audio/audio_clip.h"
#include "engine/layout/layout.h"
#include "modes/screw/core/configs/ab_test_manager_screw.h"
#include "modes/screw/core/configs/config_mgr.h"
#include "modes/screw/core/configs/screw_global_config.h"
#include "support/content_test.h"

namespace velmora::ScrewScripts {
namespace {

class ScrewTables : public ContentTest {
 protected:
  // gtest builds the fixture anew for each test, so each one starts with a manager of its own.
  ConfigMgr configs;
};

// Row counts in the order of the template arguments: the pack expands into a braced list, which is
// evaluated left to right, so the callers can pick a table's count by its position.
template <class... T>
std::vector<size_t> RowCounts(ConfigMgr& configs) {
  return {[&] {
    const auto rows = configs.GetTables<T>();
    // A table that does not load is reported by its file name and counted as 0, so the remaining
    // ones are still tried. ASSERT_TRUE cannot stand here, since it returns void.
    EXPECT_TRUE(rows) << TableFileName(typeid(T));
    return rows ? rows->size() : 0;
  }()...};
}

TEST_F(ScrewTables, AllEighteenLoadFromTheirFolders) {
  const std::vector<size_t> global =
      RowCounts<TableBoost, TableBundle, TableGlobalConfigNumber, TableGuide, TableIAPLevel, TablePack,
                TablePushNotification, TableResourceConfig, TableRewards, TableShop, TableSound, TableUIOrder>(configs);
  // Positions follow the list above: 2 is TableGlobalConfigNumber, 7 TableResourceConfig, 10
  // TableSound and 11 TableUIOrder. Adding a type in the middle shifts these indices. Tables
  // without a count here need only load.
  EXPECT_EQ(global[2] > 0 && global[7] > 0 && global[10] == 13 && global[11] == 19, true);
  const std::vector<size_t> level = RowCounts<TableLevelConfig, TableLevelGlobalConfig, TableAdditionPlayConfig,
                                              TableItemConfig, TablePanelColorCfg, TableLoop>(configs);
  EXPECT_EQ(level[1], 6u);
  EXPECT_EQ(level[3], 3u);
  EXPECT_EQ(level[4], 10u);
  // The expected file name is the type's name in lower case without its Table prefix.
  EXPECT_EQ(TableFileName(typeid(TableLevelGlobalConfig)), "levelglobalconfig");
  EXPECT_EQ(TableFileName(typeid(TableUIOrder)), "uiorder");
}

TEST_F(ScrewTables, RowsAreFoundByIdAndAMissingOneIsNothing) {
  EXPECT_EQ(configs.GetConfig<TableItemConfig>(602)->ItemType, 2);
  EXPECT_EQ(configs.GetConfig<TablePanelColorCfg>(9)->colorEdge, "#968C75");
  EXPECT_EQ(configs.GetConfig<TableLevelGlobalConfig>(5)->value, "20");
  EXPECT_EQ(configs.GetConfig<TableItemConfig>(604), nullptr);
  EXPECT_EQ(configs.GetConstConfig(44), 5);
  // A missing constant is nullopt and not 0, so that a caller can tell it from a real value and
  // fall back on its own.
  EXPECT_EQ(configs.GetConstConfig(45), std::nullopt) << "the panels' drag keeps its own value";
  // Cached until disposed: the second ask of a missing id finds the table and still no row.
  EXPECT_EQ(configs.GetConfig<TableItemConfig>(604, false), nullptr);
  // Dispose leaves the manager usable: the next lookup must find its row again.
  configs.Dispose();
  EXPECT_EQ(configs.GetConfig<TableItemConfig>(601)->UnlockLevelId, 4);
}

TEST_F(ScrewTables, NumberSettingsReadByKeyAreZeroWhenMissingOrNoNumber) {
  GlobalConfigManager& settings = GlobalConfigManager::Instance();
  settings.InitTableConfigs();
  EXPECT_EQ(settings.GetNumValue("MaxUserEnergy"), 5);
  EXPECT_EQ(settings.GetNumValue("MaxUserExtraEnergy"), 5);
  EXPECT_EQ(settings.GetNumValue("EnergyRefillTime"), 1800);
  // Only the sign is checked, so the starting amounts can be retuned. Since a missing key reads as
  // 0, a positive number also proves that the key was found.
  EXPECT_GT(settings.GetNumValue("InitCoin"), 0);
  EXPECT_GT(settings.GetNumValue("InitDeco"), 0);
  EXPECT_EQ(settings.GetNumValue("NoSuchSetting"), 0);
  EXPECT_EQ(settings.GetSoundName(1661), "sm_unscrew");
  EXPECT_EQ(settings.GetSoundName(1), "");
}

// The board plays its sounds by id: each id names the sound of what happens.
TEST_F(ScrewTables, EachBoardSoundIdNamesTheSoundOfItsEvent) {
  GlobalConfigManager& settings = GlobalConfigManager::Instance();
  settings.InitTableConfigs();
  const struct {
    int id;
    std::string_view name;
  } sounds[] = {{1662, "sm_ice_crack"}, {1663, "sm_bomb"},       {1664, "sm_box_close"}, {1667, "sm_hammer"},
                {1668, "sm_drill"},     {1669, "sm_box_second"}, {1670, "sm_key"},       {1671, "sm_switch"}};
  for (const auto& sound : sounds) EXPECT_EQ(settings.GetSoundName(sound.id), sound.name) << sound.id;
}

TEST_F(ScrewTables, EveryShippedSoundAndPictureExists) {
  const Rows<TableSound> sounds = configs.GetTables<TableSound>().value();
  for (const auto& sound : sounds)
    EXPECT_TRUE(Assets::TryFind<AudioClip>("Audios/Sounds/" + sound->sound_name)) << sound->sound_name;
}

// Each obstacle's notice shows a stage and the victory window its icon: both must be shipped resources, the icon an
// atlas picture and the stage a layout.
TEST_F(ScrewTables, EveryObstaclesIconAndStageAreShipped) {
  const Rows<TableAdditionPlayConfig> obstacles = configs.GetTables<TableAdditionPlayConfig>().value();
  ASSERT_FALSE(obstacles.empty());
  // An unknown resource id becomes an empty path, so it fails the checks below with its id in the
  // message instead of dereferencing a null row.
  const auto path = [&](int id) {
    const auto row = configs.GetConfig<TableResourceConfig>(id);
    return row ? row->path : std::string();
  };
  for (const auto& obstacle : obstacles) {
    SCOPED_TRACE(obstacle->Name);
    const std::string icon = path(obstacle->Icon);
    // An icon's path holds the atlas name and the picture name with a comma between them; without
    // the comma there is nothing to split.
    const size_t comma = icon.find(',');
    ASSERT_NE(comma, std::string::npos) << "icon " << obstacle->Icon << " is no atlas picture: '" << icon << "'";
    EXPECT_TRUE(
        ResourcesManager::Instance().GetSpriteVariant(icon.substr(0, comma), icon.substr(comma + 1), false, true))
        << icon;
    const std::string stage = path(obstacle->Prefab1);
    ASSERT_FALSE(stage.empty()) << "stage " << obstacle->Prefab1;
    const auto layout = ResourcesManager::Instance().LoadResource<Layout>(stage);
    ASSERT_TRUE(layout) << stage;
    // A stage that loads may still lack what the notice needs, so an instance of it is built and
    // must have a node at Root/Icon.
    EXPECT_TRUE(layout->Instantiate(nullptr)->Find("Root/Icon")) << stage;
  }
}

TEST_F(ScrewTables, ThePackerRefusesARepeatedIdAnUnknownColumnOrAWrongType) {
  // The path only names the table whose rules apply; the rows come from the text given.
  const auto check = [](std::string_view file, std::string_view text) {
    TableChecks::Check(std::string(kLevelFolder) + "/" + std::string(file), text);
  };
  // Columns may be left out: row 602 has no ItemType and still passes.
  EXPECT_NO_THROW(check("itemconfig", R"([{"id": 601, "ItemType": 1}, {"id": 602}])"));
  EXPECT_NO_THROW(check("loop", R"({"v": [{"id": 1, "LevelID": 3}]})"));
  EXPECT_THROW(check("itemconfig", R"([{"id": 601}, {"id": 601}])"), TableError);
  EXPECT_THROW(check("itemconfig", R"([{"id": 601, "ItemTyp": 1}])"), TableError);
  // colorEdge holds text such as "#968C75", so the number 3 is the wrong type.
  EXPECT_THROW(check("panelcolorcfg", R"([{"id": 1, "colorEdge": 3}])"), TableError);
  EXPECT_THROW(check("levelconfigs", R"([])"), TableError);
  // The ids differ here, but the key repeats. Settings are looked up by key, so the key must be
  // unique too.
  EXPECT_THROW(TableChecks::Check(std::string(kGlobalFolder) + "/globalconfignumber",
                                  R"([{"id": 1, "key": "A"}, {"id": 2, "key": "A"}])"),
               TableError);
}

TEST_F(ScrewTables, AWrappedTableReadsAsTheBareOne) {
  const auto bare = TableManager::DeSerialize<TableLoop>(R"([{"id": 1, "LevelID": 7}])");
  const auto wrapped = TableManager::DeSerialize<TableLoop>(R"({"v": [{"id": 1, "LevelID": 7}]})");
  ASSERT_TRUE(bare && wrapped);
  // The size comes first because indexing an empty table would be undefined.
  ASSERT_EQ(wrapped->size(), 1u);
  EXPECT_EQ((*wrapped)[0]->LevelID, (*bare)[0]->LevelID);
}

// Group 0 is the answer whenever the key's own member cannot be read: from broken JSON, from an
// array, or from an object that holds only another key. None of these may throw.
TEST(ScrewABTests, TheGroupIsTheKeysOwnMemberOrA) {
  using namespace ABTestManager_Screw;
  const struct {
    std::string_view value;
    int group;
  } cases[] = {
      {R"({"ScrewWhirlo_TestAB_Level":1})", 1},
      {R"({"ScrewWhirlo_TestAB_Level":0})", 0},
      {"", 0},
      {"{not json", 0},
      {R"({"Other":1})", 0},
      {"[1]", 0},
  };
  for (const auto& [value, group] : cases) EXPECT_EQ(GroupOf(LevelABTestKey, value), group) << value;
}

}  // namespace
}  // namespace velmora::ScrewScripts
