#include <gtest/gtest.h>

#include <fmt/ranges.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "configs/global_config_manager.h"
#include "drive/clock_bounds.h"
#include "drive/driver.h"
#include "drive/lobby.h"
#include "drive/monkey.h"
#include "drive/tm_lobby.h"
#include "economy/energy/energy_model.h"
#include "economy/items/item_auto_claim_model.h"
#include "economy/items/item_model.h"
#include "economy/utils/time_texts.h"
#include "engine/core/faults.h"
#include "engine/core/files.h"
#include "game/tile/progress/level_group_system.h"
#include "journeys/killed_run.h"
#include "liveops/core/activities/activity_manager.h"
#include "modes/screw/activities/weekly/weekly_challenge.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "network/server_time.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"

// A late player whose days pass with the game open, and whose phone's clock is set back and forward under it: no count
// shows above its most, no countdown above its longest wait, and the home shows the activities of the moment within a
// minute.
namespace velmora {
namespace {

constexpr double kHour = 3600, kDay = 24 * kHour;
constexpr uint64_t kWeekSeconds = 7 * 24 * 3600;
constexpr int kLateLevel = 25;
constexpr int kTicket = 50002;
constexpr auto kHeartTime = "MainGroup/CurrencyBarGroup1/Text";
constexpr auto kHeartCount = "MainGroup/CurrencyBarGroup1/PowerText";
constexpr auto kTicketBar = "UIItemTop/Root/Top/LayoutLeft/Left1/ItemBar/BgImage/textCount";

// The test's own data folder, and a folder within it for each row of a table: each row starts a new game.
void UseOwnDataFolderFor(std::string_view row) {
  UseOwnDataFolder();
  Files::SetDataFolder(Files::DataFolder() / row);
}

int64_t LifeStepMilliseconds() {
  return int64_t{GlobalConfigManager::Instance().GetNumValue("EnergyRefillTime")} * 1000;
}

class ClockJourney : public OwnDataTest, public testing::WithParamInterface<bool> {
 protected:
  struct Move {
    const char* how;
    void (*make)(Driver&);
  };

  bool Online() const { return GetParam(); }

  void ExpectLivesWithinBounds(const Lives& lives, std::string_view mode, std::string_view how) const {
    EXPECT_LE(lives.LeftAutoAddEnergyTime(), LifeStepMilliseconds()) << mode << ", " << how;
    EXPECT_LE(lives.EnergyNumber(), lives.MaxEnergy() + lives.MaxUserExtraEnergy()) << mode << ", " << how;
  }

  void ExpectTheHomeWithinBounds(std::string_view how) const {
    const EnergyModel& lives = EnergyModel::Instance();
    if (game.Sees(kHeartCount)) EXPECT_LE(game.AmountOf(kHeartCount), lives.MaxEnergy()) << how;
    const std::string time = game.TextOf(kHeartTime);
    if (lives.IsEnergyFull() && !lives.IsEnergyUnlimited()) return;
    const std::optional<int64_t> seconds = SecondsOf(time);
    ASSERT_TRUE(seconds) << how << ": " << time;
    // Unlimited lives last as long as they had left; the next life comes within a step.
    const int64_t longest = lives.IsEnergyUnlimited() ? _unlimitedGiven : LifeStepMilliseconds();
    EXPECT_LE(*seconds * 1000, longest) << how << ": " << time;
  }

  void ExpectTheTicketsWithinBounds(std::string_view how) const {
    ItemModel& items = ItemModel::Instance();
    EXPECT_LE(items.GetNum(kTicket), items.GetItemMax(kTicket)) << how;
    const auto config = items.GetConfigById(kTicket);
    ASSERT_TRUE(config);
    EXPECT_LE(ItemAutoClaimModel::Instance().GetNextClaimCD(kTicket), int64_t{config->AutoClaimInterval} * 1000) << how;
  }

  // Last of all: the lobby holds the home's tabs until its steps are done.
  void ExpectTheTicketBarWithinBounds() {
    TMatchLobby::Enter(game, 1);
    const std::string shown = game.TextOf(kTicketBar);
    std::smatch parts;
    if (std::regex_match(shown, parts, std::regex(R"((\d+)/(\d+))")))
      EXPECT_LE(std::stoi(parts[1]), std::stoi(parts[2])) << shown;
  }

