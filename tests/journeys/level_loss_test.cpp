/*
 * Loses levels on purpose and checks what follows for coins, lives, the tray and the stored
 * profile. A loss opens the offer to revive: paying or watching a video leads back to the board,
 * while closing it leads, after any warnings, to the failure window, which can replay the level,
 * go home or return. Tests read a balance after entering the level and compare it once the window
 * has gone, so the cost of entry is not part of the difference. Most play level 12; the clock and
 * the curtains need levels of their own.
 */
#include <algorithm>
#include <set>

#include "app/guide/guide_sub_system.h"
#include "configs/ad_const_define.h"
#include "economy/energy/energy_model.h"
#include "engine/canvas/button.h"
#include "engine/input/input.h"
#include "game/tile/screens/loss/revive_window.h"
#include "journeys/level_journey.h"
#include "sdk/ads/ad_sub_system.h"
#include "shop/offers/push_pack_manager.h"
#include "storage/records/storage_m3_game.h"
#include "support/kept_slots.h"
#include "support/servers_copy.h"
#include "ui/audio/setting_manager.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

constexpr auto kGiveUp = "UIRevive/GroupButton/ButtonClose";
// A lost tray holds 7 tiles and a revive takes 3 off it, which leaves 4.
constexpr size_t kAfterRevive = 4;

class LevelLoss : public LevelJourney {
 protected:
  // Has no limit of its own, so the level must be a timed one with its clock running.
  void RunOutOfTime() {
    while (game.TextOf("e_Time") != "00:00") game.Wait(1);
    game.WaitFor("UIRevive");
  }
};

// The server's copy of the profile, another device's, is taken as the level's last move fails: its loss is not written
// into the copy. The notice of the copy covers the offer to revive, and its button leads back through the login
// without ending the level: the copy counts no failure, keeps its run of wins, and no activity hears of a loss.
TEST_F(LevelLoss, ALevelLostAfterTheServersProfileWasTakenLeavesTheProfileTakenAsItWas) {
  DriveAds::WatchAllUnseen(game);
  game.EnterLobby();
  int losses = 0;
  // Added once, ahead of both rounds, so the count runs on through them; each round compares it
  // with the value it had before its own loss.
  LevelScreens::LevelEvents().AddEvent(Game::M3GameEvent::M3_GAME_FAILED, [&losses] { ++losses; });
  // Fetches the profile at each use instead of keeping it, so that reads after the copy is taken
  // see the profile then in force.
  const auto played = [] { return StorageManager::GetStorage<StorageM3Game>(); };
  const auto failures = [&] {
    return fmt::format("{} {} {}", played()->LastLevelRet(), played()->MaxLevelFailedTimes(),
                       played()->SavedLevelRets().Count());
  };
  for (const bool taken : {false, true}) {
    EnterLevel(game, kPlainLevel);
    played()->SetDynamicWinContinuouNums(3);
    // The run of wins tells the profiles apart: 7 in the server's copy, 3 in the device's own.
    // After the loss it must read 7 where the copy was taken, and 0 where the loss was written.
    const auto copy = ServersCopyOfTheProfile([&](int wins) { played()->SetDynamicWinContinuouNums(wins); }, 7, 3);
    if (taken) StorageManager::Instance().ResolveProfileConfict(copy, true);
    const std::string before = failures();
    const int heard = losses;
    LoseLevel(game);
    Tap(taken ? "UIPopupNotice/Root/ButtonGroup/ButtonNew" : kGiveUp);
    if (!taken) Tap("UIGameFailed/ExitButton");
    WaitForHome();
    PassOtherPopups();
    EXPECT_EQ(played()->DynamicWinContinuouNums(), taken ? 7 : 0) << taken;
    // The record must stay the same exactly when the copy was taken. The other round proves that
    // an ordinary loss does change it.
    EXPECT_EQ(failures() == before, taken) << taken << ": " << before << " then " << failures();
    EXPECT_EQ(losses, heard + (taken ? 0 : 1)) << taken;
  }
}

