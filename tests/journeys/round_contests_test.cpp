#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "app/scenes/scene_fsm.h"
#include "drive/activity_files.h"
#include "drive/ads.h"
#include "drive/driver.h"
#include "drive/lobby.h"
#include "drive/offers.h"
#include "drive/streaks.h"
#include "drive/tile_play.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/button.h"
#include "game/tile/progress/level_group_system.h"
#include "journeys/killed_run.h"
#include "liveops/airshiprace/airship_manager.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/golfvs/golf_manager.h"
#include "liveops/sandytreasure/sand_activity.h"
#include "liveops/trophyrank/trophy_rank.h"
#include "liveops/winstreak/win_streak_manager.h"
#include "server/local_server.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr int64_t kHour = 3'600'000;
constexpr int64_t kWeek = 168 * kHour;
// The local server's win-streak challenge runs each week from the 72nd hour to the 168th.
constexpr int kStreakHour = 73;
// Its golf duel from the 96th to the 144th, and its airship race in the first 72.
constexpr int kAirshipHour = 2;
constexpr int kGolfHour = 97;
constexpr auto kEntrance = "UIPopupWinStreak";
constexpr auto kGiveUp = "UIRevive/GroupButton/ButtonClose";

ActivityWinStreakManager& Streak() { return ActivityWinStreakManager::Instance(); }
StorageWinStreakActivity& Record() { return Streak().StorageWinStreak(); }
int Coins() { return UserData::Instance().GetRes(ResourceId::Coin); }

bool FilesIn(const ActivityEntityBase& contest) {
  return ActivityManager::Instance().IsActivityResourcesDownloaded(contest.ActivityId);
}

// A player of so many levels, in the lobby at that hour of a week, as the server's list of then comes.
void ListAt(Driver& game, int hourOfWeek, int levels) {
  DriveAds::WatchAllUnseen(game);
  game.EnterLobby();
  LevelGroupSystem::Instance().DebugJumpLevel(levels);
  SkipToHourOfWeek(game, hourOfWeek);
  ActivityManager::Instance().RequestActivityInfosFromServer();
  game.Wait(1);
}

// The same, once the contests' own files are in: they come one at a time, behind those of the other listed
// activities.
void EnterAt(Driver& game, int hourOfWeek, int levels = 25) {
  ListAt(game, hourOfWeek, levels);
  game.StepUntil(
      [] {
        for (const ActivityEntityBase* contest : std::initializer_list<const ActivityEntityBase*>{
                 &ActivityAirshipRaceManager::Instance(), &ActivityWinStreakManager::Instance(),
                 &ActivityGolfVSManager::Instance()}) {
          if (!contest->ActivityId.empty() && !FilesIn(*contest)) return false;
        }
        return true;
      },
      10);
  game.Wait(1);
}

// Closes what the way home brings, other than the lobby, until nothing more comes.
void ClosePopups(Driver& game, int rounds = 12, std::string_view kept = "UIHomeMain") {
  for (int i = 0; i < rounds; ++i) {
    for (const Ref<UIWindow>& window : UIManager::Instance().Windows()) {
      const std::string name = window->WindowName().substr(window->WindowName().rfind('/') + 1);
      if (name == "UIHomeMain" || name == "UIGameMain" || name.starts_with(kept)) continue;
      for (const char* close : {"/e_GuideBtn", "/CloseButton", "/ButtonClose", "/e_CloseBtn", "/e_CloseButton",
                                "/CloseBtn", "/e_Close", "/e_CollectBtn", "/Button"}) {
        if (game.CanTap(name + close)) {
          game.Tap(name + close);
          break;
        }
      }
    }
    game.Wait(0.5);
  }
}

// From the lobby into the next level by its Play button, once what the way home brought is closed.
void PlayNext(Driver& game) {
  game.StepUntil([&] {
    if (game.CanTap("MainGroup/Play")) return true;
    ClosePopups(game, 1);
    return false;
  });
  PlayNextLevel(game);
}