  void Play(std::span<const Move> moves, int64_t unlimitedLives = 0) {
    game.EnterLobby();
    LevelGroupSystem::Instance().DebugJumpLevel(kLateLevel);
    _unlimitedGiven = unlimitedLives;
    if (unlimitedLives > 0) EnergyModel::Instance().AddEnergyUnlimitedTime(unlimitedLives, {});
    EnergyModel::Instance().SetEnergy(2);
    ScrewScripts::EnergyModel::Instance().SetEnergy(2);
    ItemModel::Instance().Cost(kTicket, ItemModel::Instance().GetNum(kTicket) / 2);
    game.Wait(2);
    for (const Move& move : moves) {
      move.make(game);
      game.Wait(Online() ? 60 : 3);
      const std::multiset<std::string> shown = SideEntries(game);
      ExpectLivesWithinBounds(EnergyModel::Instance(), "tile", move.how);
      ExpectLivesWithinBounds(ScrewScripts::EnergyModel::Instance(), "screw", move.how);
      ExpectTheTicketsWithinBounds(move.how);
      ExpectTheHomeWithinBounds(move.how);
      if (!Online()) continue;
      const std::multiset<std::string> fresh = SideEntriesOfAFreshList(game);
      EXPECT_EQ(shown, fresh) << move.how << ": " << fmt::format("{}", shown);
    }
    ExpectTheTicketBarWithinBounds();
  }

