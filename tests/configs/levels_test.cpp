/*
 * Feeds small JSON tables to an M3ConfigManager and checks the lookups it builds from them. Load
 * puts a text into the map that the test's asset source reads and then has the manager read its
 * tables again, so a second Load in one test still finds the texts of the first. What the player
 * has done comes through ports that the fixture or a test replaces: Progress for levels passed and
 * failed, SlotModule for the slot settings. The ports that were there before are kept and put back
 * when the fixture goes.
 */
#include "configs/configs_test.h"
#include "configs/core/ports.h"
#include "configs/levels/slot_config.h"
#include "configs/m3_config_manager.h"
#include "engine/core/log.h"
#include "storage/records/storage_m3_game.h"
#include "support/kept_slots.h"

namespace velmora {
namespace {

using testing::ElementsAre;

struct Progress : ConfigLevelProgressPort {
  int GetPassedLevelCount() const override { return passed; }
  int CurrLevelID() const override { return 8; }
  int GetLevelFailCount(int) const override { return failures; }

  // Both numbers are read at the moment a lookup asks for them, so a test can change them without
  // loading again.
  int passed = 0;
  int failures = 0;
};

struct SlotModule : ConfigSlotPort {
  std::optional<SlotCommon> GetCommon() const override {
    // Four pieces lie between the # signs, but just two become slots. The first slot has a
    // LevelCount of 1, a number that only the last piece holds, so slots do not keep the order of
    // the text. RulesType has one entry more than RulesValue has pieces.
    return SlotCommon{
        .IsOpen = true, .Config = "5,101,2##9,9#1,1,1,7", .RulesType = {9, 1, 2, 1}, .RulesValue = "1#3#2,4"};
  }
};

class Levels : public ConfigsTest {
 protected:
  // The level track as its table writes it, not as a loop that an earlier test served repeats it.
  Levels() { configLevelLoop.Emplace<ConfigLevelLoopPort>(); }

  void Load(const std::string& table, std::string rows) {
    texts["configs/level/" + table] = std::move(rows);
    configs.InitConfigs();
  }

  // Put back for the tests after these, which may play on the game's own.
  KeptPort<ConfigLevelProgressPort> keptProgress{configLevelProgress};
  KeptPort<ConfigSlotPort> keptSlot{configSlot};
  KeptPort<ConfigLevelLoopPort> keptLoop{configLevelLoop};
  M3ConfigManager configs;
  // Has to stand below keptProgress: members are built in the order of their declaration, so the
  // old port is kept before this one takes its place.
  Progress& progress = configLevelProgress.Emplace<Progress>();
};

TEST_F(Levels, GroupsAreReadFromTheirTexts) {
  // "5#8" is a range with both ends in it, "5,7,x" a list in which the unreadable x becomes 0, and
  // "8#5" an empty range. In groupType, 3501 has no number beside it and counts as 1.
  Load("levelgroup", R"([{"id":1,"groupType":"4301,2#3501","groupLevel":"5#8"},{"id":2,"groupLevel":"5,7,x"},
                         {"id":3,"groupType":"9501","groupLevel":"8#5"}])");
  const auto first = configs.GetLevelGroup(1);
  EXPECT_EQ(first->GetGroupEnum(), LevelGroupEnum::WinContinueThreeTimes);
  EXPECT_THAT(first->type2num.Values(), ElementsAre(2, 1));
  EXPECT_THAT(first->levels, ElementsAre(5, 6, 7, 8));
  EXPECT_EQ(configs.GetLevelGroup(2)->GetGroupEnum(), LevelGroupEnum::None);
  EXPECT_THAT(configs.GetLevelGroup(2)->levels, ElementsAre(5, 7, 0));
  EXPECT_THAT(configs.GetLevelGroup(3)->levels, ElementsAre());

  Load("levelcount", R"([{"id":1,"gotoGroup":"12,13"},{"id":2}])");
  // A row without a text gives an empty list, a missing row no list at all.
  EXPECT_EQ(configs.GetJumpGroupList(1, 700), std::vector({12, 13}));
  EXPECT_EQ(configs.GetJumpGroupList(2, 0), std::vector<int>());
  EXPECT_FALSE(configs.GetJumpGroupList(3, 0));

