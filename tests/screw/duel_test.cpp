#include <gtest/gtest.h>

#include "drive/activity_files.h"
#include "drive/activity_listing.h"
#include "drive/driver.h"
#include "economy/wallet/user_data.h"
#include "engine/core/files.h"
#include "engine/data/preferences.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "liveops/core/activities/activity_manager.h"
#include "modes/screw/activities/duel/screw_duel.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "network/api_manager.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/audio/audio_engine.h"
#include "ui/windows/ui_manager.h"

namespace velmora::ScrewScripts {
namespace {

constexpr int64_t kHour = 3'600'000;

// The screw duel on its shipped sheets, in the running game at the screw home, its files laid as its entry brings.
class ScrewDuelTest : public testing::Test {
 protected:
  ScrewDuelTest() {
    game.EnterLobby();
    DriveActivityFiles::Lay("SMGolfVS");
    StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(10);
    ListActivity({.id = "smgolf_test",
                  .type = duel.Guid(),
                  .startsIn = -kHour,
                  .endsIn = 48 * kHour,
                  .rewardsEndIn = 72 * kHour},
                 &game.Server());
    ActivityManager::Instance().UpdateActivityState();
  }
  static void Raise(std::string_view event, bool replay = false) {
    Game::EventManager::Instance().M3GameDispatcher().DispatchEvent(event, {.Boolean = replay});
  }
  StorageSMGolfVSActivity& Record() { return duel.GolfVSStorange(); }
  static int FreeLives() { return UserData::Instance().GetRes(ResourceId::SMInfinity_Energy); }