  Driver game{{.offline = !Online(), .server = Online()}};
  int64_t _unlimitedGiven = 0;
};

TEST_P(ClockJourney, SetBackAndForwardNothingShowsAboveItsMostNorWaitsLongerThanItsLongestWait) {
  const Move moves[] = {
      {"an hour back", [](Driver& game) { game.MoveDeviceClock(-kHour); }},
      {"a day back", [](Driver& game) { game.MoveDeviceClock(-kDay); }},
      {"in 1970", [](Driver& game) { game.SetDeviceClock(DateTime::UnixEpoch().AddHours(1)); }},
      {"put right", [](Driver& game) { game.MoveDeviceClock(-game.DeviceClockAhead()); }},
      {"a week forward", [](Driver& game) { game.MoveDeviceClock(7 * kDay); }},
      {"put right from ahead", [](Driver& game) { game.MoveDeviceClock(-game.DeviceClockAhead()); }},
  };
  Play(moves);
}

TEST_P(ClockJourney, HoursDaysAndWeeksPassingShowTheCountsTimesAndActivitiesOfTheMoment) {
  const Move moves[] = {
      {"five hours on", [](Driver& game) { game.Skip(5 * kHour); }},
      {"two days on", [](Driver& game) { game.Skip(2 * kDay); }},
      {"a day back after them", [](Driver& game) { game.MoveDeviceClock(-kDay); }},
      {"a week on", [](Driver& game) { game.Skip(7 * kDay); }},
  };
  Play(moves);
}

TEST_P(ClockJourney, UnlimitedLivesLastAsLongAsTheyHadLeftWhenTheClockGoesBack) {
  const Move moves[] = {
      {"an hour back", [](Driver& game) { game.MoveDeviceClock(-kHour); }},
      {"a day back", [](Driver& game) { game.MoveDeviceClock(-kDay); }},
      {"in 1970", [](Driver& game) { game.SetDeviceClock(DateTime::UnixEpoch().AddHours(1)); }},
  };
  Play(moves, 2 * 3600 * 1000);
}

// Closed with two hours of unlimited lives in both modes and lives full for over a day, so that no wait for a life
// tells the time, and the phone's clock set back a day before the next start: the lives and the home's bar count down
// no more than the two hours.
TEST(ClockRestart, UnlimitedLivesLastNoLongerForAClockSetBackWhileTheGameWasClosed) {
  constexpr int64_t kGiven = 2 * 3600 * 1000;
  UseOwnDataFolder();
  PlayAndKill([](Driver& game) {
    const std::initializer_list<Lives*> modes{&EnergyModel::Instance(), &ScrewScripts::EnergyModel::Instance()};
    for (Lives* lives : modes) lives->SetEnergyFull();
    // Full for longer than the clock goes back.
    game.Skip(kDay + kHour);
    for (Lives* lives : modes) lives->AddEnergyUnlimitedTime(kGiven, {});
    game.Wait(2);
    game.WaitForTheSave();
    game.NoteTheTime();
  });
  Driver game;
  game.MoveDeviceClock(-kDay);
  game.EnterLobby();
  game.Wait(2);
  EXPECT_LE(EnergyModel::Instance().EnergyUnlimitedLeftTime(), kGiven);
  EXPECT_GT(EnergyModel::Instance().EnergyUnlimitedLeftTime(), kGiven - 60'000);
  EXPECT_LE(ScrewScripts::EnergyModel::Instance().EnergyUnlimitedLeftTime(), kGiven);
  const std::string shown = game.TextOf(kHeartTime);
  const std::optional<int64_t> seconds = SecondsOf(shown);
  ASSERT_TRUE(seconds) << shown;
  EXPECT_LE(*seconds * 1000, kGiven) << shown;
}

// Closed with two hours of unlimited lives in both modes, started with the phone's clock a day back, closed again, and
// started once the clock is put right: the lives keep the time they had left, the home says so, and the next level
// takes no life.
TEST(ClockRestart, UnlimitedLivesKeepTheirTimeWhenAClockSetBackIsPutRightWhileTheGameWasClosed) {
  constexpr int64_t kGiven = 2 * 3600 * 1000;
  const std::initializer_list<Lives* (*)()> modes{[]() -> Lives* { return &EnergyModel::Instance(); },
                                                  []() -> Lives* { return &ScrewScripts::EnergyModel::Instance(); }};
  const auto expectTheTimeKept = [&](std::string_view start) {
    for (Lives* (*lives)() : modes) {
      EXPECT_LE(lives()->EnergyUnlimitedLeftTime(), kGiven) << start;
      EXPECT_GT(lives()->EnergyUnlimitedLeftTime(), kGiven - 60'000) << start;
    }
  };
  UseOwnDataFolder();
  PlayAndKill([&](Driver& game) {
    for (Lives* (*lives)() : modes) lives()->SetEnergyFull();
    game.Skip(kDay + kHour);
    for (Lives* (*lives)() : modes) lives()->AddEnergyUnlimitedTime(kGiven, {});
    game.Wait(2);
    game.WaitForTheSave();
    game.NoteTheTime();
  });
  PlayAndKill(
      [&](Driver& game) {
        game.Wait(2);
        expectTheTimeKept("the clock set back");
        game.WaitForTheSave();
        game.NoteTheTime();
      },
      [](Driver& game) {
        game.MoveDeviceClock(-kDay);
        game.EnterLobby();
      });
  Driver game;
  game.MoveDeviceClock(kDay);
  game.EnterLobby();
  game.Wait(2);
  expectTheTimeKept("the clock put right");
  const std::string shown = game.TextOf(kHeartTime);
  EXPECT_GT(SecondsOf(shown).value_or(0) * 1000, kGiven - 60'000) << shown;
  const int lives = EnergyModel::Instance().EnergyNumber();
  PlayNextLevel(game);
  EXPECT_EQ(EnergyModel::Instance().EnergyNumber(), lives);
}

// Offline, where the server never tells the time, closed with two hours of unlimited 3D tickets, and the phone's clock
// set back a day before the next start: the tickets stay unlimited no longer, and the lobby's bar says so.
TEST(ClockRestart, Unlimited3DTicketsLastNoLongerOfflineForAClockSetBackWhileTheGameWasClosed) {
  constexpr int64_t kGiven = 2 * 3600;
  UseOwnDataFolder();
  const auto playAndKill = [] {
    Driver game({.offline = true});
    game.EnterLobby();
    game.Skip(kDay + kHour);
    ItemModel::Instance().AddDuration(kTicket, kGiven);
    game.Wait(2);
    game.WaitForTheSave();
    game.NoteTheTime();
    raise(SIGKILL);
  };
  ASSERT_EXIT(playAndKill(), testing::KilledBySignal(SIGKILL), "");
  Driver game({.offline = true});
  game.MoveDeviceClock(-kDay);
  game.EnterLobby();
  TMatchLobby::Enter(game, kLateLevel);
  const uint64_t left = ItemModel::Instance().GetCountdown(kTicket);
  EXPECT_LE(left, kGiven * 1000);
  EXPECT_GT(left, (kGiven - 60) * 1000);
  EXPECT_EQ(game.TextOf(kTicketBar), CommonUtils3::GetLimitTimeNumText(static_cast<int64_t>(left / 1000)));
}

// Three 3D tickets of five, the next on its way; the game then opened with no answer from the server and the phone's
// clock set back, closed, and opened again with the server answering. The tickets come by the time that has passed:
// none free at either start, however far the clock went back, and the next no sooner than its wait.
TEST(ClockRestart, ThreeDTicketsWaitedForOnAClockSetBackWithNoAnswerComeNoSoonerOnceTheServerAnswers) {
  const struct {
    const char* how;
    void (*setBack)(Driver&);
  } setBacks[] = {
      {"a day back", [](Driver& game) { game.MoveDeviceClock(-kDay); }},
      {"before 1970", [](Driver& game) { game.SetDeviceClock(DateTime::UnixEpoch().AddHours(-11)); }},
  };
  for (const auto& [how, setBack] : setBacks) {
    SCOPED_TRACE(how);
    UseOwnDataFolder();
    PlayAndKill([](Driver& game) {
      ItemModel& items = ItemModel::Instance();
      items.Cost(kTicket, items.GetNum(kTicket) - 3);
      game.Wait(2);
      ASSERT_TRUE(ItemAutoClaimModel::Instance().IsWaiting(kTicket));
      game.WaitForTheSave();
      game.NoteTheTime();
    });
    // What the start with no answer had, from its process.
    const std::filesystem::path noAnswer = Files::DataFolder() / "tickets-with-no-answer";
    PlayAndKill(
        [&](Driver& game) {
          game.Wait(5);
          std::ofstream(noAnswer) << ItemModel::Instance().GetNum(kTicket);
          game.WaitForTheSave();
          game.NoteTheTime();
        },
        [setBack](Driver& game) {
          Faults::SetReply(Faults::Reply::Lost);
          setBack(game);
          game.EnterLobby();
        });
    EXPECT_EQ(Files::TryRead(noAnswer).value_or(""), "3") << "with no answer";
    Driver game;
    game.EnterLobby();
    game.Wait(5);
    const int64_t wait = int64_t{ItemModel::Instance().GetConfigById(kTicket)->AutoClaimInterval} * 1000;
    EXPECT_EQ(ItemModel::Instance().GetNum(kTicket), 3) << "answered";
    EXPECT_GT(ItemAutoClaimModel::Instance().GetNextClaimCD(kTicket), wait - 120'000);
  }
}

// Three starts, each in its own data folder for the two ways of the last: a first that `first` plays, saved; a second
// with no answer from the server and the phone's clock a day back, in which `offline` spends or gives; and a third with
// the server answering, the clock still back or put right before that start (where it stands as the server's, and only
// the device's time since it was switched on tells how far back it had been), which `then` checks.
void ThreeStartsOverAClockSetBack(const std::function<void(Driver&)>& first,
                                  const std::function<void(Driver&)>& offline,
                                  const std::function<void(Driver&)>& then) {
  const struct {
    const char* how;
    double putRight;
  } answers[] = {{"the clock still back", 0}, {"the clock put right before the start", kDay}};
  for (const auto& [how, putRight] : answers) {
    SCOPED_TRACE(how);
    UseOwnDataFolderFor(how);
    PlayAndKill([&](Driver& game) {
      first(game);
      game.Wait(2);
      game.WaitForTheSave();
      game.NoteTheTime();
    });
    PlayAndKill(
        [&](Driver& game) {
          game.Wait(3);
          offline(game);
          game.Wait(3);
          game.WaitForTheSave();
          game.NoteTheTime();
        },
        [](Driver& game) {
          Faults::SetReply(Faults::Reply::Lost);
          game.MoveDeviceClock(-kDay);
          game.EnterLobby();
        });
    Driver game;
    if (putRight != 0) game.MoveDeviceClock(putRight);
    game.EnterLobby();
    game.Wait(5);
    then(game);
  }
}

// Five 3D tickets of five, and one spent over a clock set back: the wait for the ticket counts from when it was spent,
// and gives no ticket at once.
TEST(ClockRestart, AThreeDTicketSpentOnAClockSetBackWithNoAnswerComesBackNoSoonerOnceTheServerAnswers) {
  ThreeStartsOverAClockSetBack(
      [](Driver&) { ItemModel::Instance().PayAndGet(kTicket, 5); },
      [](Driver&) { ItemModel::Instance().Cost(kTicket, 1); },
      [](Driver&) {
        const int64_t wait = int64_t{ItemModel::Instance().GetConfigById(kTicket)->AutoClaimInterval} * 1000;
        EXPECT_EQ(ItemModel::Instance().GetNum(kTicket), ItemModel::Instance().GetItemMax(kTicket) - 1);
        EXPECT_GT(ItemAutoClaimModel::Instance().GetNextClaimCD(kTicket), wait - 120'000);
      });
}

// Two hours of unlimited 3D tickets given over a clock set back: the tickets stay unlimited for the time they had left.
TEST(ClockRestart, Unlimited3DTicketsGivenOnAClockSetBackWithNoAnswerKeepTheirTimeOnceTheServerAnswers) {
  constexpr int64_t kGiven = 2 * 3600;
  ThreeStartsOverAClockSetBack([](Driver&) {}, [](Driver&) { ItemModel::Instance().AddDuration(kTicket, kGiven); },
                               [](Driver&) {
                                 const uint64_t left = ItemModel::Instance().GetCountdown(kTicket);
                                 EXPECT_LE(left, kGiven * 1000);
                                 EXPECT_GT(left, (kGiven - 120) * 1000);
                               });
}

// A screw weekly hunt begun a moment ago with four screws in it, and a start with no answer and the phone's clock a day
// back, which shows the hunt from that clock: once the server answers, the hunt ends when it would have, a week after
// it began, not a day sooner, and keeps its screws.
TEST(ClockRestart, AScrewWeeklyHuntShownOnAClockSetBackWithNoAnswerKeepsItsDaysOnceTheServerAnswers) {
  ThreeStartsOverAClockSetBack(
      [](Driver&) {
        StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(12);
        ScrewScripts::WeeklyChallengeModel& weekly = ScrewScripts::WeeklyChallengeModel::Instance();
        weekly.Init();
        weekly.ResetActivityData(/*force=*/true);
        weekly.UpdateData();
        ASSERT_TRUE(weekly.IsOpened());
        ASSERT_TRUE(weekly.TryAddCollectItem(4));
      },
      [](Driver&) { EXPECT_TRUE(ScrewScripts::WeeklyChallengeModel::Instance().IsOpened()) << "on the clock back"; },
      [](Driver&) {
        const StorageSMWeeklyChallenge& record = StorageManager::GetStorage<StorageSMHome>()->WeeklyChallengeData();
        const uint64_t now = TimeUtils::ServerSeconds();
        ASSERT_GT(record.EndTime(), now);
        EXPECT_GT(record.EndTime() - now, kWeekSeconds - 600) << "a week from when it began";
        EXPECT_LE(record.EndTime() - record.StartTime(), kWeekSeconds);
        EXPECT_EQ(record.CurGroupCollectNum(), 4);
        EXPECT_TRUE(ScrewScripts::WeeklyChallengeModel::Instance().IsOpened());
      });
}

class ClockMonkey : public testing::TestWithParam<int> {};

// At random, with the device's clock set back and forward among the moves: a failure repeats with
// velmora-drive --seed N monkey --device-clock
TEST_P(ClockMonkey, KeepsCountsAndWaitsWithinBounds) {
  Driver game({.seed = GetParam()});
  Monkey monkey(game, GetParam());
  monkey.SetsTheDeviceClock(true);
  EXPECT_EQ(monkey.Play(10000).value_or(""), "");
}

INSTANTIATE_TEST_SUITE_P(Journeys, ClockMonkey, testing::Values(2, 6));

INSTANTIATE_TEST_SUITE_P(Journeys, ClockJourney, testing::Bool(),
                         [](const auto& info) { return info.param ? "Online" : "Offline"; });

}  // namespace
}  // namespace velmora
