/*
 * Drives the running app through a scripted player and checks what the screw mode does around its
 * levels: the one-second ticker, the push-pack timers, the rating ask, the way into a level and
 * the buying of lives. Most tests write straight into the stored records, call the code that reads
 * them, and look at the same records again. The others tap through windows by node path and then
 * read the game's state. Much of that state is reached through static calls, so a test that swaps
 * a level source, a time scale or a draw system puts it back itself.
 */
#include <gtest/gtest.h>

#include "app/scenes/scene_fsm.h"
#include "drive/driver.h"
#include "economy/wallet/user_data.h"
#include "engine/core/frame_notes.h"
#include "engine/render/rendering.h"
#include "engine/scene/engine.h"
#include "engine/timing/clock.h"
#include "engine/timing/time.h"
#include "framework/events/event_dispatcher.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/screens/home/module_manager.h"
#include "modes/screw/screens/home/screw_rate_us.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

// The interface is started but the home is not entered: a test that needs it calls EnterLobby, and
// the rating test relies on beginning outside it.
class ScrewHome : public testing::Test {
 protected:
  ScrewHome() { game.StartInterface(); }

  static StorageSMHome& Home() { return *StorageManager::GetStorage<StorageSMHome>(); }
  static StorageSMPushPackData& Packs() { return Home().PushPackData(); }

  Driver game{{.server = false}};
};

TEST_F(ScrewHome, TheTickerKeepsOneSecondThroughEveryHomeEntryAndAPausedGame) {
  int seconds = 0;
  EventDispatcher::Instance().AddEventListener(ModuleManager::kSecondEvent, [&seconds] { ++seconds; });
  // Only one ticker may survive repeated entries. If each Init added its own, three entries would
  // give at least 9 events in the wait below instead of 3.
  for (int entry = 0; entry < 3; ++entry) ModuleManager::Instance().Init();
  Time::SetTimeScale(0);
  // With the time scale at 0 the seconds must still count. The extra half second keeps the third
  // tick clear of the end of the wait.
  game.Wait(3.5);
  Time::SetTimeScale(1);
  EXPECT_EQ(seconds, 3);
}

TEST_F(ScrewHome, TheNewcomerGroupRestsAfterItsPeriodAndIsDrawnAgainAfterTheRest) {
  ModuleManager& ticker = ModuleManager::Instance();
  ticker.UpdateData();
  EXPECT_EQ(Packs().GroupEndTime_Newcomer(), 0);
  EXPECT_EQ(Packs().ReCalcGroupTime_Newcomer(), 0) << "nothing runs: nothing changes";

  // The checks below compare to the second with this one reading, so put no wait between it and
  // them.
  const int64_t now = Clock::UnixSeconds();
  Packs().SetCurGroup_Newcomer(100);
  // The period ended a second ago and no rest is set, so the update clears the end time and starts
  // a rest of 172800 seconds, two days.
  Packs().SetGroupEndTime_Newcomer(now - 1);
  ticker.UpdateData();
  EXPECT_EQ(Packs().GroupEndTime_Newcomer(), 0);
  EXPECT_EQ(Packs().ReCalcGroupTime_Newcomer(), now + 172800) << "the group's rest";

  // Now the rest is over as well, and the new draw must win over starting a second rest. Group 7
  // and show index 2 are there only to be seen replaced by 100 and 0.
  Packs().SetReCalcGroupTime_Newcomer(now - 1);
  Packs().SetGroupEndTime_Newcomer(now - 1);
  Packs().SetCurGroupShowIndex_Newcomer(2);
  Packs().SetCurGroup_Newcomer(7);
  ticker.UpdateData();
  EXPECT_EQ(Packs().CurGroup_Newcomer(), 100) << "drawn again from the ad configuration";
  EXPECT_EQ(Packs().CurGroupShowIndex_Newcomer(), 0);
  EXPECT_EQ(Packs().ReCalcGroupTime_Newcomer(), 0);
  EXPECT_EQ(Packs().GroupEndTime_Newcomer(), 0);
}

