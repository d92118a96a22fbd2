/*
 * Plays the screw mode's part of the week: coins bought, levels won, lost and revived, and the
 * sand treasure joined and dug. On the mode's home the steps work by polling: each round looks for
 * the wanted screen, lets AnswerScrewHome clear one thing out of the way, or taps the entry, and
 * then looks again. Coins are checked against the user's data and booked in the ledger. The lives
 * seen before a loss are kept in _screwLives until the revive has been checked.
 */
#include "journeys/week_steps.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/ports.h"
#include "drive/ads.h"
#include "drive/collect_room.h"
#include "drive/driver.h"
#include "drive/dungeons.h"
#include "drive/guides.h"
#include "drive/lobby.h"
#include "drive/screw_play.h"
#include "drive/shopping.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/text.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "journeys/sand_steps.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_traits.h"
#include "liveops/dungeon/dungeon_manager.h"
#include "liveops/endless/endless_line_manager.h"
#include "liveops/endless/treasure_manager.h"
#include "liveops/levelrush/level_rush_manager.h"
#include "liveops/streak/streak_activity.h"
#include "liveops/threegiftpack/three_gift_manager.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/screw/activities/dailysign/daily_sign_model.h"
#include "modes/screw/activities/sandytreasure/sm_sandy_treasure.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"
#include "platform/ads/ad_network.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {

int ScrewCoins() { return UserData::Instance().GetRes(ResourceId::SMCoin); }

// The number of the last level won, so the next to play is one higher: at 7 the next is 8, and
// winning it must bring this to 8.
int ScrewLevelsPassed() { return StorageManager::GetStorage<StorageScrewMatch>()->CurLevel(); }

// Returned as the general activity type, the one in which the shared digging helper is handed it.
SandTreasureActivity& ScrewSand() { return ScrewScripts::SMActivitySandyTreasureManager::Instance(); }

// Arrives once a round finds no guide to follow, nothing to answer and a play button that can be
// tapped. A button in reach isn't enough by itself, as a popup may still have to be answered.
void WeekSteps::GoToTheScrewHome() {
  Game().WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
  Game().Tap(LobbyPaths::kScrewTab, Driver::kPatience);
  Game().WaitUntil("the screw home", [&] {
    if (FollowGuide(Game())) return false;
    return !AnswerScrewHome() && Game().CanTap(kScrewPlay);
  });
}

// Buys one coin pack from the home's shop. The amount expected is read from the pack's label, and
// offline the purchase must be refused with the coins unchanged and nothing booked.
void WeekSteps::BuyScrewCoins() {
  constexpr auto kAddCoins = "SMMainGroup/TopGroup/ResourcesGroup/CurrencyBarGroup0/ButtonAdd";
  constexpr auto kCoins = "=700";
  const uint64_t cents = CentsBooked();
  const int coins = ScrewCoins();
  // The home's popups come one after another on the way back from a level.
  Game().WaitUntil("the screw shop", [&] {
    // Asked first, so that a shop opened by the last round's tap ends the wait before
    // AnswerScrewHome can close it as a popup.
    if (Game().Sees("UIShopMain/Root/TopGroup/ButtonClose")) return true;
    if (!AnswerScrewHome() && Game().CanTap(kAddCoins)) TapUnlessCovered(kAddCoins);
    return false;
  });
  Game().Wait(1);
  // The pack may not be listed until the shop is told to show more.
  if (!Game().Sees(kCoins)) Game().Tap("ButtonShowMore");
  const Ref<Node> label = Game().WaitFor(kCoins);
  const int bought = AmountIn(label->Get<Text>()->GetText());
  // The label's parent is the pack itself, so this is the button that belongs to the amount just
  // read and not another pack's.
  const Ref<Node> buy = label->Parent()->Child("ButtonBuy");
  // Drags the list up until the button stands at 1100 or higher on the screen. The limit of five
  // drags ends the loop even if the list no longer moves.
  for (int drag = 0; drag < 5 && Game().PixelOf(buy).y > 1100; ++drag) Game().Drag({384, 1000}, {384, 500});
  Game().Wait(0.5);
  Shot("screw-shop");
  Game().Tap(buy);
  if (GetParam().offline) {
    ExpectARefusedPurchase();
    EXPECT_EQ(ScrewCoins(), coins);
  } else {
    Game().Tap("SimulatedPurchase/ButtonPay", Driver::kPatience);
    Game().Tap("CommonGetReward/Button", Driver::kPatience);
    Game().WaitForGone("CommonGetReward");
    EXPECT_EQ(ScrewCoins(), coins + bought);
    EXPECT_GT(CentsBooked(), cents);
    _ledger.Book(Money::ScrewCoins, bought, "screw coins bought");
  }
  Game().Tap("UIShopMain/Root/TopGroup/ButtonClose", Driver::kPatience);
  Game().WaitForGone("UIShopMain");
}

