#include <fmt/format.h>

#include <string>

#include "configs/m3_config_manager.h"
#include "framework/utils/common_time.h"
#include "liveops/daily/daily_test.h"
#include "liveops/daily/golden/gold_collection_module.h"
#include "liveops/daily/golden/gold_collection_views.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/localize_text.h"

namespace velmora {
namespace {

class GoldenTest : public DailyTest {
 protected:
  static GoldCollectionModule& Golden() { return GoldCollectionModule::Instance(); }
  static StorageGolden& Record() { return GoldCollectionModule::storageGolden(); }
  static int Setting(std::string_view key) { return M3ConfigManager::Instance().GetNumValue(key); }
  static void PassUnlockLevel() { LevelGroupSystem::Instance().DebugJumpLevel(Setting("GoldenTileUnlockLevel") + 1); }
};

TEST_F(GoldenTest, TheRecordIsSavedUnderTheKeysThatEarlierBuildsWroteAndRead) {
  Record().SetGoldNum(3);
  const std::string json = StorageManager::GetStorage<StorageM3Game>()->ToJson().Dump();
  EXPECT_NE(json.find("\"glodenCollect\""), std::string::npos) << json.substr(0, 200);
  EXPECT_NE(json.find("\"glodNum\""), std::string::npos) << json.substr(0, 200);
  StorageGolden earlier;
  earlier.Fill(Json::Parse(R"({"glodNum": 7})"), {});
  EXPECT_EQ(earlier.GoldNum(), 7);
}

TEST_F(GoldenTest, StartsPastItsUnlockLevelAndAReachedGoalOutlastsTheMission) {
  Golden().Init();
  EXPECT_FALSE(Golden().IsOpen());
  PassUnlockLevel();
  Golden().Init();
  ASSERT_TRUE(Golden().IsOpen());
  EXPECT_EQ(Record().EndTime() - Record().StartTime(), int64_t{Setting("GoldenTileDurationTime")} * 1000);

  const int goal = Golden().GetGoldenTileConfig()->count;
  Record().SetGoldNum(goal + 2);
  Skip(Setting("GoldenTileDurationTime") + 1);
  EXPECT_TRUE(Golden().IsOpen());
  Golden().NextReward();
  EXPECT_EQ(Golden().GoldNum(), 2);
  EXPECT_EQ(Golden().GetCurConfigIndex(), 0);
  EXPECT_FALSE(Golden().IsOpen());
}

TEST_F(GoldenTest, TheLastStepEndsTheMissionUntilTheCoolDownHasPassed) {
  PassUnlockLevel();
  Golden().Init();
  const int steps = static_cast<int>(M3ConfigManager::Instance().GoldenConfig().size());
  for (int step = 0; step < steps; ++step) {
    Record().SetGoldNum(Golden().GetGoldenTileConfig()->count);
    Golden().NextReward();
  }
  EXPECT_FALSE(Golden().IsOpen());
  EXPECT_EQ(Record().ConfigIndex(), 0);
  Skip(Setting("GoldenTileCD") - 10);
  Golden().Init();
  EXPECT_FALSE(Golden().IsOpen());
  Skip(20);
  Golden().Init();
  EXPECT_TRUE(Golden().IsOpen());
  EXPECT_EQ(Golden().GoldNum(), 0);
}

// Begun offline on a clock eight days ahead, the mission has no more than its length left once the clock is right, and
// ends when that has passed.
TEST_F(GoldenTest, AMissionBegunOnAClockAheadLastsNoLongerThanItsLength) {
  constexpr int64_t kDay = 86'400'000;
  PassUnlockLevel();
  Golden().Init();
  const int64_t length = int64_t{Setting("GoldenTileDurationTime")} * 1000;
  const int64_t now = GoldCollectionModule::Now();
  Record().SetStartTime(now + 8 * kDay);
  Record().SetEndTime(now + 8 * kDay + length);
  EXPECT_EQ(Golden().GetLeftTimeString(), CommonUtils::FormatLongToTimeStr(length, false));
  Golden().Init();
  EXPECT_LE(Record().EndTime() - GoldCollectionModule::Now(), length);
  EXPECT_LE(Record().StartTime(), GoldCollectionModule::Now());
  Skip(Setting("GoldenTileDurationTime") + 1);
  EXPECT_FALSE(Golden().IsOpen());
}

TEST_F(GoldenTest, TheGuidePopsOnceAndTheWidgetShowsOnlyWhileOpen) {
  const Ref<Node> slider = Node::Create("RewardSlider");
  const auto widget = GoldCollectionController::AddTo(*slider);
  EXPECT_FALSE(slider->ActiveSelf());
  EXPECT_FALSE(UIPopupNoGoldenController::CanShowUI());
  PassUnlockLevel();
  widget->UpdateUI();
  EXPECT_TRUE(slider->ActiveSelf());
  EXPECT_TRUE(UIPopupNoGoldenController::CanShowUI());
  EXPECT_FALSE(UIPopupNoGoldenController::CanShowUI());
}

// The lobby's bar goes when the mission runs out while it shows: it stood on with an empty timer.
TEST_F(GoldenTest, TheWidgetGoesWhenItsMissionRunsOutWhileItShows) {
  const Ref<Node> slider = Node::Create("RewardSlider");
  PassUnlockLevel();
  GoldCollectionController::AddTo(*slider);
  ASSERT_TRUE(slider->ActiveSelf());
  Skip(Setting("GoldenTileDurationTime") - 5);
  game.Wait(1.5);
  EXPECT_TRUE(slider->ActiveSelf());
  Skip(10);
  game.Wait(1.5);
  EXPECT_FALSE(slider->ActiveSelf());
}

// A lobby left open past a mission's end and its rest finds the next mission begun at its first goal, and the bar shows
// that goal and its reward: it went on showing the goal and the reward of the step the old mission had reached.
TEST_F(GoldenTest, TheBarShowsTheFirstGoalOfAMissionBegunWhileItShows) {
  const Ref<Node> slider = Node::Create("RewardSlider");
  PassUnlockLevel();
  const auto widget = GoldCollectionController::AddTo(*slider);
  ASSERT_TRUE(widget && slider->ActiveSelf());
  const auto& steps = M3ConfigManager::Instance().GoldenConfig();
  ASSERT_GE(steps.size(), 2u);
  ASSERT_NE(steps[0]->count, steps[1]->count) << "the two first goals should tell apart";
  Record().SetGoldNum(steps[0]->count);
  Golden().NextReward();
  widget->UpdateView(true);
  const auto text = [&](std::string_view path) {
    return slider->Find(path)->Get<LocalizeTextMeshProUGUI>()->GetText();
  };
  ASSERT_EQ(text("GoldCollection/Slider/SliderTxt"), fmt::format("0/{}", steps[1]->count));

  Skip(Setting("GoldenTileDurationTime") + Setting("GoldenTileCD") + 60);
  game.Wait(1.5);
  ASSERT_TRUE(slider->ActiveSelf());
  EXPECT_EQ(Record().ConfigIndex(), 0);
  EXPECT_EQ(text("GoldCollection/Slider/SliderTxt"), fmt::format("0/{}", steps[0]->count));
  EXPECT_EQ(text("GoldCollection/Package/Text"), std::to_string(steps[0]->bonusList[1]));
}

// A lobby that stays open while no mission runs keeps looking: its hidden bar comes on as soon as a mission begins or a
// goal is reached, where it stayed hidden until the bars were shown again on the way home.
TEST_F(GoldenTest, TheHiddenWidgetShowsAsSoonAsAMissionIsOn) {
  const Ref<Node> slider = Node::Create("RewardSlider");
  const auto widget = GoldCollectionController::AddTo(*slider);
  ASSERT_TRUE(widget);
  const auto shownAfterASecond = [&] {
    game.Wait(1.5);
    return slider->ActiveSelf();
  };
  EXPECT_FALSE(shownAfterASecond()) << "before its unlock level";
  PassUnlockLevel();
  EXPECT_TRUE(shownAfterASecond()) << "the unlock level passed";

  Skip(Setting("GoldenTileDurationTime") + 1);
  ASSERT_FALSE(shownAfterASecond()) << "the mission ran out";
  const int goal = Golden().GetGoldenTileConfig()->count;
  Record().SetGoldNum(goal);
  EXPECT_TRUE(shownAfterASecond()) << "a goal reached after the end waits to be claimed";
  Record().SetGoldNum(0);
  ASSERT_FALSE(shownAfterASecond());

  Skip(Setting("GoldenTileCD") + 1);
  EXPECT_TRUE(shownAfterASecond()) << "the next mission begun after the rest";
  EXPECT_EQ(slider->Find("GoldCollection/Slider/SliderTxt")->Get<LocalizeTextMeshProUGUI>()->GetText(),
            fmt::format("0/{}", goal));
}

}  // namespace
}  // namespace velmora