// From the entrance through the invitation and the crowd of a hundred to the map, and back to the lobby.
void StartByTaps(Driver& game) {
  TapSideEntry(game, kEntrance);
  game.Tap("UITileWinStreak/ContinueButton", Driver::kPatience);
  game.WaitFor("UITileWinStreakMatch");
  EXPECT_EQ(game.TextOf("UITileWinStreakMatch/MiddleGroup/NumberText"), "0/100");
  game.Tap("UITileWinStreakMatch/ButtonClose", Driver::kPatience);
  EXPECT_EQ(game.TextOf("UITileWinStreakMatch/MiddleGroup/NumberText"), "100/100");
  game.WaitFor("UITileWinStreakMain/CloseBtn");
  EXPECT_EQ(game.TextOf("UITileWinStreakMain/Players/NumberText"), "100/100");
  game.Tap("UITileWinStreakMain/CloseBtn");
  game.WaitForGone("UITileWinStreakMain");
}

constexpr auto kVictoryContinue = "UIGameVictory/ContinueButton";

// Through the victory's chests to the button of its way home.
void ReachVictoryContinue(Driver& game) {
  game.WaitUntil("the victory", [&] {
    if (game.Sees("UIGameGetReward/GetButton")) ClaimChest(game);
    return game.CanTap(kVictoryContinue);
  });
}

void TapVictoryContinue(Driver& game) {
  ReachVictoryContinue(game);
  game.Tap(kVictoryContinue);
}

// Wins the next level from the lobby's play button; the victory leads to the map, whose heads jump.
void WinStep(Driver& game) {
  PlayNext(game);
  WaitForBoard(game);
  SolveLevel(game);
  TapVictoryContinue(game);
  game.WaitFor("UITileWinStreakMain");
}

void WaitForHome(Driver& game) {
  game.WaitUntil("the home", [] { return SceneFsm::Instance().IsInHome(); });
  game.Wait(4);
  ClosePopups(game);
}

// The invitation left open while the streak's week and its reward time go by says that it is over, and starts no
// challenge until the next week's streak starts.
TEST(RoundContests, TheWinStreaksInvitationLeftOpenPastItsEndStartsNothingUntilTheNextOne) {
  constexpr auto kStart = "UITileWinStreak/ContinueButton";
  Driver game;
  EnterAt(game, 80);
  TapSideEntry(game, kEntrance);
  game.WaitFor(kStart, Driver::kPatience);

  game.Skip(118 * 3600);
  game.Wait(2);
  ASSERT_FALSE(Streak().ShowActive());
  EXPECT_FALSE(game.CanTap(kStart));
  EXPECT_EQ(game.TextOf("UITileWinStreak/FailedGroup/TimeGroup/TimeText"), "Finished");
  EXPECT_EQ(Record().ChallengeTimes(), 0);
  EXPECT_FALSE(game.Sees("UITileWinStreakMatch"));

  // The next week's streak starts while it stays open: the invitation is to that one.
  const int64_t now = Clock::UnixMilliseconds();
  game.Skip(static_cast<double>(now / kWeek * kWeek + kStreakHour * kHour - now) / 1000);
  ActivityManager::Instance().RequestActivityInfosFromServer();
  game.WaitUntil("the next streak", [] { return Streak().ShowActive(); }, 10);
  game.Wait(2);
  EXPECT_TRUE(game.CanTap(kStart));
  EXPECT_NE(game.TextOf("UITileWinStreak/BeginGroup/TimeGroup/TimeText"), "Finished");
}

