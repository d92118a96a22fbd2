/*
 * Drives the streak ladder's rules through a run: choosing a row, opening by levels played,
 * climbing on wins, falling on a loss and paying boxes. The fixture loads small sheets into the
 * config module, and the rules reach the test through the callbacks of Host, so a test steers them
 * by changing plain fields and reads the results from record and paid. SetUp picks the row before
 * UpdateActivityState opens the ladder, and OnGameEnter arms a level before LevelComplete or
 * LevelFail settles it. The config modules and lastGroup outlive a test, so the constructor sets
 * both again.
 */
#include "liveops/streak/streak_ladder.h"

#include <gtest/gtest.h>

#include "storage/records/storage_m3_game.h"
#include "support/storage_test.h"

namespace velmora {
namespace {

// Both traits below read and write this one variable, so a test can plant the group of the last
// run and see which one the ladder stored.
int lastGroup = 0;

const StreakLadderTraits kBalloon{
    "balloon ladder",
    []() -> ConfigManagerBase& { return StreakBallonConfigManager::Instance(); },
    [] { return lastGroup; },
    [](int group) { lastGroup = group; },
};
const StreakLadderTraits kSeabed{
    "seabed ladder",
    []() -> ConfigManagerBase& { return StreakSeabedConfigManager::Instance(); },
    [] { return lastGroup; },
    [](int group) { lastGroup = group; },
};

// Ten layers with boxes on 3, 6 and 10; art for the first two, rewards for the first two of group 5.
constexpr auto kSheets = R"({"mapping": [{"Id": 1, "UserGroup": 100, "ActivityId": 2}],
  "activityconfig": [{"Id": 2, "OpenType": [1], "OpenTypeParam": [5], "OpenTypePreview": [20], "LaayerData": 10,
                      "ChestId": [3, 6, 10], "ChestArtId": [11, 12], "RewardsId": %s}],
  "rewardsballon": [{"Id": 1, "RewardGroupId": 5, "RewardIds": [1], "Nums": [100]},
                    {"Id": 2, "RewardGroupId": 7, "RewardIds": [1], "Nums": [999]},
                    {"Id": 3, "RewardGroupId": 5, "RewardIds": [1, 2], "Nums": [200, 3]}]})";

// Replaces the two characters of the first %s with the group list, as plain text and not by
// printf. A second %s in kSheets would stay in the JSON.
std::string Sheets(const std::string& groups = "[5]") {
  std::string sheets = kSheets;
  sheets.replace(sheets.find("%s"), 2, groups);
  return sheets;
}

class StreakLadderTest : public StorageTest {
 protected:
  // TEST_F needs a fixture that can be built without arguments, which the default traits allow;
  // the seabed fixture passes its own.
  explicit StreakLadderTest(const StreakLadderTraits& traits = kBalloon) : ladder(traits, Host()) {
    lastGroup = 0;
    traits.config().InitConfig(MetaData{1, 1, 100}, Sheets());
  }

  // The callbacks hold this and read the fields at each call, so a test can close the window in
  // mid-run and the next question sees it. The record goes out by reference, so the ladder's
  // writes show up in the fixture's own copy.
  StreakLadderHost Host() {
    return {.record = [this]() -> StorageStreakBallonActivity& { return record; },
            .inWindow = [this] { return inWindow; },
            .inReward = [this] { return inReward; },
            .validLevel = [this] { return validLevel; },
            .boxPaid = [this](int layer) { paid.push_back(layer); }};
  }

  // Plays to the opening level and opens the ladder.
  void Open() {
    StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(20);
    ASSERT_TRUE(ladder.SetUp());
    ladder.UpdateActivityState();
    ASSERT_TRUE(ladder.IsOpen());
  }
  void Win() {
    ladder.OnGameEnter(false);
    ladder.LevelComplete();
  }

  // The ladder is declared last because members are built in this order: the record and flags that
  // its callbacks use exist before it and are destroyed after it.
  StorageStreakBallonActivity record;
  bool inWindow = true, inReward = false, validLevel = true;
  std::vector<int> paid;
  StreakLadderRules ladder;
};

