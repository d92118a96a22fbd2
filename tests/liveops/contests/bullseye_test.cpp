#include "drive/activity_files.h"
#include "drive/activity_listing.h"
#include "economy/wallet/user_data.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/bullseye/bullseye_manager.h"
#include "liveops/bullseye/bullseye_windows.h"
#include "liveops/core/activities/activity_manager.h"
#include "proto/profile.pb.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "support/live_test.h"
#include "support/servers_copy.h"
#include "support/storage_test.h"
#include "ui/interface.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr int64_t kSecond = 1000;
constexpr int64_t kHour = 3600 * kSecond;

// Robots of one tier of 150 % and a curve of 600 s periods with a constant of 2.
std::string Sheets(int robots, int names) {
  std::string nameRows;
  for (int i = 1; i <= names; ++i)
    nameRows += fmt::format(R"({}{{"Id": {}, "NpcName": "Archer{}"}})", i > 1 ? "," : "", i, i);
  return fmt::format(R"({{"mapping": [{{"Id": 1, "UserGroup": 100, "ActivityId": 3, "IsOpen": false}}],
    "activityconfig": [{{"Id": 3, "RewardGroupId": 1, "NpcGroupId": 1, "TimePeriod": 600, "TimeConstant": 2}}],
    "rewards": [{{"Id": 1, "RewardGroupId": 1, "RewardLevel": 1, "RewardsId": [101], "RewardsCount": [250]}}],
    "rankplayername": [{}],
    "ranknpctier": [{{"NpcTierId": 1, "NpcGroupId": 1, "NpcCount": {}, "TierMinNumberRange": 150, "TierMaxNumberRange": 150}}]}})",
                     nameRows, robots);
}

class BullsEyeTest : public LiveTest {
 protected:
  BullsEyeTest() {
    LaunchSubSystem<UserData>();
    LaunchSubSystem<LevelGroupSystem>();
    StartInterface("en");
    // As the activity list's download would have left them.
    DriveActivityFiles::Lay("BullsEye");
  }

  void Start(const std::string& sheets, const std::string& id = "bullseye_1") {
    BullsEyeConfigManager::Instance().InitConfig(MetaData{1, 1, 100}, sheets);
    ListActivity({.id = id, .type = contest.Guid(), .endsIn = 10 * kHour, .rewardsEndIn = 12 * kHour, .from = start});
    At(kSecond);
  }

  void At(int64_t sinceStart) { APIManager::Instance().SaveServerTime(start + sinceStart); }

  // Starts the next normal level, and plays it to a win or a loss.
  void Play(bool win) {
    LevelDataModel& level = LevelDataModel::Instance();
    level.SetLevelEnum(LevelEnum::Normal);
    level.IsCollectReward = false;
    Game::EventManager::Instance().M3GameDispatcher().DispatchEvent(Game::M3GameEvent::M3_LEVEL_START);
    if (win) {
      auto& profile = *StorageManager::GetStorage<StorageM3Game>();
      profile.SetPlayedLevelCount(profile.PlayedLevelCount() + 1);
      LevelDataHelper::LevelComplete();
    } else {
      LevelDataHelper::LevelFail(QuitEnum::FailedQuit);
    }
  }

  const int64_t start = Clock::UnixMilliseconds() - kHour;
  ActivityBullsEyeManager& contest = ActivityBullsEyeManager::Instance();
};

TEST_F(BullsEyeTest, AStreakOfWinsScoresOneTwoFourSixAndTen) {
  Start(Sheets(10, 20));
  std::vector<int> offered, scores;
  for (int i = 0; i < 6; ++i) {
    offered.push_back(contest.GetThisLelveScore());
    Play(true);
    scores.push_back(static_cast<int>(contest.Score()));
  }
  EXPECT_EQ(offered, (std::vector{1, 2, 4, 6, 10, 10}));
  EXPECT_EQ(scores, (std::vector{1, 3, 7, 13, 23, 33}));
  EXPECT_TRUE(contest.IsJoinGame());

  // A loss breaks the streak; the retry of the same level does not count, the next level counts at x1 again.
  Play(false);
  EXPECT_EQ(contest.PassCount(), 0);
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(
      StorageManager::GetStorage<StorageM3Game>()->PlayedLevelCount() - 1);
  Play(true);
  EXPECT_EQ(contest.Score(), 33) << "the retry of a lost level scores nothing";
  Play(true);
  EXPECT_EQ(contest.Score(), 34);
}