TEST_F(LevelLoss, RevivesCostMoreEachTimeAndAreChargedOnce) {
  Enter(kPlainLevel);
  const int coins = Owned(ResourceId::Coin);
  const int shuffles = Owned(ResourceId::Shuffle);

  LoseLevel(game);
  // Held from before the tap, so that the button can be pressed again below while its window is
  // closing.
  const auto pay = game.WaitFor("ButtonPay");
  EXPECT_TRUE(game.Sees("ButtonPay/Coin")) << "a paid revive shows its coin";
  Tap("ButtonPay");
  // A second press straight on the handler, past the hit test that Tap goes through. The balance
  // below must still be down by 100, not 200 or more.
  pay->Require<Button>()->onClick();
  WaitForPlayAfter("UIRevive");
  EXPECT_EQ(Owned(ResourceId::Coin), coins - 100);
  EXPECT_EQ(InTray(), kAfterRevive);

  bool shuffled = false;
  // Listens only from here on, so it is the second revive that must shuffle the board. That
  // shuffle comes with the revive and takes none of the player's own.
  LevelScreens::LevelEvents().AddEvent(Game::M3GameEvent::M3_REFRESH_CURR_LEVEL, [&shuffled] { shuffled = true; });
  LoseLevel(game);
  Tap("ButtonPay");
  WaitForPlayAfter("UIRevive");
  EXPECT_EQ(Owned(ResourceId::Coin), coins - 100 - 150);
  EXPECT_TRUE(shuffled);
  EXPECT_EQ(Owned(ResourceId::Shuffle), shuffles);
  EXPECT_EQ(UIReviveController::Price(9), 300);
}

TEST_F(LevelLoss, TheFirstReviveIsALessonAndFree) {
  Enter(kPlainLevel, "GUIDE_8");
  const int coins = Owned(ResourceId::Coin);
  LoseLevel(game);
  // Leaving GUIDE_8 unseen is what turns this offer into the lesson, and the revive marks it as
  // finished.
  game.WaitUntil("the guide", [] { return GuideSubSystem::Instance().IsShowingGuide(); });
  EXPECT_EQ(game.TextOf("ExpenseText"), "Free");
  EXPECT_FALSE(game.Sees("ButtonPay/Coin")) << "a free revive shows no coin";
  EXPECT_FALSE(game.Sees("ButtonWatch"));

  Tap("ButtonPay");
  WaitForPlayAfter("UIRevive");
  EXPECT_EQ(Owned(ResourceId::Coin), coins);
  EXPECT_EQ(InTray(), kAfterRevive);
  EXPECT_TRUE(GuideSubSystem::Instance().isFinished(GuideTrigger::Revive));
}

TEST_F(LevelLoss, TheFirstVideoPaysCoinsAndTheNextRevives) {
  Enter(kPlainLevel);
  // With no coins at all, the exact 60 of the first video can be checked, and it stays below the
  // 100 that a first revive costs.
  UserData::Instance().SetRes(ResourceId::Coin, 0, {});
  LoseLevel(game);

  Tap("ButtonWatch");
  Tap("CommonGetReward/Button");
  // The mark on the button goes once the first video has paid. Only then does the next tap ask for
  // the video that revives.
  game.WaitForGone("ButtonWatch/EneryCount");
  EXPECT_EQ(Owned(ResourceId::Coin), 60);
  // Still full: the first video paid coins and did not revive.
  EXPECT_EQ(InTray(), 7u);

  Tap("ButtonWatch");
  WaitForPlayAfter("UIRevive");
  EXPECT_EQ(Owned(ResourceId::Coin), 60);
  EXPECT_EQ(InTray(), kAfterRevive);
}

TEST_F(LevelLoss, ABoughtBundleMakesTheReviveFreeWhateverItAddsToTheWallet) {
  Enter(kPlainLevel);
  LoseLevel(game);
  game.WaitFor("ButtonPay");
  // Calls the window's own purchase callback in place of a real purchase, which is why the offer
  // has to be open by now.
  UIManager::Instance().GetUIWindow<UIReviveController>()->BuyBundleSuccessBack();
  UserData::Instance().SetRes(ResourceId::Coin, 900, {});
  // Tells the open window that the wallet has changed. With 900 coins at hand it must still read
  // as free, and paying must leave all 900.
  LevelScreens::GlobalEvents().DispatchEvent(Game::GlobalEvent::GLOBAL_BAG_CHANGED, {.Integers = {101}});
  EXPECT_EQ(game.TextOf("ExpenseText"), "Free");
  EXPECT_FALSE(game.Sees("ButtonPay/Coin"));

  Tap("ButtonPay");
  WaitForPlayAfter("UIRevive");
  EXPECT_EQ(Owned(ResourceId::Coin), 900);
}

// Beside one more try stands a rescue bundle, drawn anew each time the offer opens from the list that the player has
// reached, so that it may be another of its kind each time: over twelve offers of one level, both of the first list.
TEST_F(LevelLoss, TheRescueBundleIsDrawnAnewFromItsListEachTimeTheOfferOpens) {
  Enter(kPlainLevel);
  // Enough for every offer below: even at 300 each, twelve revives would take 3600.
  UserData::Instance().SetRes(ResourceId::Coin, 5000, {});
  PushPackManager& packs = PushPackManager::Instance();
  const std::vector<int>& list = packs.PushPacks()->ReviveGift1;
  std::set<int> shown;
  for (int offer = 1; offer <= 12; ++offer) {
    SCOPED_TRACE(fmt::format("offer {}", offer));
    LoseLevel(game);
    game.WaitFor("PurchaseGroup/ButtonBuy");
    // Read while the offer is open, as the next opening draws again.
    const int id = packs.PushPackData().ReviveCurShopItemID();
    EXPECT_TRUE(std::ranges::find(list, id) != list.end()) << id;
    EXPECT_EQ(game.TextOf("PurchaseGroup/ButtonBuy/Text"), "$1.99");
    shown.insert(id);
    Tap("ButtonPay");
    WaitForPlayAfter("UIRevive");
  }
  // Relies on chance: if two bundles are drawn evenly and independently, twelve draws miss one of
  // them about once in 2048 runs.
  EXPECT_EQ(shown, std::set<int>(list.begin(), list.end()));
}