// Times left by a clock a month ahead, now put right, or a clock set back while they ran.
TEST_F(ScrewHome, TheNewcomerPacksWaitPeriodAndRestLastNoLongerThanTheirOwnFromAClockPutRight) {
  const int64_t now = Clock::UnixSeconds(), month = 30 * 86400;
  Packs().SetCurGroup_Newcomer(100);
  const auto row = AdConfigHandle::Instance().GetSMPackPush(100);
  ASSERT_TRUE(row);
  // Both lengths must also be shorter than the 30 days used below, or a time a month ahead would
  // be within its length and left alone.
  ASSERT_GT(row->PackDuration, 0);
  ASSERT_GT(row->PackCd, 0);

  Packs().SetLastShowTime_Newcomer(now + month);
  Packs().SetGroupEndTime_Newcomer(now + month);
  Packs().SetReCalcGroupTime_Newcomer(now + month);
  ModuleManager::Instance().UpdateData();
  EXPECT_EQ(Packs().LastShowTime_Newcomer(), now) << "the next pop waits its cool-down from now";
  EXPECT_EQ(Packs().GroupEndTime_Newcomer(), now + row->PackDuration);
  EXPECT_EQ(Packs().ReCalcGroupTime_Newcomer(), now + row->PackCd);

  // What is within its length stays as it runs.
  Packs().SetLastShowTime_Newcomer(now - 5);
  // Five seconds under the full length: an update that restarted the period, rather than only
  // capping it, would move this time to the full length.
  Packs().SetGroupEndTime_Newcomer(now + row->PackDuration - 5);
  Packs().SetReCalcGroupTime_Newcomer(now + row->PackCd - 5);
  ModuleManager::Instance().UpdateData();
  EXPECT_EQ(Packs().LastShowTime_Newcomer(), now - 5);
  EXPECT_EQ(Packs().GroupEndTime_Newcomer(), now + row->PackDuration - 5);
  EXPECT_EQ(Packs().ReCalcGroupTime_Newcomer(), now + row->PackCd - 5);
}

TEST_F(ScrewHome, TheRatingAskIsForTheHomeOnceADayAndEndsWithAnyAnswer) {
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(12);
  EXPECT_FALSE(UIPopupRateUsController::CanShowUI()) << "outside the home";
  game.EnterLobby();
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(11);
  EXPECT_FALSE(UIPopupRateUsController::CanShowUI());
  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(12);
  // A yes also records the pop-up time, which is why the same question is refused two lines on.
  // The refusals above must not record it, or this call would fail.
  ASSERT_TRUE(UIPopupRateUsController::CanShowUI());
  EXPECT_GT(Home().RateUsData().LastPopUpTime(), 0);
  EXPECT_FALSE(UIPopupRateUsController::CanShowUI()) << "once a day";

  // The day's ask is used up by now, so the window is opened by name. Closing it without rating
  // counts as an answer.
  UIManager::Instance().OpenWindow(SMUINameConst::UIPopupRateUs);
  game.Tap("UIPopupRateUs/Root/ButtonClose");
  game.WaitForGone("UIPopupRateUs");
  EXPECT_TRUE(Home().RateUsFinish()) << "the shared window's answer ends the screw ask too";
}

TEST_F(ScrewHome, ALevelWhoseFileIsMissingLeavesForTheScrewHome) {
  // An empty optional stands for a level that cannot be read.
  ScrewMatchGameManager::levelSource = [](int) { return std::optional<LevelDataNew>(); };
  game.EnterLobby();
  game.Wait(1.5);
  game.Tap("Middle/SM");
  game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
  game.Wait(2);
  // The source is static and the fixture does not reset it, so it is cleared before the checks.
  ScrewMatchGameManager::levelSource = nullptr;
  EXPECT_EQ(SceneFsm::Instance().GetCurrSceneType(), StatusType::BackHomeFromSM);
  EXPECT_EQ(ScrewMatchGameManager::Instance()->InGameData(), nullptr);
  EXPECT_TRUE(game.CanTap("SMMainGroup/BottomGroup/PlayButton")) << "the player can try again";
}