  Driver game;
  SMActivityGolfVSManager& duel = SMActivityGolfVSManager::Instance();
};

// The level events live as long as the process. A later start of the game, whose list has no duel, leaves a duel win
// to the level: no listener of the earlier start takes it.
TEST(ScrewDuelStarts, OnlyAStartWhoseListHasTheDuelHearsItsLevelEvents) {
  const auto heard = [] {
    const Game::EventDispatcher& levels = Game::EventManager::Instance().M3GameDispatcher();
    return levels.HasEvent(Game::M3GameEvent::M3_GOLFVS_LEVEL_WIN_SM) ||
           levels.HasEvent(Game::M3GameEvent::M3_GOLFVS_LEVEL_START_SM);
  };
  {
    Driver game;
    game.EnterLobby();
    DriveActivityFiles::Lay("SMGolfVS");
    StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(10);
    ListActivity({.id = "smgolf_test", .type = SMActivityGolfVSManager::Instance().Guid(), .endsIn = 48 * kHour});
    EXPECT_TRUE(heard());
  }
  Preferences::Close();
  Files::SetDataFolder(TestFolder() / "ScrewDuelStarts" / "AnotherPlayer");
  Driver game({.offline = true});
  game.EnterLobby();
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(10);
  EXPECT_FALSE(heard());
}

TEST_F(ScrewDuelTest, EveryEntryIsATryAndTheFreeLivesComeOnceAnActivity) {
  ASSERT_TRUE(duel.IsActive());
  UIManager::Instance().OpenWindow(duel.Path("GolfVSMain"));
  const int lives = FreeLives();
  game.Tap(game.WaitFor("GolfVSMain/e_MVS/e_BuyButton"));
  game.WaitUntil("the battle", [&] { return Record().IsBattle(); });
  EXPECT_GT(FreeLives(), lives) << "the sheet's VsStartEnergy of unlimited lives";
  EXPECT_TRUE(Record().IsAddStartEnergy());
  EXPECT_TRUE(screwDuel->IsPopGolfVSTip()) << "the level queues the try notice";

  Raise(Game::M3GameEvent::M3_GOLFVS_LEVEL_START_SM);
  Raise(Game::M3GameEvent::M3_GOLFVS_LEVEL_START_SM, /*replay=*/true);
  EXPECT_EQ(Record().CurFailCount(), 1) << "a replay is a try too";
  Raise(Game::M3GameEvent::M3_GOLFVS_LEVEL_WIN_SM);
  EXPECT_EQ(Record().PlayerBallCount(), 3) << "won at the second try";
  EXPECT_TRUE(UIManager::Instance().GetOpenedWindowByPath(duel.Path("UIGolfVSMatching")));

  // The battle's time over at home: a second battle starts without new free lives.
  game.Skip(3601);
  game.WaitUntil("the result", [&] { return duel.CheckIsCanReceiveAward() || Record().IsCanReceiveAward(); });
  duel.ConfirmLoss();
  UIManager::Instance().CloseWindow(duel.Path("UIGolfVSMatching"));
  UIManager::Instance().OpenWindow(duel.Path("GolfVSMain"));
  game.WaitFor("GolfVSMain/e_MVS/e_StartButton");
  EXPECT_FALSE(game.Sees("GolfVSMain/e_MVS/e_BuyButton")) << "the free lives' start is offered once";
  ASSERT_TRUE(duel.SetBattleState(true));
  EXPECT_TRUE(Record().IsAddStartEnergy()) << "kept for the activity: no second gift";
  EXPECT_GE(Record().LastRewardGroupId(), 1);
  EXPECT_LE(Record().LastRewardGroupId(), 3) << "a prize row of the sheet";
}

// Past the activity's end an open main window closes within a second unless a duel runs or a result waits, so no
// duel starts after the end.
TEST_F(ScrewDuelTest, TheMainWindowClosesAtTheActivitysEndUnlessAResultWaits) {
  struct Case {
    const char* name;
    bool resultWaits;
  };
  for (const Case& c : {Case{"start view", false}, Case{"a result waits", true}}) {
    SCOPED_TRACE(c.name);
    if (c.resultWaits) {
      ASSERT_TRUE(duel.SetBattleState(true));
      Record().SetIsBattle(false);
      Record().SetIsCanReceiveAward(true);
    }
    UIManager::Instance().OpenWindow(duel.Path("GolfVSMain"));
    game.WaitFor(c.resultWaits ? "GolfVSMain/e_MSlider/e_BuyButton" : "GolfVSMain/e_MVS/e_BuyButton");
    game.Wait(1.5);
    ASSERT_TRUE(UIManager::Instance().GetOpenedWindowByPath(duel.Path("GolfVSMain"))) << "open while time is left";
    game.Skip(duel.GetActivityLeftTime() / 1000.0 + 1);
    game.Wait(2);
    EXPECT_EQ(static_cast<bool>(UIManager::Instance().GetOpenedWindowByPath(duel.Path("GolfVSMain"))), c.resultWaits);
    EXPECT_FALSE(Record().IsBattle()) << "no duel started";
    UIManager::Instance().CloseWindow(duel.Path("GolfVSMain"));
    game.Step();
  }
}

// The play button of a running duel spends a screw life on the way into a level. Without one the lives' window opens
// over the duel window, which stays.
TEST_F(ScrewDuelTest, PlayingADuelWithoutALifeOpensTheLivesWindowAndKeepsTheDuelOpen) {
  UserData::Instance().SetRes(ResourceId::SMInfinity_Energy, 0, {});
  UserData::Instance().SetRes(ResourceId::SMEnergy, 0, {});
  ASSERT_TRUE(duel.SetBattleState(true));
  UIManager::Instance().OpenWindow(duel.Path("GolfVSMain"));
  game.Tap(game.WaitFor("GolfVSMain/e_MSlider/e_BuyButton"));
  game.WaitFor("UIBuyEnergy");
  game.Wait(1);
  EXPECT_TRUE(UIManager::Instance().GetOpenedWindowByPath(duel.Path("GolfVSMain")));
  EXPECT_TRUE(game.Sees("UIBuyEnergy"));
}

// The try notice closes by itself a second after it opens, with one click.
TEST_F(ScrewDuelTest, TheTryNoticeClosesAfterASecondWithOneClick) {
  Audio::AudioManager& audio = Audio::AudioManager::Instance();
  const auto mark = [&audio] {
    return audio.PlaySound(std::make_shared<AudioClip>("mark", 100, 1, std::vector<int16_t>(1)));
  };
  ASSERT_TRUE(duel.SetBattleState(true));
  const int before = mark();
  UIManager::Instance().OpenWindow(screwDuel->TipsPath());
  game.WaitFor("GolfVSTips");
  game.WaitForGone("GolfVSTips", 3);
  const int after = mark();
  int clicks = 0;
  for (int id = before + 1; id < after; ++id) {
    const auto sound = audio.GetSoundAudio(id);
    clicks += sound && sound->Clip()->Name().ends_with("sfx_button_m");
  }
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace velmora::ScrewScripts