TEST_F(LevelLoss, HoldingTheOfferShowsTheBoard) {
  Enter(kPlainLevel);
  LoseLevel(game);
  game.WaitFor("UICurrentCoins");
  const Vec2 onTheDim(40, 200);

  // The press is held, not tapped: the offer stays hidden until the pointer goes up, and must then
  // take taps again.
  Input::InjectPointerDown(onTheDim);
  game.Wait(0.5);
  EXPECT_FALSE(game.Sees("ButtonPay"));
  Input::InjectPointerUp(onTheDim);
  game.Wait(0.5);
  EXPECT_TRUE(game.CanTap("ButtonPay"));
}

TEST_F(LevelLoss, TheCoinBarTakesThePauseButtonsCornerWhileItShows) {
  Enter(kPlainLevel);
  LoseLevel(game);
  game.WaitFor("UICurrentCoins");
  game.Wait(0.5);
  EXPECT_FALSE(game.Sees("StopButton"));

  Tap("ButtonPay");
  WaitForPlayAfter("UIRevive");
  game.Wait(0.5);
  EXPECT_TRUE(game.CanTap("StopButton"));
}

TEST_F(LevelLoss, ACurtainReviveRemovesTheCurtains) {
  Enter(14);
  const auto curtains = [] { return std::ranges::count_if(Board().LeftItemList(), &M3Item::IsCurtain); };
  // Without a curtain to begin with, the count of zero at the end would prove nothing.
  ASSERT_GT(curtains(), 0);
  // The loss is staged, not played: the flag names curtains as its cause and has to be set before
  // GameRevive opens the offer.
  Board().FailByCurtainBlock = true;
  Level().GameRevive();

  game.WaitFor("RewardIconBG2");
  Tap("ButtonPay");
  WaitForPlayAfter("UIRevive");
  EXPECT_EQ(curtains(), 0);
}

TEST_F(LevelLoss, ATimeOutStaysOneThroughTheGoldenTilesWarning) {
  Enter(kTimedLevel);
  // Golden tiles at stake bring one more warning between the offer and the failure window. Closing
  // the failure window then leads back to the offer, which must still be the one for a time out.
  Level().LevelRuntime->CollectGoldenCount = 3;
  RunOutOfTime();
  Tap(kGiveUp);
  Tap("UIGameGoldLevelFailed/ExitButton");
  Tap("UIGameFailed/CloseButton");

  Tap("ButtonPay");
  // WaitForPlayAfter would let at least another second run off the clock before it is read.
  game.WaitForGone("UIRevive");
  game.Step(5);
  // Texts of the same zero-padded width compare in the order of their times. A clock left at 00:00
  // would mean that the revive gave no time.
  EXPECT_GE(game.TextOf("e_Time"), "00:29");
  game.Wait(3);
  EXPECT_LT(game.TextOf("e_Time"), "00:29");
}

TEST_F(LevelLoss, AReplayCostsALifeAndLeavingGoesHome) {
  Enter(kPlainLevel);
  const int lives = Owned(ResourceId::Energy);
  const int tiles = Board().TilesLeftToMatch();
  LoseLevel(game);
  Tap(kGiveUp);
  Tap("UIGameFailed/ReplayButton");
  WaitForPlayAfter("UIGameFailed");
  // Lives were read with the first attempt already paid for, so the one missing here is the
  // replay's.
  EXPECT_EQ(Owned(ResourceId::Energy), lives - 1);
  EXPECT_EQ(InTray(), 0u);
  EXPECT_EQ(Board().TilesLeftToMatch(), tiles);

  LoseLevel(game);
  Tap(kGiveUp);
  Tap("UIGameFailed/ExitButton");
  WaitForHome();
  EXPECT_EQ(Level().LevelResult->levelResultStr, "fail");
  EXPECT_EQ(LevelScreens::PassedLevelCount(), kPlainLevel - 1);
}

