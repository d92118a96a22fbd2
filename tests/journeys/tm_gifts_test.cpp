#include <gtest/gtest.h>

#include <functional>

#include "drive/driver.h"
#include "drive/shopping.h"
#include "drive/tm_play.h"
#include "economy/items/item_model.h"
#include "engine/core/log.h"
#include "engine/timing/clock.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "journeys/killed_run.h"
#include "modes/triplematch/activities/recharge/rc_recharge_model.h"
#include "modes/triplematch/activities/recharge/rc_recharge_windows.h"
#include "modes/triplematch/activities/threegift/tm_three_gift.h"
#include "modes/triplematch/core/level/match_state_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "modes/triplematch/screens/level/if_rc_main_controller.h"
#include "platform/store/desktop_store.h"
#include "server/local_server.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

using Activity::TMThreeGiftPack::ActivityTMThreeGiftPackManager;
namespace Ladder = Activity::RcRechargeGiftPack;

constexpr auto kPay = "SimulatedPurchase/ButtonPay";
constexpr auto kTrio = "TMThreeGiftPackMain";
constexpr auto kLadder = "UIRechargeGiftPack";
constexpr int64_t kHour = 3'600'000;
constexpr int64_t kDay = 24 * kHour;
constexpr int64_t kWeek = 7 * kDay;
constexpr int kCash = 50001;

ActivityTMThreeGiftPackManager& Trio() { return ActivityTMThreeGiftPackManager::Instance(); }
Ladder::Model& Recharge() { return Ladder::Model::Instance(); }
int Cash() { return ItemModel::Instance().GetNum(kCash); }

// A Sunday at noon, UTC: the ladder's run began on the Saturday before and lasts to Thursday.
int64_t SundayNoon() {
  const int64_t now = Clock::UnixMilliseconds();
  const int64_t week = (now - 2 * kDay) / kWeek;
  return 2 * kDay + (week + 1) * kWeek + 36 * kHour;
}

// A level of normal difficulty from 5 on, where both offers run, which the plain player wins.
int EasyLevel() {
  for (int level = 5; level < 60; ++level) {
    if (RcModel::Instance().GetDifficulty(level) == 1) return level;
  }
  return 5;
}

// The mode's lobby of a player who has seen the mode's guides, at an easy level where both offers run. The clock of
// the server and the game is `at`.
void Arrive(Driver& game, int64_t at) {
  game.Server().SetTime(at);
  game.EnterLobby();
  for (const auto& row : RcGuideConfigManager::Instance().GuideList()) {
    RcModel::StorageTMatch().Guide().GuideFinished().Set(row->GuideId, "1");
  }
  RcModel::StorageTMatch().SetMainLevel(EasyLevel());
  game.WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
  game.Tap(LobbyPaths::kTripleMatchTab, 15);
  game.WaitFor("UIMain/Root/LevelButton", 10);
}

// The offer that a journey watches; the lobby's other popups close as a player would.
std::string_view watched;

// Open and not on its way out.
bool Showing(const Driver& game, std::string_view window) {
  return game.Sees(std::string(window) + "/Root/CloseButton");
}

// Until the lobby's chain rests or shows the watched offer.
void CloseOthers(Driver& game) {
  for (int offers = 0; offers < 6; ++offers) {
    const bool rested = game.StepUntil(
        [&] {
          return !RcLobTaskSystem::Instance().IsRunning() || Showing(game, "UIBattlePassBuy") || Showing(game, kTrio) ||
                 Showing(game, kLadder);
        },
        15);
    if (!rested) FAIL() << "the lobby's steps did not come to rest:\n" << game.Dump();
    std::string_view other;
    for (std::string_view window :
         {std::string_view("UIBattlePassBuy"), std::string_view(kTrio), std::string_view(kLadder)}) {
      if (window != watched && Showing(game, window)) other = window;
    }
    if (other.empty()) return;
    game.Tap(std::string(other) + "/Root/CloseButton");
    game.WaitForGone(other);
  }
}