// A coin or key level between two plain ones is neither a counted win nor a break of the streak, and its number
// stays the plain level's that follows it.
TEST_F(BullsEyeTest, ACoinOrKeyLevelNeitherScoresNorBreaksTheStreak) {
  Start(Sheets(4, 20));
  Play(true);
  Play(true);
  ASSERT_EQ(contest.Score(), 3);
  LevelDataModel& level = LevelDataModel::Instance();
  for (const bool win : {true, false}) {
    level.SetLevelEnum(LevelEnum::Normal);
    level.IsCollectReward = true;
    Game::EventManager::Instance().M3GameDispatcher().DispatchEvent(Game::M3GameEvent::M3_LEVEL_START);
    if (win) {
      LevelDataHelper::LevelComplete();
    } else {
      LevelDataHelper::LevelFail(QuitEnum::FailedQuit);
    }
    EXPECT_EQ(contest.Score(), 3) << (win ? "won" : "lost");
    EXPECT_EQ(contest.PassCount(), 2) << (win ? "won" : "lost");
  }
  EXPECT_EQ(contest.GetThisLelveScore(), 4);
  Play(true);
  EXPECT_EQ(contest.Score(), 7) << "the next plain level counts, at the streak's multiplier";
}

TEST_F(BullsEyeTest, RobotsFollowTheSquareRootOfWholePeriodsAndTheCountedWins) {
  Start(Sheets(3, 20));
  At(599 * kSecond);
  contest.CalBotsScore();
  EXPECT_EQ(contest.GetBotInfos()[0].Score, 0);
  auto& record = contest.StorageBullsEye();
  record.SetTotalPassCount(3);
  At(3725 * kSecond);
  contest.CalBotsScore();
  contest.SortAndRank();
  // ceil(1.5 × (sqrt(3600) × 2 + 3))
  EXPECT_EQ(contest.GetBotInfos()[0].Score, 185);
  EXPECT_EQ(record.BotScoreMap().ValueOr(1), 185);
  EXPECT_EQ(contest.Rank(), 4);
}

TEST_F(BullsEyeTest, RobotsTakeDistinctNamesWhileTheyLastAndThenStartAgain) {
  Start(Sheets(8, 5));
  std::map<std::string, int> names;
  for (const BotInfo& bot : contest.GetBotInfos()) {
    if (bot.IsBot) ++names[bot.Name];
  }
  EXPECT_EQ(names.size(), 5u);
  for (const auto& [name, times] : names) EXPECT_LE(times, 2) << name;
}

TEST_F(BullsEyeTest, ANewContestIsSetUpAfreshInTheSameRun) {
  Start(Sheets(4, 20));
  Play(true);
  ASSERT_EQ(contest.Score(), 1);
  Start(Sheets(6, 20), "bullseye_2");
  EXPECT_EQ(contest.GetBotInfos().size(), 7u) << "the new contest's own robots";
  EXPECT_EQ(contest.Score(), 0);
  EXPECT_EQ(contest.StorageBullsEye().BotIds().size(), 6u);
}

TEST_F(BullsEyeTest, TheQuitWarningCarriesTheKindsOfTheQuitOn) {
  Start(Sheets(4, 20));
  Play(true);
  LevelDataModel::Instance().SetLevelEnum(LevelEnum::Normal);
  EXPECT_FALSE(contest.CanShowQuitTip()) << "x1 is at stake before the second win";
  Play(true);
  ASSERT_TRUE(contest.CanShowQuitTip());
  ASSERT_TRUE(contest.CanShowQuitTipUI(QuitEnum::FailedQuit, FailUIEnum::ActivityRank));
  Step(2);
  const auto warning = UIManager::Instance().GetOpenedWindowByPath("UI/Activities/BullsEye/Prefabs/ArcheryPopup");
  ASSERT_TRUE(warning);
}

TEST_F(BullsEyeTest, TheDailyPopupCountsOnlyWhenItOpensAWindow) {
  Start(Sheets(4, 20));
  ASSERT_TRUE(contest.IsActive());
  EXPECT_FALSE(contest.PopUpUI()) << "outside the lobby nothing opens";
  EXPECT_EQ(contest.StorageBullsEye().PopupTimeStampMs(), 0u);
}

TEST_F(BullsEyeTest, TheClaimPaysThePlaceOnceAndLocksTheContest) {
  Start(Sheets(4, 20));
  Play(true);
  contest.DebugScore = 5000;
  contest.SetScore();
  At(10 * kHour + kSecond);
  ASSERT_TRUE(contest.IsActivityInReward());
  ASSERT_EQ(contest.Rank(), 1);
  const int coins = UserData::Instance().GetRes(ResourceId::Coin);
  contest.ReceiveAwards();
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), coins + 250);
  EXPECT_FALSE(contest.IsActive());
  EXPECT_FALSE(contest.IsActivityInReward());
}