TEST(RoundContests, TheWinStreakGathersAHundredClimbsSevenIslandsAndPaysTheShareOnce) {
  Driver game;
  EnterAt(game, kStreakHour);
  ClosePopups(game);
  ASSERT_TRUE(Streak().ShowActive());
  StartByTaps(game);
  ASSERT_TRUE(Streak().IsInChallenge());

  int beforeShare = 0, atPrize = 0;
  for (int step = 1; step <= 7; ++step) {
    const int robots = Record().RobotCount();
    WinStep(game);
    if (step < 7) {
      // The heads jump a step up, and some of them fall.
      game.Tap("UITileWinStreakMain/ButtonClose", Driver::kPatience);
      EXPECT_EQ(Record().Level(), step);
      EXPECT_LT(Record().RobotCount(), robots);
      WaitForHome(game);
      continue;
    }
    beforeShare = Coins();
    game.WaitFor("UITileWinStreakSuccess/ButtonClose");
    atPrize = Coins();
    game.Wait(2);
    game.Tap("UITileWinStreakSuccess/ButtonClose");
  }
  EXPECT_EQ(Record().Level(), 7);
  EXPECT_TRUE(Record().ChallengeResult());
  const int share = (10'000 + Record().RobotCount()) / (Record().RobotCount() + 1);
  EXPECT_EQ(atPrize, beforeShare + share) << "paid with the seventh step, before its window";
  game.WaitUntil("the home", [] { return SceneFsm::Instance().IsInHome(); });
  game.Wait(6);
  ClosePopups(game);
  EXPECT_EQ(Coins(), atPrize) << "the window only shows the share";
  EXPECT_EQ(game.TextOf(std::string(kEntrance) + "/TimeGroup/e_TextTime"), "Finished") << "one win a turn";
}

TEST(RoundContests, ALostStepDropsThePlayerAndARetryWaitsForTheRest) {
  Driver game;
  EnterAt(game, kStreakHour);
  ClosePopups(game);
  StartByTaps(game);

  PlayNext(game);
  LoseLevel(game);
  game.Tap(kGiveUp, Driver::kPatience);
  EXPECT_TRUE(game.Sees("UIRevive/TileWinStreak")) << "the streak warns first";
  game.Tap(kGiveUp, Driver::kPatience);
  game.Tap("UIGameFailed/ReplayButton", Driver::kPatience);
  game.WaitFor("UITileWinStreakMain/ButtonClose", Driver::kPatience);
  game.Wait(0.5);
  EXPECT_FALSE(Streak().IsInChallenge());
  EXPECT_EQ(Record().Level(), 0);
  EXPECT_EQ(game.TextOf("UITileWinStreakMain/Players/NumberText"), std::to_string(Record().RobotCount()) + "/100")
      << "the player is out";
  game.Tap("UITileWinStreakMain/ButtonClose");

  // The full-screen close replays the level, as the failure window would have; it no longer counts.
  WaitForBoard(game);
  LoseLevel(game);
  game.Tap(kGiveUp, Driver::kPatience);
  game.Tap("UIGameFailed/ExitButton", Driver::kPatience);
  game.WaitUntil("the home", [] { return SceneFsm::Instance().IsInHome(); });
  game.Wait(4);
  ClosePopups(game);

  TapSideEntry(game, kEntrance);
  game.WaitFor("UITileWinStreak/FailedGroup");
  EXPECT_FALSE(game.Sees("UITileWinStreak/ContinueButton"));
  game.Skip(11 * 60);
  // The retry opens once the ten minutes are over.
  game.WaitFor("UITileWinStreak/ContinueButton", 3);
  game.Tap("UITileWinStreak/ContinueButton");
  game.WaitFor("UITileWinStreakMatch");
  EXPECT_TRUE(Streak().IsInChallenge());
}

TEST(RoundContests, AGameKilledAfterTheSeventhStepKeepsItsShareExactlyOnce) {
  const std::filesystem::path data = TestFolder() / "data";
  const std::filesystem::path noted = TestFolder() / "coins";
  const auto winAndDie = [&] {
    Driver game({.data = data});
    EnterAt(game, kStreakHour);
    ClosePopups(game);
    StartByTaps(game);
    // Six steps are behind the player.
    Record().SetLevel(6);
    Record().SetEnterLevel(6);
    Record().SetRobotCount(9);
    // The level's win and its chests are on the disk: the kill can take only the step that the way home settles.
    PlayNext(game);
    WaitForBoard(game);
    SolveLevel(game);
    ReachVictoryContinue(game);
    game.WaitForTheSave();
    std::ofstream(noted) << Coins();
    game.Tap(kVictoryContinue);
    game.WaitFor("UITileWinStreakMain");
    game.WaitUntil("the seventh step to be settled", [] { return Record().Level() == 7; });
    game.NoteTheTime();
    std::raise(SIGKILL);
  };
  ASSERT_EXIT(winAndDie(), testing::KilledBySignal(SIGKILL), "");

  int before = 0;
  std::ifstream(noted) >> before;
  Driver game({.data = data});
  game.EnterLobby();
  game.WaitUntil("the challenge's list", [] { return Streak().ShowActive(); });
  ClosePopups(game);
  if (Record().Level() != 7) {
    // The kill came before the step reached the disk: it is settled again, and paid then.
    TapSideEntry(game, kEntrance);
    game.Tap("UITileWinStreakSuccess/ButtonClose", Driver::kPatience);
  }
  game.Wait(4);
  ClosePopups(game);
  EXPECT_EQ(Record().Level(), 7);
  EXPECT_EQ(Coins(), before + (10'000 + Record().RobotCount()) / (Record().RobotCount() + 1));
}

// A level won in a duel's battle reaches the sand treasure as it is won, and brings its shovels once: the victory that
// follows the duel's windows brings no more, nor pays its level's chest again.
TEST(RoundContests, AWinInTheGolfDuelsBattleBringsTheSandTreasuresShovels) {
  auto& duel = ActivityGolfVSManager::Instance();
  Driver game;
  EnterAt(game, kGolfHour, 30);
  SandTreasureActivity& treasure = OpenSandTreasure(game, true, 30);
  ClosePopups(game);
  ASSERT_TRUE(duel.IsActive());
  TapSideEntry(game, "GolfVSInlet");
  game.Tap("GolfVSMain/e_MVS/e_BuyButton", Driver::kPatience);
  game.WaitFor("GolfVSMain/e_MSlider/e_BuyButton", 11);
  const int shovels = treasure.StorageSandyTreasure().ShovelNum();
  // The win passes the 35th level, whose chest holds a seat: paid once too, with the win.
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(34);
  const int seats = UserData::Instance().GetRes(ResourceId::AddSeat);

  game.Tap("GolfVSMain/e_MSlider/e_BuyButton");
  game.WaitUntil("the level", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::Game; });
  WaitForBoard(game);
  SolveLevel(game);
  game.WaitFor("UIGolfVSMatching/e_CloseButton");
  const int won = treasure.StorageSandyTreasure().ShovelNum();
  EXPECT_GT(won, shovels);
  game.Tap("UIGolfVSMatching/e_CloseButton", Driver::kPatience);
  EXPECT_EQ(duel.GolfVSStorange().PlayerBallCount(), 10) << "the duel took the win";
  game.WaitFor("UIGolfVSWin");
  game.WaitForGone("UIGolfVSWin");
  // The victory hands out the chest it pays as it opens.
  game.WaitFor("UIGameGetReward", 10);
  EXPECT_EQ(treasure.StorageSandyTreasure().ShovelNum(), won);
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::AddSeat), seats + 1);
}