TEST_F(StreakLadderTest, TheLadderShowsAtItsPreviewAndOpensAtItsOpeningLevel) {
  ASSERT_TRUE(ladder.SetUp());
  EXPECT_EQ(record.ActiveId(), 2) << "the first mapping row's";
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(4);
  ladder.UpdateActivityState();
  EXPECT_FALSE(ladder.IsShowEntrance());
  EXPECT_EQ(ladder.GetOpenLevel(), "");

  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(10);
  ladder.UpdateActivityState();
  EXPECT_TRUE(ladder.IsPreviewOpen());
  EXPECT_FALSE(ladder.IsOpen());
  EXPECT_TRUE(ladder.IsShowEntrance());
  // In this row the preview starts from the 5 of OpenTypeParam and the ladder opens from the 20 of
  // OpenTypePreview. With 10 levels played it is therefore shown but locked, and the text names
  // level 21, the one after 20 played.
  EXPECT_EQ(ladder.GetOpenLevel(), "21");
  ladder.OnGameEnter(false);
  EXPECT_FALSE(record.IsEnterLevel()) << "a locked ladder arms no level";

  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(20);
  ladder.UpdateActivityState();
  EXPECT_TRUE(ladder.IsOpen());
  inReward = true;
  EXPECT_FALSE(ladder.IsShowEntrance());
  EXPECT_FALSE(ladder.Counts());
  // The reward flag is taken back in the same statement, so the closed window alone explains the
  // result.
  inReward = false, inWindow = false;
  EXPECT_FALSE(ladder.IsOpen());
}

TEST_F(StreakLadderTest, AFreshRecordStandsOnTheFirstLayer) {
  Open();
  EXPECT_EQ(ladder.GetCurLayerNum(), 1);
  EXPECT_EQ(ladder.GetMaxLayerNum(), 1);
  EXPECT_EQ(ladder.GetLastLayerNum(), 1);
  EXPECT_EQ(ladder.GetHomeBtnShowLayerNum(), 1);
  EXPECT_EQ(record.CurLayerNum(), 1);
  EXPECT_EQ(record.HomeBtnLayerNum(), 1);
}

TEST_F(StreakLadderTest, WinsClimbAndAFallPaysTheBoxesPassedInLayerOrder) {
  Open();
  for (int i = 0; i < 6; ++i) Win();
  // Six wins from layer 1 lead to layer 7, past the boxes on 3 and 6.
  EXPECT_EQ(ladder.GetCurLayerNum(), 7);
  EXPECT_TRUE(ladder.isVictoryPlayAni);
  EXPECT_TRUE(record.IsOpenActivityJoinUI());
  EXPECT_EQ(ladder.GetHomeBtnShowLayerNum(), 1) << "the button climbs when it has shown it";
  EXPECT_TRUE(ladder.IsHaveCanReceivedBoxReward());

  ladder.OnGameEnter(false);
  ladder.LevelFail(LadderQuit::FailedQuit);
  EXPECT_EQ(ladder.GetCurLayerNum(), 1);
  EXPECT_EQ(ladder.GetMaxLayerNum(), 7);
  EXPECT_EQ(ladder.GetHomeBtnShowLayerNum(), 1);
  EXPECT_FALSE(ladder.isVictoryPlayAni);
  EXPECT_TRUE(ladder.isResetLayerNum) << "an unset last-shown layer counts as another than 1";

  // The current layer is 1 again, yet both boxes are owed, so the fall does not lose them. Box 3
  // takes group 5's first row (100), box 6 its second (200 and 3 of another resource), which makes
  // three entries; the row of group 7 between them is skipped.
  const std::vector<ResData> owed = ladder.CheckBeforeReward();
  ASSERT_EQ(owed.size(), 3u);
  EXPECT_EQ(owed[0].count, 100);
  EXPECT_EQ(owed[1].count, 200);
  EXPECT_EQ(owed[2].id, ResourceId{2});
  EXPECT_EQ(paid, (std::vector<int>{3, 6}));
  EXPECT_EQ(record.ReceivedBoxLayerNums().Items(), (std::vector<int>{3, 6}));
  EXPECT_TRUE(ladder.CheckBeforeReward().empty()) << "each box pays once";
}

TEST_F(StreakLadderTest, TheMainWindowsLadderShowsEachBoxsStateArtAndRewards) {
  Open();
  for (int i = 0; i < 5; ++i) Win();
  ladder.AddReceivedBoxLayerNums(3);
  const std::vector<LayerData> layers = ladder.GetLayerDatas();
  // Layers 0 to 10 make 11 entries, so a layer's number is also its index. Five wins put the
  // player on layer 6, the last one achieved.
  ASSERT_EQ(layers.size(), 11u);
  EXPECT_EQ(layers[0].layerNum, 0);
  EXPECT_FALSE(layers[0].isHaveBox);
  EXPECT_TRUE(layers[6].isAchieve);
  EXPECT_FALSE(layers[7].isAchieve);
  // State 2 is a box already received, 1 one reached but not received, 0 one not reached yet. The
  // index picks both the art and the reward row within the group, so the third box, which has
  // neither in these sheets, gets art 0 and no rewards instead of failing.
  struct Box {
    int layer, state, index, art;
    size_t rewards;
  };
  for (const Box& box : {Box{3, 2, 0, 11, 1}, Box{6, 1, 1, 12, 2}, Box{10, 0, 2, 0, 0}}) {
    const LayerData& layer = layers[box.layer];
    EXPECT_TRUE(layer.isHaveBox) << box.layer;
    EXPECT_EQ(layer.boxState, box.state) << box.layer;
    EXPECT_EQ(layer.boxInfoIndex, box.index) << box.layer;
    EXPECT_EQ(layer.boxResId, box.art) << box.layer;
    EXPECT_EQ(layer.resDatas.size(), box.rewards) << box.layer;
  }
  inWindow = false;
  EXPECT_TRUE(ladder.GetLayerDatas().empty());
}