// A won level, and the lobby's chain after it, with the other offers closed.
void WinALevel(Driver& game) {
  RcModel::StorageTMatch().SetMainLevel(EasyLevel());
  ASSERT_TRUE(TMatchPlayer::WinFromTheLobby(game));
  game.Wait(1);
  CloseOthers(game);
}

void Close(Driver& game, std::string_view window) {
  game.Tap(std::string(window) + "/Root/CloseButton");
  game.WaitForGone(window);
  CloseOthers(game);
}

class TMGiftJourney : public EngineTest {};

TEST_F(TMGiftJourney, TheTrioPopsOncePerPopupTimeAndABoughtPackIsPaidOnceAndEndsIt) {
  watched = kTrio;
  Driver game;
  Arrive(game, SundayNoon());
  // Never shown before: it pops as the lobby opens, and the chain waits for it.
  CloseOthers(game);
  game.WaitFor(std::string(kTrio) + "/Root/Low/BuyButton", 10);
  EXPECT_TRUE(RcLobTaskSystem::Instance().IsRunning());
  Close(game, kTrio);
  game.WaitUntil("the chain to finish", [] { return !RcLobTaskSystem::Instance().IsRunning(); }, 15);

  // Within the four hours of PopupTime a win brings it no more; after them it comes again.
  WinALevel(game);
  EXPECT_FALSE(game.Sees(kTrio));
  game.Skip(4 * 3600);
  WinALevel(game);
  game.WaitFor(std::string(kTrio) + "/Root/Low/BuyButton", 10);

  // The low pack: the shop pays its bundle once, and the offer ends.
  const int cash = Cash();
  game.Tap(std::string(kTrio) + "/Root/Low/BuyButton");
  game.Tap(kPay, Driver::kPatience);
  game.WaitForGone(kTrio);
  game.Wait(3);
  EXPECT_EQ(Cash(), cash + 800);
  EXPECT_TRUE(Trio().StorageThreeGiftPack().IsBuy());
  EXPECT_FALSE(Trio().IsShowEntrance());
  game.Skip(5 * 3600);
  WinALevel(game);
  EXPECT_FALSE(game.Sees(kTrio)) << "bought, it pops no more";
  EXPECT_EQ(Cash() >= cash + 800, true);
}

TEST_F(TMGiftJourney, ClosedAfterABoostItCouldNotPayTheTrioLeadsToTheSmallStore) {
  watched = kTrio;
  Driver game;
  Arrive(game, SundayNoon());
  CloseOthers(game);
  // The offer pops as the lobby opens; it is closed, and its interval has not passed when coins run short.
  if (Showing(game, kTrio)) Close(game, kTrio);
  game.WaitUntil("the chain to finish", [] { return !RcLobTaskSystem::Instance().IsRunning(); }, 15);
  ItemModel::Instance().Cost(kCash, Cash(), {}, false);
  ASSERT_EQ(Cash(), 0);
  game.Tap("UIMain/Root/LevelButton", 10);
  game.Tap("UILevelPreparation/Root/Root1/PlayButton");
  game.WaitUntil(
      "the level's play", [] { return IFRcMainController::Opened() && MatchStateSystemTM::HasInstance(); }, 15);
  game.Wait(2);
  // A boost that the player has none of opens its purchase, and buying it without coins opens the trio (source 1).
  const int boost = 50010;
  ItemModel::Instance().Cost(boost, ItemModel::Instance().GetNum(boost), {}, false);
  game.Wait(0.5);
  game.Tap("UITMatchMain/Root/PropGroup/Prop/Viewport/Content/Adsorb", 10);
  game.WaitFor("UIBuyProps/Root/ButtonGroup/BtnBuy", 10);
  game.Tap("UIBuyProps/Root/ButtonGroup/BtnBuy");
  game.WaitFor(std::string(kTrio) + "/Root/CloseButton", 10);
  Close(game, kTrio);
  game.WaitFor("UIShopPopup", 10);
}