// The runs that count a level won in the golf duel's battle, by their ids on the server's list.
struct GolfLevelRuns {
  std::string treasure, streak, trophies;
};

// What a level won in the golf duel's battle brings: the levels passed, the coins, the treasure's shovels, the win
// streak's mark of the level it entered as won, the trophy race's trophies, and the super backs and seats that the
// 35th level's chest holds.
std::array<int, 7> HeldOfAGolfWin(const GolfLevelRuns& runs) {
  StorageActivity& activities = ActivityEntityBase::ActivityStorageData();
  const auto me = ActivityTrophyRankManager::kTraits.record(runs.trophies)->PlayDataList().Find([](const auto& entry) {
    return entry->IsMe();
  });
  return {LevelGroupSystem::Instance().GetPassedLevelCount(),
          Coins(),
          activities.ActivitySandyTreasure().GetOrAdd(runs.treasure)->ShovelNum(),
          activities.ActivityWinStreak().GetOrAdd(runs.streak)->EnterLevelResult() ? 1 : 0,
          me ? me->Score() : -1,
          UserData::Instance().GetRes(ResourceId::SuperBack),
          UserData::Instance().GetRes(ResourceId::AddSeat)};
}

// A level won in the golf duel's battle, with the sand treasure, the win streak and the trophy race running, and the
// game killed right after the frame that first shows a window of the win: the duel's balls, its score or the victory.
// The next start has what the frame counted: the level and its coins, the shovels, the streak's win and the trophies,
// and the chest of the level that the win reaches, which the victory, opened after the duel's windows, would pay: due
// at that win alone, it is paid with it.
class GolfWinKilled : public EngineTest, public testing::WithParamInterface<const char*> {};

