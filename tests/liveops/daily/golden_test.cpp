#include <string>

#include "configs/m3_config_manager.h"
#include "framework/utils/common_time.h"
#include "liveops/daily/daily_test.h"
#include "liveops/daily/golden/gold_collection_module.h"
#include "liveops/daily/golden/gold_collection_views.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/localization/duration_texts.h"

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

}  // namespace
}  // namespace velmora
