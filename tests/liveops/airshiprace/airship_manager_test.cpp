#include "liveops/airshiprace/airship_manager.h"
#include "drive/activity_files.h"
#include "drive/activity_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/wallet/user_data.h"
#include "engine/canvas/button.h"
#include "engine/canvas/text.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/airshiprace/airship_windows.h"
#include "liveops/core/activities/activity_manager.h"
#include "network/api_manager.h"
#include "proto/profile.pb.h"
#include "storage/copies_taken.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/storage_m3_game.h"
#include "support/live_test.h"
#include "support/servers_copy.h"
#include "ui/interface.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr int64_t kHour = 3'600'000;

class AirshipManagerTest : public LiveTest {
 protected:
  AirshipManagerTest() {
    LaunchSubSystem<UserData>();
    LaunchSubSystem<LevelGroupSystem>();
    StartInterface("en");
    // As the activity list's download would have left them.
    DriveActivityFiles::Lay("AirshipRace");
  }

  // The fallback's race, for a player past its unlock level.
  void Start() {
    AirshipRaceConfigManager::Instance().InitConfig(std::nullopt, {});
    StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(40);
    ListActivity(
        {.id = "airship_1", .type = race.Guid(), .endsIn = 72 * kHour, .rewardsEndIn = 96 * kHour, .from = start});
    race.UpdateActivityState();
  }

  // The race's window opened after a win, which puts the player ahead and every racer in a place; a lane of the
  // first three places, or none.
  Ref<AirshipRaceLane> PlacedLaneAfterAWin() {
    Start();
    race.PopUpUI();
    UIManager& windows = UIManager::Instance();
    windows.CloseWindow(ActivityAirshipRaceManager::UIPop);
    if (!race.Model()->LevelComplete(APIManager::Instance().GetServerTime())) return {};
    windows.OpenWindow(ActivityAirshipRaceManager::UIMain, false, {});
    const Ref<UIWindow> window = windows.GetOpenedWindowByPath(ActivityAirshipRaceManager::UIMain);
    if (!window) return {};
    Ref<AirshipRaceLane> placed;
    for (const auto& lane : window->GetNode()->GetAllInChildren<AirshipRaceLane>())
      if (lane->Find("e_ButtonBox")->ActiveSelf()) placed = lane;
    return placed;
  }

  const int64_t start = Clock::UnixMilliseconds() - kHour;
  ActivityAirshipRaceManager& race = ActivityAirshipRaceManager::Instance();
};

// Unlike the other activities, the race shows from its second list of thresholds and opens at its first.
TEST_F(AirshipManagerTest, ItsEntranceShowsFromThePreviewThresholdsAndItOpensAtTheFirstList) {
  Start();
  ASSERT_TRUE(race.Model());
  const int opens = race.GetUnLockLevel();
  ASSERT_GT(opens, 0);
  for (const auto& [played, shown, open] :
       {std::tuple{0, false, false}, {opens - 1, true, false}, {opens, true, true}}) {
    StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(played);
    EXPECT_EQ(race.IsUnLock(), shown) << played;
    EXPECT_EQ(race.IsUnLockLevel(), open) << played;
  }
}

TEST_F(AirshipManagerTest, TheWayHomeCountsOnlyAWindowItOpened) {
  Start();
  ASSERT_TRUE(race.Model());
  ASSERT_TRUE(race.PopUpUI()) << "joining shows the round's start";
  EXPECT_TRUE(race.StorageAirshipRace().IsJoinGame());
  EXPECT_TRUE(UIManager::Instance().GetOpenedWindowByPath(ActivityAirshipRaceManager::UIPop));
  UIManager::Instance().CloseWindow(ActivityAirshipRaceManager::UIPop);
  EXPECT_FALSE(race.PopUpUI()) << "nothing waits, so nothing opens and no popup is used up";
}

TEST_F(AirshipManagerTest, ACollectThatPaysNothingStillLeadsToTheNextRound) {
  Start();
  race.PopUpUI();
  AirshipRaceModel& model = *race.Model();
  const auto me = model.Me();
  me->SetPos(AirshipRaceModel::kMax);
  me->SetState(1);
  model.UpdateRank();
  model.CheckRoundEnd(true, false, APIManager::Instance().GetServerTime());
  ASSERT_EQ(race.CurRoundState(), AirshipRoundState::End);
  // A group without rows: the place pays nothing.
  race.StorageAirshipRace().SetRewardGroupId(99);
  model.CalculateRoundRewards();
  const int coins = UserData::Instance().GetRes(ResourceId::Coin);
  race.ReceiveAwards();
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::Coin), coins);
  EXPECT_EQ(race.Round(), 2) << "the round moved on all the same";
  EXPECT_EQ(race.CurRoundState(), AirshipRoundState::Prepare);
}