TEST_F(StreakLadderTest, ARestartedOrUnfinishedLevelDropsTheLadder) {
  Open();
  Win();
  Win();
  // Stands for the layer the main window showed last. The fall to 1 further down is compared with
  // it, and 3 against 1 sets isResetLayerNum.
  record.SetLastLayerNum(3);

  // Failed and replayed: still armed; the restarted level's win is a fall.
  ladder.OnGameEnter(false);
  ladder.LevelFail(LadderQuit::FailedReplay);
  EXPECT_EQ(ladder.GetCurLayerNum(), 3);
  ladder.OnGameEnter(true);
  EXPECT_TRUE(record.IsLevelTryAgain());
  ladder.LevelComplete();
  EXPECT_EQ(ladder.GetCurLayerNum(), 1);
  EXPECT_TRUE(ladder.isResetLayerNum) << "the main window showed another layer last";

  // A level entered while the last has no result falls at entry, and no home popup follows from it.
  Win();
  // The win before brought the ladder to layer 2. The first entry arms a level and the second
  // finds it without a result, so the ladder falls to 1 and the new level is armed in its place.
  ladder.OnGameEnter(false);
  ladder.OnGameEnter(false);
  EXPECT_EQ(ladder.GetCurLayerNum(), 1);
  EXPECT_FALSE(ladder.isResetLayerNum);
  EXPECT_TRUE(record.IsEnterLevel());

  // A level's second layout is the same level: it stays armed and its win climbs one layer.
  ladder.LevelComplete();
  ASSERT_EQ(ladder.GetCurLayerNum(), 2);
  ladder.OnGameEnter(false);
  ladder.OnGameEnter(false, true);
  EXPECT_EQ(ladder.GetCurLayerNum(), 2);
  ladder.LevelComplete();
  EXPECT_EQ(ladder.GetCurLayerNum(), 3);
  // Back on layer 1 with a level armed, the two counted wins below lead to 2 and then 3; the
  // uncounted win and the uncounted quit must both leave it at 3.
  ladder.SetCurLayerNum(1);
  ladder.OnGameEnter(false);

  // A level that does not count changes nothing.
  ladder.LevelComplete();
  Win();
  validLevel = false;
  Win();
  ladder.OnGameEnter(false);
  ladder.LevelFail(LadderQuit::ForceQuit);
  EXPECT_EQ(ladder.GetCurLayerNum(), 3);
}

TEST_F(StreakLadderTest, TheTopLayerWithEveryBoxPaidFinishesTheLadder) {
  Open();
  // Twelve wins from layer 1 would reach 13, but the climb stops at the top layer, 10. Standing
  // there does not end the ladder while a box is unpaid.
  for (int i = 0; i < 12; ++i) Win();
  EXPECT_EQ(ladder.GetCurLayerNum(), 10);
  EXPECT_FALSE(ladder.IsAdvanceEnd());
  for (int layer : {3, 6, 10}) ladder.AddReceivedBoxLayerNums(layer);
  EXPECT_TRUE(ladder.IsAdvanceEnd());
  EXPECT_FALSE(ladder.Counts());
  EXPECT_FALSE(ladder.IsShowEntrance());

  // Removes the given layer and those above it: from 3, 6 and 10 only 3 is left. With 0 the whole
  // list goes.
  ladder.ClearReceivedBoxRecord(6);
  EXPECT_EQ(record.ReceivedBoxLayerNums().Items(), (std::vector<int>{3}));
  ladder.ClearReceivedBoxRecord(0);
  EXPECT_TRUE(record.ReceivedBoxLayerNums().empty());
}