// A named function, so that the same one can be given to AddSystem and later to RemoveSystem.
void DrawTheScreen() { Rendering::DrawToTexture(); }

// The way into a level waits until the board's pictures and the level's backdrop are on the renderer, so that the
// level's first frames hand none of them over.
TEST(ScrewLevelStart, HandsNoneOfTheBoardsPicturesToTheRendererOnceTheLevelShows) {
  // Has its own driver because the fixture's does not turn on blursRoom.
  Driver game{{.server = false, .blursRoom = true}};
  game.StartInterface();
  game.EnterLobby();
  Engine::Instance().AddSystem(FramePhase::Draw, DrawTheScreen);
  FrameNotes::Listen(true);
  std::vector<std::string> handedInLevel;
  game.AfterEachFrame([&handedInLevel] {
    const bool inLevel = ScrewMatchGameManager::Instance() && ScrewMatchGameManager::Instance()->InGameData();
    // Notes are taken on every frame, also before the level, so that pictures handed over on the
    // way in are not counted against its first frames.
    for (std::string& note : FrameNotes::Take()) {
      const bool board = note.find("Bg_") != note.npos || note.find("SMGamePlay") != note.npos ||
                         note.find("SMPanelShape") != note.npos;
      if (inLevel && board && note.starts_with("picture ")) handedInLevel.push_back(std::move(note));
    }
  });
  game.Wait(1.5);
  game.Tap("Middle/SM");
  game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
  game.WaitUntil("the level", [] { return ScrewMatchGameManager::Instance()->InGameData() != nullptr; });
  game.Wait(0.5);
  EXPECT_EQ(handedInLevel, std::vector<std::string>{});
  // The callback refers to handedInLevel, which is destroyed before the driver, so it is detached
  // first.
  game.AfterEachFrame(nullptr);
  FrameNotes::Listen(false);
  Engine::Instance().RemoveSystem(FramePhase::Draw, DrawTheScreen);
}

TEST_F(ScrewHome, TheEnergyWindowRefillsForScrewCoins) {
  EnergyModel& lives = EnergyModel::Instance();
  lives.SetEnergy(3);
  UserData::Instance().SetRes(ResourceId::SMCoin, 1000, {});
  const int price = lives.BuyEnergyCoin();
  // Taken before the purchase as a lower bound, since the clock moves on while the windows are
  // played through.
  const int64_t before = TimeUtils::DeviceMilliseconds();
  UIManager::Instance().OpenWindow(SMUINameConst::UIBuyEnergy);
  game.WaitFor("UIBuyEnergy/Root/UIBg/BG/ButtonsGroup/BuyButton");
  EXPECT_EQ(game.TextOf("UIBuyEnergy/Root/UIBg/BG/ButtonsGroup/BuyButton/BuyCountText"), std::to_string(price));
  EXPECT_EQ(game.TextOf("UIBuyEnergy/Root/UIBg/BG/WindowsGroup/CloseText"), "3");
  game.Tap("UIBuyEnergy/Root/UIBg/BG/ButtonsGroup/BuyButton");
  game.Tap("CommonGetReward/Button", Driver::kPatience);
  game.Wait(1);
  // The purchase fills the lives up from 3 to 5 for a single price.
  EXPECT_EQ(lives.EnergyNumber(), 5);
  EXPECT_EQ(UserData::Instance().GetRes(ResourceId::SMCoin), 1000 - price);
  EXPECT_GE(Home().BuyEnergyTime(), before);
}

}  // namespace
}  // namespace velmora::ScrewScripts