TEST_P(GolfWinKilled, KeepsAllTheWinBrought) {
  const std::filesystem::path file = TestFolder() / "shown-at-the-kill";
  const std::filesystem::path ids = TestFolder() / "runs";
  const std::string_view window = GetParam();
  PlayAndKill(
      [&](Driver& game) {
        EnterAt(game, kGolfHour, 30);
        SandTreasureActivity& treasure = OpenSandTreasure(game, true, 30);
        ClosePopups(game);
        StartByTaps(game);
        ActivityTrophyRankManager& race = ActivityTrophyRankManager::Instance();
        race.JoinActivity();
        race.RefreshRank();
        ASSERT_TRUE(ActivityGolfVSManager::Instance().IsActive() && Streak().IsInChallenge() && race.IsJoined());
        const GolfLevelRuns runs{treasure.ActivityId, Streak().ActivityId, race.ActivityId};
        std::ofstream(ids) << runs.treasure << ' ' << runs.streak << ' ' << runs.trophies;
        TapSideEntry(game, "GolfVSInlet");
        game.Tap("GolfVSMain/e_MVS/e_BuyButton", Driver::kPatience);
        game.WaitFor("GolfVSMain/e_MSlider/e_BuyButton", 11);
        game.Tap("GolfVSMain/e_MSlider/e_BuyButton");
        game.WaitUntil("the level", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::Game; });
        WaitForBoard(game);
        // The win passes the 35th level, which brings a chest.
        StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(34);
        game.NoteTheTime();
        KillAsItShows<7>(game, window, file, HeldOfAGolfWin(runs), [runs] { return HeldOfAGolfWin(runs); });
        SolveLevel(game);
        if (window != "UIGolfVSMatching") game.Tap("UIGolfVSMatching/e_CloseButton", Driver::kPatience);
        game.Wait(10);
      },
      [](Driver&) {});
  GolfLevelRuns runs;
  std::ifstream(ids) >> runs.treasure >> runs.streak >> runs.trophies;
  std::array<int, 7> before{}, shown{};
  std::ifstream in(file);
  for (int& count : before) in >> count;
  for (int& count : shown) in >> count;
  ASSERT_TRUE(in) << "the game was not killed as " << window << " showed";
  EXPECT_EQ(shown[0], before[0] + 1) << "the level";
  for (const size_t count : {1, 2, 3, 4}) EXPECT_GT(shown[count], before[count]) << "count " << count;
  EXPECT_EQ(shown[5], before[5] + 1) << "the chest's super back";
  EXPECT_EQ(shown[6], before[6] + 1) << "the chest's seat";

  Driver game;
  game.EnterLobby();
  EXPECT_EQ(HeldOfAGolfWin(runs), shown);
}

INSTANTIATE_TEST_SUITE_P(Windows, GolfWinKilled, testing::Values("UIGolfVSMatching", "UIGolfVSWin", "UIGameVictory"),
                         [](const auto& info) { return std::string(info.param); });