// Taps the entry until the caller's test says that its window is there. A tap that came to
// nothing, say because a popup got in between, is made again in a later round.
void WeekSteps::OpenFromTheScrewHome(std::string_view entry, const std::function<bool()>& opened) {
  Game().WaitUntil(std::string(entry) + "'s window", [&] {
    // Must come before AnswerScrewHome, which closes windows popped up over the home and would
    // close the wanted one too.
    if (opened()) return true;
    if (!AnswerScrewHome() && Game().CanTap(entry)) TapUnlessCovered(entry);
    return false;
  });
}

// Ends in the treasure's main window whether the joining popup comes first or not, goes through
// its guide, and closes it again.
void WeekSteps::JoinTheScrewSandTreasure() {
  constexpr auto kPlay = "SandyTreasurePop/Root/e_PlayBtn";
  SandTreasureActivity& sand = ScrewSand();
  // Without this the step would wait for an entry to an activity that isn't open. The message
  // gives the levels passed, to show how far the player had come.
  ASSERT_TRUE(sand.Rules().IsOpen()) << ScrewLevelsPassed() << " screw levels passed";
  OpenFromTheScrewHome(kScrewSandEntry,
                       [&] { return Game().CanTap(kPlay) || Game().Sees("SandyTreasureMain/Root/e_SandyPar"); });
  if (Game().CanTap(kPlay)) Game().Tap(kPlay);
  Game().WaitFor("SandyTreasureMain/Root/e_SandyPar", Driver::kPatience);
  EXPECT_TRUE(sand.StorageSandyTreasure().IsOpenActivityJoinUI());
  Game().Wait(0.5);
  while (Game().Sees("SandyTreasureMain/e_GuidePar")) Game().Tap("SandyTreasureMain/e_GuidePar/e_GuideBtn");
  Shot("screw-sand-joined");
  Game().Tap("SandyTreasureMain/Root/e_CloseButton");
  Game().WaitForGone("SandyTreasureMain");
}

// Join the treasure first: the test here accepts the main window alone, so the joining popup would
// be closed as any other window and the wait would go on.
void WeekSteps::DigTheScrewSandTreasure() {
  SandTreasureActivity& sand = ScrewSand();
  StorageSandyTreasureActivity& record = sand.StorageSandyTreasure();
  OpenFromTheScrewHome(kScrewSandEntry, [&] { return Game().Sees("SandyTreasureMain/Root/e_SandyPar"); });
  Game().Wait(0.5);
  // The number of layers dug depends on the shovels in hand. Layers count from 0 and chests from
  // 1, so layer 0 is booked as chest 1.
  const int dug = DigTheSandLayersInHand(Game(), sand, kSandLayers, [&](int layer) {
    _ledger.Book(sand.Rules().GetResDataByIndex(layer), fmt::format("the screw treasure's chest {}", layer + 1));
  });
  EXPECT_GT(dug, 0) << record.ShovelNum() << " shovels";
  Shot("screw-sand-dug");
  Game().Tap("SandyTreasureMain/Root/e_CloseButton");
  Game().WaitForGone("SandyTreasureMain");
}

// Handles one thing per call, in the order guide, ad, sign-in, other windows, and returns whether
// there was one. After true a caller should look again before it taps, since the next popup may
// already be there.
bool WeekSteps::AnswerScrewHome() {
  constexpr auto kClaimTheDay = "UIPopupDailySign/Root/ButtonGroup/ButtonClaim";
  constexpr auto kCloseTheAd = "SimulatedAd/ButtonClose";
  // A window that the home pops up may lead a newcomer by its guide, as the pass does to its first free reward.
  if (FollowGuide(Game())) return true;
  // An interstitial may come on the way home from a level.
  if (Game().CanTap(kCloseTheAd)) {
    Game().Tap(kCloseTheAd);
    return true;
  }
  // Stands before the general closing below, which would shut the sign-in window with the day
  // unclaimed and unbooked.
  if (Game().CanTap(kClaimTheDay)) {
    ScrewScripts::DailySignModel& days = ScrewScripts::DailySignModel::Instance();
    for (const auto& row : days.DailySignDatas()) {
      // The model holds a row for each day on show, and the claim pays the current one.
      if (days.IsCurDayItem(row->Day))
        _ledger.Book(ScrewScripts::DailySignModel::GetRewardData(*row), fmt::format("screw sign-in day {}", row->Day));
    }
    Game().Tap(kClaimTheDay);
    return true;
  }
  const auto& windows = UIManager::Instance().Windows();
  // The home and the guide's portrait are left out, as is a window that isn't active. If the home
  // counted, this would be true whenever the home is open, and the callers' loops would never come
  // to their own tap.
  const bool popped = std::ranges::any_of(windows, [](const Ref<UIWindow>& window) {
    return window->OwnNode().ActiveInHierarchy() && !window->WindowName().ends_with("UIHomeMain") &&
           !window->WindowName().ends_with("UIGuidePortrait");
  });
  if (popped) CloseWindowsBut(Game());
  return popped;
}