TEST_F(TMGiftJourney, FourLadderPacksBoughtInOrderFillTheBarAndTheFinalRewardArrivesOnce) {
  watched = kLadder;
  Driver game;
  const int64_t sunday = SundayNoon();
  Arrive(game, sunday);
  // The lobby's first check of the run never shows the ladder.
  CloseOthers(game);
  EXPECT_FALSE(game.Sees(kLadder));
  // The next check does, once that UTC day.
  WinALevel(game);
  game.WaitFor(std::string(kLadder) + "/Root/CloseButton", 10);
  Close(game, kLadder);
  WinALevel(game);
  EXPECT_FALSE(game.Sees(kLadder)) << "the same UTC day";
  game.Skip(12 * 3600);
  WinALevel(game);
  game.WaitFor(std::string(kLadder) + "/Root/CloseButton", 10);
  // A pack's unlimited tickets are labelled with the time that the pack gives, not with one unit's.
  const struct {
    int pack;
    const char* label;
  } tickets[] = {{2, "30m"}, {3, "1h"}, {4, "2h"}};
  for (const auto& [pack, label] : tickets) {
    EXPECT_EQ(game.TextOf(fmt::format("{}/Root/GiftGroup/GiftPack_{}/NotBuy/ItemGroup/UIRechargeGiftPackItem/Tagbg",
                                      kLadder, pack)),
              label)
        << "pack " << pack;
  }

  const int cash = Cash();
  const int lightning = ItemModel::Instance().GetNum(50014);
  const int gained[] = {600, 1200, 2400, 4000};
  for (int pack = 0; pack < 4; ++pack) {
    SCOPED_TRACE(pack);
    const std::string buy = fmt::format("{0}/Root/GiftGroup/GiftPack_{1}/NotBuy/BuyButton", kLadder, pack + 1);
    game.Tap(buy, 10);
    game.Tap(kPay, Driver::kPatience);
    game.WaitUntil("the pack counted", [&] { return Recharge().data().BuyIndex() == pack + 1; });
    // The fourth purchase's show goes on into the final reward's box.
    if (pack == 3) break;
    game.WaitUntil("the purchase's show", [] { return !Ladder::UIMain::Get()->IsPlayingAnimation(); }, 10);
    EXPECT_EQ(Ladder::UIMain::Get()->Cells()[pack + 1]->State(), Ladder::BundleCellState::Unlock) << "the next opens";
  }
  game.WaitFor("UIItemBox", 10);
  game.Wait(1.5);
  game.Tap("UIItemBox/Root/Touch");
  game.WaitForGone("UIItemBox");
  game.WaitUntil("the show's end", [] { return !Ladder::UIMain::Get()->IsPlayingAnimation(); }, 10);
  game.Wait(2);
  int total = 1000;
  for (int g : gained) total += g;
  EXPECT_EQ(Cash(), cash + total) << "each pack and the final reward once";
  EXPECT_EQ(ItemModel::Instance().GetNum(50014), lightning + 3);
  EXPECT_TRUE(Recharge().IsFinish());
  Close(game, kLadder);
  WinALevel(game);
  EXPECT_FALSE(game.Sees(kLadder)) << "finished";
}

// The ladder's window left open past the end of its reward phase says that it has ended, and a pack tapped then is
// not sold: the window leaves.
TEST_F(TMGiftJourney, TheLadderLeftOpenPastItsEndSaysSoAndSellsNothing) {
  watched = kLadder;
  Driver game;
  Arrive(game, SundayNoon());
  CloseOthers(game);
  Ladder::UIMain::Open();
  game.WaitFor(std::string(kLadder) + "/Root/CloseButton", 10);
  game.Skip(static_cast<double>(Recharge().GetActivityRewardLeftTime()) / 1000 + 5);
  game.Wait(2);
  EXPECT_EQ(game.TextOf(std::string(kLadder) + "/Root/TimeGroup/TimeText"), "Ended");
  game.Tap(std::string(kLadder) + "/Root/GiftGroup/GiftPack_1/NotBuy/BuyButton");
  game.WaitForGone(kLadder);
  game.Wait(1);
  EXPECT_FALSE(game.Sees(kPay));
  EXPECT_EQ(Recharge().data().BuyIndex(), 0);

  // Open in the next week's run, the window leaves when the clock leaps into the week after.
  game.Skip(static_cast<double>(kDay) / 1000 + 60);
  game.Wait(2);
  ASSERT_GT(Recharge().CountDown(), 0u) << "the next week's run";
  Ladder::UIMain::Open();
  game.WaitFor(std::string(kLadder) + "/Root/CloseButton", 10);
  game.Skip(static_cast<double>(kWeek) / 1000);
  game.Wait(2);
  ASSERT_GT(Recharge().CountDown(), 0u) << "the run after";
  EXPECT_FALSE(game.Sees(kLadder));
}