  // A type named twice makes the load throw, and the three groups of the earlier load stay.
  EXPECT_THROW(Load("levelgroup", R"([{"id":1,"groupType":"9501#9501"}])"), TableError);
  EXPECT_EQ(configs.LevelGroupInfoList().size(), 3);
}

TEST_F(Levels, AUserGroupWithoutARuleOfItsOwnEasesLikeTheRest) {
  // Of level 1's texts, "7;1" is a number short and so no rule, which sends group 700 back to
  // difficultyLevelLow. Level 2 has a second low text but no difficultyLevel2, so its second
  // difficulty has no rule, which shows here as 0.
  Load("levelconfig", R"([{"id":1,"difficultyLevelLow":" 1;1;1 ","diff_200":"2;1;1","diff_700":"7;1",
                           "difficultyLevel2":1,"difficultyLevelLow2":"3;1;1"},
                          {"id":2,"diff_200":"2;1;1","difficultyLevelLow2":"3;1;1"}])");
  const struct {
    int level;
    bool second;
    int group, failNum;
  } cases[] = {{1, false, 0, 1},  {1, false, 200, 2}, {1, false, 700, 1}, {1, true, 0, 3},
               {1, true, 200, 2}, {2, false, 0, 0},   {2, false, 200, 2}, {2, true, 200, 0}};
  for (const auto& [level, second, group, failNum] : cases) {
    EXPECT_EQ(configs.GetDynamicLevelDiffLow(level, second, group).value_or(LevelDiffLow()).failNum, failNum)
        << level << ' ' << second << ' ' << group;
  }
}

TEST_F(Levels, DifficultyIsFoundExactlyOrAtTheNextStepUp) {
  Load("dynamicdifficulty", R"([{"id":5,"layout":7,"difficultyLevel":5},{"id":1,"layout":7,"difficultyLevel":1},
                                {"id":3,"layout":7,"difficultyLevel":3}])");
  // Level 2 has no row and moves up to 3, while 6 lies beyond the last row and gets the easiest,
  // not the hardest. The rows are written as 5, 1, 3, so a search in the order of the text would
  // fail.
  for (const auto& [level, exact, similar] : {std::tuple{3, 3, 3}, {2, -1, 3}, {0, -1, 1}, {6, -1, 1}}) {
    EXPECT_EQ(IdOf(configs.GetDynamicDifficulty(7, level)), exact) << level;
    EXPECT_EQ(IdOf(configs.GetDynamicDifficultyLastSimler(7, level)), similar) << level;
  }
  EXPECT_FALSE(configs.GetDynamicDifficultyLastSimler(8, 1));
}

TEST_F(Levels, TheCurrentChestIsTheFirstNotYetLeftBehind) {
  Load("levelchest", R"([{"id":1,"unlockLevel":5},{"id":2,"unlockLevel":10}])");
  // A chest is still the current one when its unlockLevel has just been reached: 10 gives chest 2,
  // 11 gives none. Without a current chest there is no previous one either.
  for (const auto& [passed, current, previous] : {std::tuple{0, 1, -1}, {7, 2, 1}, {10, 2, 1}, {11, -1, -1}}) {
    progress.passed = passed;
    EXPECT_EQ(IdOf(configs.GetCurrentLevelChest()), current) << passed;
    EXPECT_EQ(IdOf(configs.GetPreLevelChest()), previous) << passed;
  }
}

TEST_F(Levels, TheLaterOfTwoSettingsHolds) {
  Load("levelglobalconfig", R"([{"key":"a","value":"1"},{"key":"a","value":"2"},{"key":"word","value":"soon"}])");
  EXPECT_EQ(configs.GetNumValue("a"), 2);
  // The fallback is for a missing key only; a value that is no number reads as 0.
  EXPECT_EQ(configs.GetFloatValue("word", 0.5f), 0);
  EXPECT_EQ(configs.GetFloatValue("absent", 0.5f), 0.5f);
}