// Returns the number of the level entered, for the checks that follow. The number is fixed before
// the wait, so a different level on the board doesn't end it.
int WeekSteps::EnterTheNextScrewLevel() {
  const int level = ScrewLevelsPassed() + 1;
  Game().WaitUntil("screw level " + std::to_string(level), [&] {
    if (PlayingScrewLevel() == level) return true;
    if (!AnswerScrewHome() && Game().CanTap(kScrewPlay)) TapUnlessCovered(kScrewPlay);
    return false;
  });
  PastScrewNotices(Game());
  return level;
}

// The lives are read inside the level, not before it as in the 3D steps, so the win is expected to
// add what LifeBackForTheScrewWin says.
void WeekSteps::WinAScrewLevel() {
  const int level = EnterTheNextScrewLevel();
  const LivesSeen lives = SeeLives(LivesOf::Screws);
  const ScrewReplay play = WinScrewLevel(Game(), level);
  ASSERT_TRUE(play.won) << "screw level " << level << ": " << play.failure;
  EXPECT_TRUE(LivesAfter(lives, LifeBackForTheScrewWin())) << "screw level " << level;
  LeaveTheScrewVictory(level);
}

bool WeekSteps::InTheFirstScrewLevels() { return ScrewScripts::ScrewMatchGameManager::Instance()->IsPushLevel(); }

// The change in lives expected from a win, counted from inside the level: with 4 seen there, 4 are
// expected after one of the first levels and 5 after a later one.
int WeekSteps::LifeBackForTheScrewWin() { return InTheFirstScrewLevels() ? 0 : 1; }

// Waits for the victory window and leaves it. The coins are read from its label, so they are
// booked before the tap that takes the window away.
void WeekSteps::LeaveTheScrewVictory(int level) {
  const Ref<Node> next = Game().WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue");
  _ledger.Book(Money::ScrewCoins, Game().AmountOf("UIGameVictory/Root/Rewards/Coin/Text"),
               fmt::format("screw level {} won", level));
  Game().Tap(next);
  EXPECT_EQ(ScrewLevelsPassed(), level);
}

// A level may end in a win although a loss was tried for. Its victory is then left in the usual
// way and the next level is tried.
void WeekSteps::LoseAndReviveAScrewLevel() {
  constexpr int kMostLevels = 6;
  for (int tries = 0;; ++tries) {
    // Tries 0 to 5 are allowed, six levels in all; the seventh round fails here and ends the step.
    ASSERT_LT(tries, kMostLevels) << "no screw level to lose";
    const int level = EnterTheNextScrewLevel();
    // Taken again for each level, so the check after the revive compares with the level that was
    // lost and not with one won before it.
    _screwLives = SeeLives(LivesOf::Screws);
    if (LoseScrewLevel(Game())) break;
    LeaveTheScrewVictory(level);
  }
  Shot("screw-lost");
  const int coins = ScrewCoins();
  const int price = Game().AmountOf(std::string(kScrewFail) + "UIBtn_KeepPlay/Price");
  EXPECT_GT(price, 0);
  Game().Tap(std::string(kScrewFail) + "UIBtn_KeepPlay");
  Game().WaitForGone("UIGameFail");
  // The fail window may go before the board runs again, so the game's own state is awaited as
  // well.
  Game().WaitUntil("the board to go on", [] {
    return ScrewScripts::ScrewMatchGameManager::Instance()->InGameData()->CurGameState() ==
           ScrewScripts::EGameState::InGame;
  });
  // The coins go with the revive.
  EXPECT_EQ(ScrewCoins(), coins - price);
  _ledger.Book(Money::ScrewCoins, -price, "a screw revive");
  // Shows that the game counted the revive once, besides taking the coins for it.
  EXPECT_EQ(ScrewScripts::ScrewMatchGameManager::Instance()->InGameData()->reviveCount, 1);
  EXPECT_TRUE(LivesAfter(_screwLives, 0)) << "a screw revive";
}

}  // namespace velmora