TEST_F(StreakLadderTest, TheFailureViewShowsFiveLayersAroundTheCurrentOne) {
  Open();
  struct Case {
    int layer, first;
  };
  // The view starts one layer below the current one, held between 1 and 6 so that five layers fit
  // into ten. Layer 2 starts at 1, layer 7 at 6, and layer 10 would start at 9 but is pulled back
  // to 6.
  for (const Case& c : {Case{2, 1}, Case{6, 5}, Case{7, 6}, Case{10, 6}}) {
    ladder.SetCurLayerNum(c.layer);
    EXPECT_EQ(ladder.GetGameFailShowLayerNums(),
              (std::vector<int>{c.first, c.first + 1, c.first + 2, c.first + 3, c.first + 4}))
        << c.layer;
  }
  // SetCurLayerNum holds its argument within 1 and the top layer, so no caller can put the record
  // off the ladder.
  for (const auto& [asked, set] : std::vector<std::pair<int, int>>{{0, 1}, {-3, 1}, {40, 10}}) {
    ladder.SetCurLayerNum(asked);
    EXPECT_EQ(ladder.GetCurLayerNum(), set) << asked;
  }
}

TEST_F(StreakLadderTest, EachRunDrawsAnotherRewardGroupThanTheLast) {
  StreakBallonConfigManager::Instance().InitConfig(MetaData{1, 1, 100}, Sheets("[5, 7]"));
  // Has to be set before Open, whose SetUp draws the group. With 5 as the last of the two groups,
  // 7 is the one left, which makes the draw certain.
  lastGroup = 5;
  Open();
  EXPECT_EQ(ladder.GetRewardGroupID(), 7);
  EXPECT_EQ(record.RewardGroupID(), 7);
  EXPECT_EQ(lastGroup, 7);
  EXPECT_EQ(ladder.GetResDataByIndex(0).front().count, 999);
  EXPECT_TRUE(ladder.GetResDataByIndex(1).empty()) << "group 7 pays one box";
  // The stored last group is now 7, so a second draw that avoids it would give 5; getting 7 again
  // shows that the run's group is kept.
  ladder.InitModel();
  EXPECT_EQ(ladder.GetRewardGroupID(), 7) << "kept for the run";
}

// The list comes every few minutes, and each runs this step. Outside the ladder's window it once chose the row again by
// way of none, which counted as a change: the profile was saved and uploaded for nothing.
TEST_F(StreakLadderTest, OutsideItsWindowTheStepOfAListChangesNothingInTheProfile) {
  Open();
  inWindow = false;
  EXPECT_TRUE(ChangesNothingInTheProfile([&] { ladder.UpdateActivityState(); }));
  EXPECT_EQ(record.ActiveId(), 2);
}

// Rows from the server that cannot be climbed keep the ladder closed; a box on layer 0 or past the top is no box, so
// the ladder still ends once the others are paid.
TEST_F(StreakLadderTest, ARowWithoutLayersStaysClosedAndABoxOffTheLadderIsNone) {
  std::string noLayers = Sheets();
  noLayers.replace(noLayers.find("\"LaayerData\": 10"), 16, "\"LaayerData\": 0");
  StreakBallonConfigManager::Instance().InitConfig(MetaData{1, 1, 100}, noLayers);
  // Makes sure the module serves the edited row. Had it fallen back to other sheets, the checks
  // below would be about another ladder.
  ASSERT_EQ(StreakBallonConfigManager::Instance().GetConfig<StreakLadder::ActivityConfig>().front()->LaayerData, 0);
  // Enough levels are played to open the ladder, so a refusal can only come from the row with no
  // layers.
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(20);
  EXPECT_FALSE(ladder.SetUp());
  ladder.UpdateActivityState();
  EXPECT_FALSE(ladder.IsOpen());
  EXPECT_FALSE(ladder.IsShowEntrance());
  EXPECT_TRUE(ladder.GetLayerDatas().empty());

  std::string offTheLadder = Sheets();
  offTheLadder.replace(offTheLadder.find("[3, 6, 10]"), 10, "[0, 3, 10, 14]");
  StreakBallonConfigManager::Instance().InitConfig(MetaData{1, 1, 100}, offTheLadder);
  // The same ladder object refused the row before; a new SetUp with usable sheets opens it.
  Open();
  for (int i = 0; i < 10; ++i) Win();
  for (int layer : {3, 10}) ladder.AddReceivedBoxLayerNums(layer);
  EXPECT_TRUE(ladder.IsAdvanceEnd());
  EXPECT_FALSE(ladder.IsHaveCanReceivedBoxReward());
}

// Runs the fixture with the seabed traits, so the same sheets, Open and Win act on the other
// config module.
class SeabedLadderTest : public StreakLadderTest {
 protected:
  SeabedLadderTest() : StreakLadderTest(kSeabed) {}
};

TEST_F(SeabedLadderTest, TheSeabedClimbsByTheSameRulesOnItsOwnModule) {
  EXPECT_EQ(StreakSeabedConfigManager::Instance().Guid(), "config_activity_streak_seabed");
  Open();
  Win();
  EXPECT_EQ(ladder.GetCurLayerNum(), 2);
}

}  // namespace
}  // namespace velmora