// Taking the server's copy of the profile fills new records in place of the old ones: the race built before goes on in
// the new record, as its timer ticks and as the player wins.
TEST_F(AirshipManagerTest, TheRaceGoesOnInTheRecordsOfAProfileTakenFromTheServer) {
  Start();
  race.PopUpUI();
  UIManager::Instance().CloseWindow(ActivityAirshipRaceManager::UIPop);
  ASSERT_EQ(race.CurRoundState(), AirshipRoundState::Start);
  StorageManager& profile = StorageManager::Instance();
  const auto copy = ServersCopyOfTheProfile();
  // The profile counts the copies that have replaced it; the new records may stand where the old ones stood.
  const int copies = ProfileCopiesTaken();
  profile.ResolveProfileConfict(copy, true);
  StorageAirshipRaceActivity& taken = race.StorageAirshipRace();
  ASSERT_EQ(ProfileCopiesTaken(), copies + 1) << "the copy is read into records of its own";

  StepSeconds(3);
  ASSERT_TRUE(race.Model());
  EXPECT_EQ(race.Model()->RoundState(), AirshipRoundState::Start);
  const auto me = std::ranges::find_if(taken.RoleInfos(), [](const auto& role) { return !role->IsBot(); });
  ASSERT_NE(me, taken.RoleInfos().end());
  const int pos = (*me)->Pos();
  EXPECT_TRUE(race.Model()->LevelComplete(APIManager::Instance().GetServerTime()));
  EXPECT_EQ((*me)->Pos(), pos + 1) << "the win is kept in the profile taken";
  EXPECT_EQ(race.Rank(), (*me)->Rank());
}

// A lane of the open race tells what its place pays when the player taps its box, also once the next run has been
// listed and the race built again for it.
TEST_F(AirshipManagerTest, AnOpenRacesLaneShowsItsRewardAfterTheNextRunIsBuilt) {
  const Ref<AirshipRaceLane> placed = PlacedLaneAfterAWin();
  ASSERT_TRUE(placed) << "a lane in the first three places";
  const auto shown = [&] {
    placed->HideBubble();
    placed->ShowBubble();
    std::vector<std::string> amounts;
    for (const auto& text : placed->Find("e_ButtonForm/e_Bubble")->GetAllInChildren<Text>())
      amounts.push_back(text->GetText());
    return amounts;
  };
  const std::vector<std::string> before = shown();
  ASSERT_FALSE(before.empty());

  ListActivity(
      {.id = "airship_2", .type = race.Guid(), .endsIn = 72 * kHour, .rewardsEndIn = 96 * kHour, .from = start});
  race.UpdateActivityState();
  ASSERT_EQ(race.ActivityId, "airship_2");
  ASSERT_TRUE(race.Model());
  EXPECT_EQ(shown(), before);
}

// A bubble opened from a lane's box and left alone hides 2.5 s after its opening animation (a quarter second).
TEST_F(AirshipManagerTest, ALanesRewardBubbleHidesByItselfAfterItHasShown) {
  const Ref<AirshipRaceLane> placed = PlacedLaneAfterAWin();
  ASSERT_TRUE(placed) << "a lane in the first three places";
  const Ref<Node> bubble = placed->Find("e_ButtonForm");
  placed->Find<Button>("e_ButtonBox")->Click();
  StepSeconds(2.5);
  EXPECT_TRUE(bubble->ActiveSelf()) << "shown for 2.5 s after it opened";
  StepSeconds(0.5);
  EXPECT_FALSE(bubble->ActiveSelf()) << "hidden by itself";
}

#ifdef VELMORA_DEV
TEST_F(AirshipManagerTest, TheTestersPanelSetsTheRoundAndOpensTheCollectWindowOnAPlace) {
  Start();
  race.PopUpUI();
  UIManager::Instance().CloseWindow(ActivityAirshipRaceManager::UIPop);
  race.SetRound(3);
  EXPECT_EQ(race.Round(), 3);
  race.ShowCollectView(2);
  EXPECT_EQ(race.Rank(), 2);
  EXPECT_TRUE(UIManager::Instance().GetOpenedWindowByPath(ActivityAirshipRaceManager::UICollect));
  UIManager::Instance().CloseWindow(ActivityAirshipRaceManager::UICollect);
  race.SetDebugPos(10);
  EXPECT_EQ(race.CurRoundState(), AirshipRoundState::End);
}
#endif

}  // namespace
}  // namespace velmora