// A video that doubled a screw win holds the next interstitial back. Where that is the replay's, the replay still
// comes: the failure window waits for the interstitial's answer.
TEST_F(LevelLoss, AReplayWhoseInterstitialIsHeldBackStillReplays) {
  constexpr int kLevelWithInterstitials = 18;
  constexpr int kAfterTheQuietStart = 600;
  Enter(kLevelWithInterstitials);
  // Without this skip the interstitial would not be due yet, and the check below would stop the
  // test.
  game.Skip(kAfterTheQuietStart);
  LoseLevel(game);
  Tap(kGiveUp);
  game.WaitFor("UIGameFailed/ReplayButton");
  // Makes sure that the hold is what stops the interstitial, since a replay with none due would
  // pass anyway.
  ASSERT_TRUE(AdSubSystem::Instance().CanPlayInterstitial(ADConstDefine::IN_Retry));
  AdSubSystem::Instance().canPlayInterstital = false;
  Tap("UIGameFailed/ReplayButton");
  WaitForPlayAfter("UIGameFailed");
  EXPECT_EQ(InTray(), 0u);
  // The hold covers one interstitial and is lifted by the replay.
  EXPECT_TRUE(AdSubSystem::Instance().canPlayInterstital) << "held back once";
}

// While lives are unlimited the level took none, and the question of giving up does not threaten to.
TEST_F(LevelLoss, GivingUpWhileLivesAreUnlimitedThreatensNoLife) {
  constexpr int64_t kHour = 3'600'000;
  Enter(kPlainLevel);
  EnergyModel::Instance().AddEnergyUnlimitedTime(kHour, {});
  LoseLevel(game);
  Tap(kGiveUp);
  game.WaitFor("UIGameFailed/Stake/Warning");
  EXPECT_EQ(game.TextOf("UIGameFailed/Stake/Warning"), Localized("UI_level_keep_life"));
}

TEST_F(LevelLoss, AReplayWithoutLivesOffersThemAndElseGoesHome) {
  Enter(kPlainLevel);
  // Emptied after entry, so that the level itself could still be started.
  EnergyModel::Instance().SetEnergy(0);
  LoseLevel(game);
  Tap(kGiveUp);
  Tap("UIGameFailed/ReplayButton");
  Tap("UIBuyEnergy/CloseButton");
  WaitForHome();
  EXPECT_EQ(Level().LevelResult->levelResultStr, "fail");
}

TEST_F(LevelLoss, TheBackKeyPausesButNotOverAnotherWindow) {
  Enter(kPlainLevel);
  game.Back();
  Tap("UIPopupPause/ButtonHome");
  game.WaitForGone("UIPopupPause");
  // The failure window is open now, so this second press must not bring the pause over it.
  game.Back();
  game.Wait(1);
  EXPECT_TRUE(game.Sees("UIGameFailed"));
  EXPECT_FALSE(game.Sees("UIPopupPause"));
}

TEST_F(LevelLoss, EachActivityWarnsOnceBeforeTheLevelIsGivenUp) {
  struct Streak : WinStreakScreensPort {
    bool CanShowQuitTip() const override { return true; }
  };
  struct Rate : BullsEyeScreensPort {
    bool CanShowQuitTip() const override { return true; }
  };
  Enter(kPlainLevel);
  const KeptPort keptStreak(winStreakScreens);
  const KeptPort keptRate(bullsEyeScreens);
  winStreakScreens.Emplace<Streak>();
  bullsEyeScreens.Emplace<Rate>();
  LoseLevel(game);

  // Both ports go on answering true, so the game itself has to remember which warning was given.
  // Each tap on the close button brings exactly the next window: the streak, the archery, then the
  // failure window.
  for (const auto next : {"TileWinStreak", "ArcheryText", "UIGameFailed"}) {
    EXPECT_FALSE(game.Sees(next));
    Tap(kGiveUp);
    game.WaitFor(next);
    game.Wait(1);
  }
}

TEST_F(LevelLoss, PauseStopsTheClockAndOffersAWayOut) {
  Enter(kTimedLevel);
  Tap("StopButton");
  // Read once the pause is up. The clock must keep this value under the failure window too, and
  // run on only after that is closed.
  const std::string stoppedAt = game.TextOf("e_Time");
  Tap("MusicButton");
  EXPECT_TRUE(SettingManager::Instance().MusicClose());

  Tap("ButtonHome");
  game.WaitFor("UIGameFailed");
  game.Wait(3);
  EXPECT_EQ(game.TextOf("e_Time"), stoppedAt);
  Tap("UIGameFailed/CloseButton");
  game.Wait(3);
  EXPECT_LT(game.TextOf("e_Time"), stoppedAt);

  Tap("StopButton");
  Tap("ButtonHome");
  Tap("UIGameFailed/ExitButton");
  WaitForHome();
  // Left from the pause with the level still playable, so it is recorded as quit, where leaving
  // after a loss records fail.
  EXPECT_EQ(Level().LevelResult->levelResultStr, "quit");
}

}  // namespace
}  // namespace velmora