// Only the first place has a reward row: the end offers the others a confirmation, on the final board and on the
// entrance, and confirming marks the end without a chest or a payment.
TEST_F(BullsEyeTest, TheEndOffersAClaimOnlyToAPlaceThatPays) {
  constexpr auto kRewards = "UI/Activities/BullsEye/Prefabs/ArcheryRewards";
  Start(Sheets(4, 20));
  Play(true);
  At(10 * kHour + kSecond);
  ASSERT_TRUE(contest.IsActivityInReward());
  contest.CalBotsScore();
  const Ref<Node> bar = Node::Create("LeftBar");
  for (const auto& [score, place, caption] :
       {std::tuple{5000, 1, "UI_button_claim"}, std::tuple{0, 5, "UI_button_confirm"}}) {
    contest.DebugScore = score;
    contest.SetScore();
    ASSERT_EQ(contest.Rank(), place);
    const auto board = UIManager::Instance().OpenWindow(kRewards);
    const auto entrance = ArcheryInletController::CreateHomeUI(bar).As<ArcheryInletController>();
    ASSERT_TRUE(board && entrance);
    entrance->UpdateUI();  // as the side bar does when it lays out its entries
    Step(2);
    const auto text = [](const Node& root, std::string_view path) {
      return root.Child<LocalizeTextMeshProUGUI>(path)->GetText();
    };
    EXPECT_EQ(text(board->OwnNode(), "Root/e_Button/Text"), Localized(caption)) << place;
    EXPECT_EQ(text(entrance->OwnNode(), "e_CollectBtn/Text"), Localized(caption)) << place;
    UIManager::Instance().CloseWindow(kRewards);
    DestroyNow(&entrance->OwnNode());
    Step(1);
  }
  const int coins = UserData::Instance().GetRes(ResourceId::Coin);
  contest.ShowReardsTip();
  Step(2);
  EXPECT_FALSE(UIManager::Instance().GetOpenedWindowByPath("UI/Activities/BullsEye/Prefabs/ArcheryCollect"));
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), coins);
  EXPECT_FALSE(contest.IsActivityInReward()) << "the end is confirmed";
}

// A profile taken from the server brings its own score into the contest's board: the place that the claim pays is
// the taken profile's, not that of the copy it replaced.
TEST_F(BullsEyeTest, TheBoardFollowsAProfileTakenFromTheServer) {
  Start(Sheets(4, 20));
  Play(true);
  StorageManager& profile = StorageManager::Instance();
  const auto copy = ServersCopyOfTheProfile();
  contest.DebugScore = 5000;
  contest.SetScore();
  ASSERT_EQ(contest.Rank(), 1);
  profile.ResolveProfileConfict(copy, true);
  ASSERT_EQ(contest.Score(), 1);
  ASSERT_TRUE(contest.MyInfo());
  EXPECT_EQ(contest.MyInfo()->Score, 1);
  // The reward time, once the frames that follow the replacement have run.
  Step(2);
  At(10 * kHour + kSecond);
  contest.CalBotsScore();
  contest.SortAndRank();
  ASSERT_TRUE(contest.IsActivityInReward());
  EXPECT_EQ(contest.Rank(), 5) << "behind the four robots";
  const int coins = UserData::Instance().GetRes(ResourceId::Coin);
  contest.ReceiveAwards();
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), coins) << "the fifth place pays nothing";
}

// The list comes every few minutes, and each runs this step. While the player had not joined, even with the contest
// open, it once chose the row again by way of none, which counted as a change: the profile was saved and uploaded for
// nothing.
TEST_F(BullsEyeTest, BeforeTheFirstWinTheStepOfAListChangesNothingInTheProfile) {
  std::string sheets = Sheets(4, 20);
  const std::string closed = R"("IsOpen": false)";
  sheets.replace(sheets.find(closed), closed.size(), R"("IsOpen": true)");
  Start(sheets);
  ASSERT_TRUE(contest.IsActive());
  ASSERT_FALSE(contest.IsJoinGame());
  contest.CalBotsScore();  // the robots' scores at this time, which the step writes again
  EXPECT_TRUE(ChangesNothingInTheProfile([&] { contest.UpdateActivityState(); }));
  EXPECT_EQ(contest.StorageBullsEye().ActiveId(), 3);
}

}  // namespace
}  // namespace velmora