TEST(RoundContests, TheGolfDuelGivesItsHourOnceScoresByTheTryAndPaysTheWinOnce) {
  auto& duel = ActivityGolfVSManager::Instance();
  Driver game;
  EnterAt(game, kGolfHour, 30);
  ClosePopups(game);
  ASSERT_TRUE(duel.IsActive());
  TapSideEntry(game, "GolfVSInlet");
  const int hours = UserData::Instance().GetRes(ResourceId::Infinity_Energy);
  game.Tap("GolfVSMain/e_MVS/e_BuyButton", Driver::kPatience);
  // Tapped again while its hour floats up.
  game.Wait(0.3);
  game.Find("GolfVSMain/e_MVS/e_BuyButton")->Require<Button>()->onClick();
  game.WaitFor("GolfVSMain/e_MVS/e_Time");
  // Unlimited lives are kept as milliseconds left.
  EXPECT_NEAR(UserData::Instance().GetRes(ResourceId::Infinity_Energy), hours + 3'600'000, 60'000)
      << "one hour, for all the taps";
  EXPECT_EQ(duel.GolfVSStorange().BattleCount(), 1);
  // The rival is found within the search time.
  game.WaitFor("GolfVSMain/e_MSlider/e_BuyButton", 11);

  game.Tap("GolfVSMain/e_MSlider/e_BuyButton");
  game.WaitUntil("the level", [] { return SceneFsm::Instance().GetCurrSceneType() == StatusType::Game; });
  EXPECT_TRUE(game.WaitFor("GolfVSTips/BG/e_Count"));
  EXPECT_EQ(game.TextOf("GolfVSTips/BG/e_Count"), "10");
  WaitForBoard(game);
  SolveLevel(game);
  game.Tap("UIGolfVSMatching/e_CloseButton", Driver::kPatience);
  EXPECT_EQ(duel.GolfVSStorange().PlayerBallCount(), 10);
  game.WaitFor("UIGolfVSWin");
  EXPECT_EQ(game.TextOf("UIGolfVSWin/e_LSliderTxt"), "0") << "the score before the win";
  TapVictoryContinue(game);
  WaitForHome(game);

  // The robot shoots while the entrance ticks; the hour over, the lobby shows the result.
  game.Skip(61 * 60);
  game.WaitUntil("the duel's end", [&] { return duel.GolfVSStorange().IsCanReceiveAward(); });
  EXPECT_LE(duel.GolfVSStorange().RobotBallCount(), 10) << "a single shot at the end";
  ClosePopups(game);
  const int coins = Coins();
  TapSideEntry(game, "GolfVSInlet");
  game.Tap("GolfVSMain/e_MSlider/e_BuyButton", Driver::kPatience);
  game.Tap("GolfVSCollect/e_CollectBtn/e_Btn", Driver::kPatience);
  game.WaitForGone("GolfVSCollect");
  game.Wait(3);
  EXPECT_GT(Coins(), coins);
  EXPECT_FALSE(duel.GolfVSStorange().IsCanReceiveAward());
  const int paid = Coins();
  ClosePopups(game);
  EXPECT_EQ(Coins(), paid) << "paid once";
}

ActivityAirshipRaceManager& Airship() { return ActivityAirshipRaceManager::Instance(); }
int PlayerPos() { return Airship().Model()->Me()->Pos(); }
int RobotSteps() {
  int steps = 0;
  for (const auto& role : Airship().GetRoleInfos()) steps += role->IsBot() ? role->Pos() : 0;
  return steps;
}

// The way home, or else the entrance, shows the finish; its collect window pays the place.
void CollectThePlace(Driver& game) {
  game.StepUntil([&] {
    if (game.Sees("AirshipRaceCollect")) return true;
    ClosePopups(game, 1, "AirshipRace");
    return game.CanTap("AirshipRaceInlet") || game.CanTap("LeftGroup/Arrow/RightGroupToBottomButton");
  });
  if (!game.Sees("AirshipRaceCollect")) TapSideEntry(game, "AirshipRaceInlet");
  game.Tap("AirshipRaceCollect/e_CollectBtn", Driver::kPatience);
}

// Wins the next level and comes home again.
void WinAndComeHome(Driver& game) {
  PlayNext(game);
  WaitForBoard(game);
  SolveLevel(game);
  TapVictoryContinue(game);
  game.WaitUntil("the home", [] { return SceneFsm::Instance().IsInHome(); });
}

TEST(RoundContests, TheAirshipRaceMovesByWinsAndTheClockPaysATopThreeFinishAndEndsWithItsRounds) {
  Driver game;
  EnterAt(game, kAirshipHour, 30);
  ClosePopups(game);
  ASSERT_TRUE(Airship().IsActive());
  TapSideEntry(game, "AirshipRaceInlet");
  game.Tap("AirshipRacePop/e_PlayBtn", Driver::kPatience);
  game.WaitFor("AirshipRaceMain");
  EXPECT_EQ(Airship().CurRoundState(), AirshipRoundState::Start) << "joining starts the first round";
  game.Wait(2);
  game.Tap("AirshipRaceMain/e_CloseBtn");
  game.WaitForGone("AirshipRaceMain");

  WinAndComeHome(game);
  EXPECT_EQ(PlayerPos(), 1);
  game.Wait(4);
  ClosePopups(game);

  // The robots fly by the clock: one of them steps within the next 700 seconds.
  const int robots = RobotSteps();
  EXPECT_TRUE(game.StepUntil([&] { return RobotSteps() > robots; }, 700)) << "no robot stepped in 700 s";

  // One step from the flag: the win finishes first, the way home shows it and the place is paid.
  Airship().Model()->Me()->SetPos(9);
  const int coins = Coins();
  WinAndComeHome(game);
  EXPECT_EQ(Airship().CurRoundState(), AirshipRoundState::End);
  ASSERT_LE(Airship().Rank(), 3);
  CollectThePlace(game);
  game.WaitFor("AirshipRacePop/e_PlayBtn", Driver::kPatience);
  EXPECT_GT(Coins(), coins);
  EXPECT_EQ(Airship().Round(), 2) << "a round follows";
  game.Tap("AirshipRacePop/e_CloseBtn");
  game.WaitForGone("AirshipRacePop");
  ClosePopups(game);

  // The last round's end ends the race.
  Airship().StorageAirshipRace().SetRound(3);
  WinAndComeHome(game);
  EXPECT_EQ(Airship().CurRoundState(), AirshipRoundState::Start) << "the win after a prepared round starts it";
  Airship().Model()->Me()->SetPos(9);
  WinAndComeHome(game);
  CollectThePlace(game);
  game.WaitFor("AirshipRacePop/e_PlayBtn", Driver::kPatience);
  EXPECT_EQ(game.TextOf("AirshipRacePop/e_InfoText"), "That was the last round. Thanks for racing!");
  game.Tap("AirshipRacePop/e_PlayBtn");
  game.WaitForGone("AirshipRacePop");
  game.Wait(2);
  EXPECT_TRUE(Airship().StorageAirshipRace().ActivityEnd());
  EXPECT_FALSE(game.Sees("AirshipRaceInlet"));
}

// Every step draw of the catch-up is seeded by the one frame the race is built in, so for some start-up frames every
// robot steps 0 on every move: the test looks at the moves and at the time counted, not at the distance flown.
TEST(RoundContests, AirshipsCatchUpOnTheTimeTheGameWasClosed) {
  const std::filesystem::path data = TestFolder() / "data";
  const std::filesystem::path noted = TestFolder() / "noted";
  const auto unmoved = [] {
    int count = 0;
    for (const auto& role : Airship().GetRoleInfos()) count += role->IsBot() && role->LastPos() == -1;
    return count;
  };
  const auto joinAndLeave = [&] {
    Driver game({.data = data});
    EnterAt(game, kAirshipHour, 30);
    ClosePopups(game);
    TapSideEntry(game, "AirshipRaceInlet");
    game.Tap("AirshipRacePop/e_PlayBtn", Driver::kPatience);
    game.WaitFor("AirshipRaceMain");
    game.Wait(3);
    game.WaitForTheSave();
    std::ofstream(noted) << RobotSteps() << ' ' << unmoved() << ' ' << Airship().StorageAirshipRace().QuitGameTime();
    // Closed, and started again 700 seconds later: nothing ran in between.
    game.Skip(700);
    game.NoteTheTime();
    std::raise(SIGKILL);
  };
  ASSERT_EXIT(joinAndLeave(), testing::KilledBySignal(SIGKILL), "");

  int steps = 0;
  int waiting = 0;
  uint64_t periodEnd = 0;
  std::ifstream(noted) >> steps >> waiting >> periodEnd;
  ASSERT_GT(waiting, 0) << "a robot whose first move was still to come";
  Driver game({.data = data});
  game.EnterLobby();
  game.WaitUntil("the race", [] { return Airship().Model() != nullptr; });
  // Joined at 0 s and back at about 704 s: the period that ended at 300 s is counted, the one that ends at 600 s not.
  EXPECT_EQ(Airship().StorageAirshipRace().QuitGameTime(), periodEnd + 1000 * Airship().Model()->MaxCd());
  EXPECT_EQ(unmoved(), 0) << "every robot moved while the game was closed";
  EXPECT_GE(RobotSteps(), steps);
}

// The race's files are refused until the lobby has been told of the list, and come with the list asked again at the
// home; its entrance comes as they arrive, with no return home. A delay would hold nothing back: each frame waits for
// the network's answers.
TEST(RoundContests, AnAirshipRaceWhoseFilesComeLateShowsItsEntranceAsTheyArrive) {
  Driver game;
  for (const std::string& name : DriveActivityFiles::Names("AirshipRace")) {
    game.Server().Expect(name, {.httpStatus = 503, .times = 1000});
  }
  ListAt(game, kAirshipHour, 30);
  game.WaitUntil("the race in the list", [] { return !Airship().ActivityId.empty(); });
  ASSERT_FALSE(FilesIn(Airship()));
  EXPECT_FALSE(game.Sees("AirshipRaceInlet"));
  game.Server().ClearScripts();
  game.WaitUntil("the race's files", [] { return FilesIn(Airship()); }, 3 * Driver::kPatience);
  ClosePopups(game);
  ASSERT_TRUE(SceneFsm::Instance().IsInHome());
  TapSideEntry(game, "AirshipRaceInlet");
  game.WaitFor("AirshipRacePop/e_PlayBtn", Driver::kPatience);
}

}  // namespace
}  // namespace velmora