TEST_F(TMGiftJourney, ALadderPackPaidJustBeforeAKillIsCountedAndPaidOnceAfterTheRestart) {
  const int64_t sunday = SundayNoon();
  watched = kLadder;
  PlayAndKill(
      [](Driver& game) {
        CloseOthers(game);
        Ladder::UIMain::Open();
        game.Tap(std::string(kLadder) + "/Root/GiftGroup/GiftPack_1/NotBuy/BuyButton", 10);
        game.Tap(kPay, Driver::kPatience);
        // The store has taken the money; the game dies before it hears so.
        game.WaitUntil("the payment", [] { return storeService.StandIn().IsUnconfirmed("velmora.triple.recharge2"); });
      },
      [sunday](Driver& game) { Arrive(game, sunday); });
  Driver game;
  game.Server().SetTime(sunday + 60'000);
  game.EnterLobby();
  const int initial = ItemModel::Instance().GetConfigById(kCash)->InitialNum;
  WaitForPaymentScan(game);
  game.WaitUntil("the late delivery", [] { return Recharge().HasEntity() && Recharge().data().BuyIndex() == 1; });
  EXPECT_EQ(Cash(), initial + 600);
  WaitForPaymentScan(game);
  EXPECT_EQ(Recharge().data().BuyIndex(), 1);
  EXPECT_EQ(Cash(), initial + 600);
}

// A ladder pack that the store delivers while the lobby shows, as one approved later, counts up on the lobby's bar,
// though nothing flies there.
TEST_F(TMGiftJourney, ALadderPackDeliveredWhileTheLobbyShowsCountsOnItsBar) {
  watched = kLadder;
  Driver game;
  Arrive(game, SundayNoon());
  CloseOthers(game);
  const int before = Cash();
  storeService.StandIn().Pay("velmora.triple.recharge2");
  game.WaitUntil("the late delivery", [] { return Recharge().HasEntity() && Recharge().data().BuyIndex() == 1; }, 90);
  ASSERT_GT(Cash(), before);
  // Past the bar's roll.
  game.Wait(3);
  std::string shown = game.TextOf("UIItemTop/Root/Top/LayoutLeft/Left2/ItemBar/BgImage/textCount");
  std::erase(shown, ',');
  EXPECT_EQ(shown, std::to_string(Cash()));
}

// The trio's second run is the group's next row: two days after the first one has ended it opens under its own name,
// which the server must list for it to reach the player. The first run is played in a process of its own.
TEST_F(TMGiftJourney, TheTriosSecondRunOpensTwoDaysAfterTheFirstEndsAcrossARestart) {
  ASSERT_EXIT(([] {
                {
                  Driver game;
                  Arrive(game, SundayNoon());
                  if (Trio().UserData() != "201" || !Trio().IsOpen()) _exit(90);
                  // Its three days, then the two days to the next row and into the day after: the home's next
                  // list brings the second run while the game stays open.
                  game.Skip(6 * 24 * 3600.0);
                  game.Wait(2);
                  if (Trio().UserData() != "202" || Trio().state() != Activity::State::Open) _exit(91);
                }
                _exit(EngineErrors::Count());
              }()),
              testing::ExitedWithCode(0), "");
  Driver game;
  game.EnterLobby();
  RcModel::StorageTMatch().SetMainLevel(EasyLevel());
  ASSERT_TRUE(Trio().HasEntity());
  EXPECT_EQ(Trio().UserData(), "202");
  EXPECT_TRUE(Trio().IsOpen()) << "the second run's offer";
  EXPECT_EQ(Trio().state(), Activity::State::Open);
}

}  // namespace
}  // namespace velmora