TEST_F(Levels, ALayoutIsKeptButItsAbsenceIsNot) {
  EXPECT_FALSE(configs.GetLevelLayout(4));
  for (const char* text : {"", "null"}) {
    texts["configs/levellayout/4"] = text;
    EXPECT_FALSE(configs.GetLevelLayout(4));
  }
  texts["configs/levellayout/4"] = R"({"l":[{"t":[[0,0,0],[0,0,0,1],[0,0,0,4],[0,0,0,603,1,2]]}]})";
  const auto layout = configs.GetLevelLayout(4);
  // With the texts gone, the layout can only come from what the manager kept.
  texts.clear();
  EXPECT_EQ(configs.GetLevelLayout(4), layout);

  const M3LevelLayer& layer = layout->l.at(0);
  // The first tile has no fourth number and the last index has no tile, and both count as Normal.
  // 603 is a Gift that holds 3.
  const CardEnum cards[] = {CardEnum::Normal, CardEnum::Normal, CardEnum::Twins, CardEnum::Gift, CardEnum::Normal};
  for (int i = 0; i < std::ssize(cards); ++i) EXPECT_EQ(layer.GetCardEnum(i), cards[i]) << i;
  EXPECT_EQ(M3LevelLayer::GetGiftCounts(layer.t[3]), 3);
  EXPECT_EQ(M3LevelLayer::GetAreaEnumNew(layer.t[3]), AreaEnumNew::Stack);
  EXPECT_EQ(M3LevelLayer::GetTileTypeGroupID(layer.t[0]), 0);

  Load("levelconfig", R"([{"id":1,"layout":4},{"id":2,"layout":5,"layout2":6}])");
  std::vector<std::string> complaints;
  const Log::Listener listener([&](LogLevel, std::string_view line) { complaints.emplace_back(line); });
  // Level 1 passes because layout 4 is still kept, and level 3 has no row to complain about. Level
  // 2 reports both layouts in one line.
  for (const int level : {1, 2, 3}) configs.CheckLevelLayout(level);
  EXPECT_THAT(complaints, ElementsAre("LayoutCheck : 2 layout : 5 not found! ; 2 layout2 : 6 not found!"));
}

TEST_F(Levels, LuckySwapsAreForAPlayerWhoStruggles) {
  configSlot.Emplace<SlotModule>();
  const std::vector<SlotConfig> slots = SlotConfig::LoadDatas();
  ASSERT_EQ(slots.size(), 2);
  EXPECT_EQ(slots[0].LevelCount, 1);
  // Called many times, so that an answer that merely happened to be right would not pass.
  for (int i = 0; i < 500; ++i) {
    ASSERT_FALSE(slots[0].IsTriggerLucky());
    ASSERT_TRUE(slots[1].IsTriggerLucky());
  }

  const struct {
    int lastPlayed, failures;
    std::vector<int> tries;
    // Failures count only if the last played level is the current one, 8, and three are enough.
    // Otherwise the last two tries must both be 4 or more: 5, 4 fires, 4, 3 does not, and a single
    // 9 is one try too few.
    bool fires;
  } cases[] = {{8, 3, {}, true},        {8, 2, {}, false},     {7, 3, {}, false},
               {7, 0, {1, 5, 4}, true}, {7, 0, {4, 3}, false}, {7, 0, {9}, false}};
  StorageM3Game& game = *StorageManager::GetStorage<StorageM3Game>();
  for (const auto& test : cases) {
    // The storage outlives a case, and AddRange would add to the tries of the one before.
    game.Clear();
    game.SetLastPlayedLevel(test.lastPlayed);
    game.LevelPassPlayCounts().AddRange(test.tries);
    progress.failures = test.failures;
    EXPECT_EQ(slots[0].IsTriggerSlotControl(), test.fires) << "case " << &test - cases;
  }
}

}  // namespace
}  // namespace velmora
