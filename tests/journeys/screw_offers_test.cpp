/*
 * Plays the screw game's limited offers through the real screens, and checks the wallet, the
 * stored records and the home's entries after each step. A test usually enters the screw home with
 * the offers listed, sets the record fields it needs, taps an entry, and compares what is owned
 * before and after. Clock skips carry an offer past its end or past midnight. Two tests die by
 * SIGKILL in a child process and start again from what reached the disk. The helpers at the top
 * read the live singletons, so a test must bring up its driver before it calls them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include <fmt/ranges.h>

#include "drive/ads.h"
#include "drive/driver.h"
#include "drive/offers.h"
#include "drive/screw_offers.h"
#include "drive/screw_play.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/button.h"
#include "engine/data/preferences.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "journeys/offer_steps.h"
#include "journeys/sand_steps.h"
#include "liveops/core/activities/activity_manager.h"
#include "modes/screw/activities/adwheel/sm_ad_wheel_reward_model.h"
#include "modes/screw/activities/circusgift/sm_circus_gift.h"
#include "modes/screw/activities/dailysign/daily_sign_model.h"
#include "modes/screw/activities/helper/sm_activity_helper.h"
#include "modes/screw/activities/sandytreasure/sm_sandy_treasure.h"
#include "modes/screw/activities/threegiftpack/sm_three_gift_pack.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/screens/level/booster_popups.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "support/engine_test.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

using namespace ScrewScripts;

constexpr auto kPay = "SimulatedPurchase/ButtonPay";
constexpr auto kMain = "SandyTreasureMain";

int Owned(ResourceId id) { return UserData::Instance().GetRes(id); }
// All that the wheel may pay.
int Prizes() {
  int owned = 0;
  // A prize missing from this list would leave the sum unchanged, and the wheel test's wait for
  // the prize would run out. The sum mixes coins, boosters, keys and energy, so it tells that
  // something was paid but not what.
  for (const ResourceId id : {ResourceId::SMCoin, ResourceId::AddEmptyHole, ResourceId::Hammer,
                              ResourceId::AddCanPlaceScrewBox, ResourceId::SMKey, ResourceId::SMEnergy}) {
    owned += Owned(id);
  }
  return owned;
}
SandTreasureActivity& Treasure() { return SMActivitySandyTreasureManager::Instance(); }
// A reference to the live record: a setter called on it changes the state that the running game
// reads, which lets a test jump straight to a given layer or shovel count.
StorageSandyTreasureActivity& Record() { return Treasure().StorageSandyTreasure(); }

// At the screw home, with the screw offers listed for a player of twelve passed screw levels.
void EnterScrewHome(Driver& game) {
  game.EnterLobby();
  // The offers are listed while still in the lobby, so they are already there when the tap below
  // opens the screw home and its entries.
  ListScrewOffers(game);
  game.Wait(1.5);
  game.Tap("Middle/SM");
  game.Wait(1.5);
}

// Clicks the button component itself rather than tapping the screen. The wait lets a purchase
// start and its simulated payment window come up first.
void Pay(Driver& game) { game.WaitFor(kPay)->Require<Button>()->Click(); }

using ScrewOffersJourney = EngineTest;

TEST_F(ScrewOffersJourney, TheSandTreasureIsJoinedAtItsEntryAndItsFiveLayersAreDugAndTheirChestsPaid) {
  Driver game;
  EnterScrewHome(game);
  ASSERT_TRUE(Treasure().Rules().IsOpen());
  // Enough shovels for all five layers, so the digging never stops for want of them.
  Record().SetShovelNum(400);
  game.Tap("LeftContent/UIPopupSandyTreasure");
  game.Tap(game.WaitFor("SandyTreasurePop/Root/e_PlayBtn"));
  // The join flag is set by the popup's play button here. Other tests set it by hand, and their
  // tap on the entry then leads straight to the main window.
  EXPECT_TRUE(Record().IsOpenActivityJoinUI()) << "the join popup joins";
  game.WaitFor(std::string(kMain) + "/Root/e_SandyPar");
  // Gives the guide time to appear. The loop below taps it away page by page, and would end at
  // once if it looked before the first page was up.
  game.Wait(0.5);
  while (game.Sees(std::string(kMain) + "/e_GuidePar")) game.Tap(std::string(kMain) + "/e_GuidePar/e_GuideBtn");

  // Read after joining and before the first dig, so the difference at the end covers just the
  // digging and the chests.
  const int coins = Owned(ResourceId::SMCoin);
  int paid = 0;
  for (int layer = 0; layer < 5; ++layer) {
    DigTheSandLayer(game, Treasure());
    // The expected sum comes from the same rules that the game pays by, so a change of the rewards
    // needs no change here. Rewards other than coins are left out of the sum.
    for (const ResData& reward : Treasure().Rules().GetResDataByIndex(layer)) {
      if (reward.id == ResourceId::SMCoin) paid += reward.count;
    }
    // Layers count from 0 in the rules and the record, but the chest nodes count from 1: layer 0
    // has the chest SandyTreasureChestItem1.
    game.Tap(std::string(kMain) + "/p_SandyTreasureChestItem" + std::to_string(layer + 1) + "/e_Btn");
    game.Wait(1);
  }
  EXPECT_EQ(Record().GetChestsIndex().Count(), 5);
  EXPECT_EQ(Owned(ResourceId::SMCoin), coins + paid);
  EXPECT_TRUE(Treasure().Rules().IsFinished());
  game.Tap(std::string(kMain) + "/Root/e_CloseButton");
  game.WaitForGone(kMain);
  game.Wait(1.5);
  EXPECT_FALSE(game.Sees("LeftContent/UIPopupSandyTreasure")) << "a finished treasure has no entry";
}

// The game stops while the layer's last item flies into the box; the next start passes the layer.
TEST_F(ScrewOffersJourney, AKillDuringTheLastItemsFlightFinishesTheLayerAtTheRestart) {
  const auto run = [] {
    Driver game;
    EnterScrewHome(game);
    // The join and the guide are marked as done, so that no popup or guide page stands between the
    // entry and the sand.
    Record().SetIsOpenActivityJoinUI(true);
    Record().SetGuideIsComplete(true);
    Record().SetShovelNum(60);
    game.Tap("LeftContent/UIPopupSandyTreasure");
    game.WaitFor(std::string(kMain) + "/Root/e_SandyPar");
    game.Wait(0.5);
    for (const SandItem& item : *Treasure().Rules().GetItemDatasByProgress(0)) {
      // Walks a copy of the ids, so that nothing a tap changes in the item can disturb the loop.
      // Tapping just the cells that hold items uncovers the whole layer with the fewest shovels.
      for (const int cell : std::vector(item.sandIds)) {
        game.Tap(SandBoard(Treasure()) + "/Cell" + std::to_string(cell) + "/e_Btn");
        game.Wait(0.1);
      }
    }
    // Short on purpose: the last item must still be in flight when the state is saved. A longer
    // wait could let the layer finish before the kill, and the restart would have nothing left to
    // complete.
    game.Wait(0.2);
    StorageManager::Instance().SaveToLocal();
    Preferences::Save();
    // SIGKILL cannot be caught, so no destructor or exit handler gets to save anything more.
    raise(SIGKILL);
  };
  // The run happens in a child process, so this process keeps none of its memory. The two share
  // only what was written to disk, which the driver below then loads.
  ASSERT_EXIT(run(), testing::KilledBySignal(SIGKILL), "");

  Driver game;
  game.EnterLobby();
  ListScrewOffers(game);
  // Progress 1 means that layer 0 is passed. The list of dug cells starts empty again for the next
  // layer.
  EXPECT_EQ(Record().CurProgerss(), 1);
  EXPECT_EQ(Record().FinishSandIndex().Count(), 0);
}

// Past the treasure's end, in its reward time, the first layer's chest still waits: its tap pays it, while a cell of
// the next layer refuses the shovel with the end tip. The paid chest was the last reason for the entry.
TEST_F(ScrewOffersJourney, InTheRewardTimeAWaitingChestPaysWhileTheSandRefusesTheShovel) {
  Driver game;
  EnterScrewHome(game);
  ASSERT_TRUE(Treasure().Rules().IsOpen());
  Record().SetIsOpenActivityJoinUI(true);
  Record().SetGuideIsComplete(true);
  Record().SetShovelNum(10);
  // Puts the player on the second layer without digging the first, whose chest is then earned but
  // not yet opened.
  Record().SetCurProgerss(1);
  // The offers run 30 hours.
  game.Skip(30.5 * 3600);
  ASSERT_TRUE(Treasure().IsActivityInReward());
  ASSERT_TRUE(Treasure().Rules().IsShowEntrance()) << "a chest waits";
  game.Tap("LeftContent/UIPopupSandyTreasure");
  game.WaitFor(std::string(kMain) + "/Root/e_SandyPar");
  game.Wait(0.5);

  // Index 1 is the layer now being dug, the second one. A cell that holds an item is picked, so a
  // dig that wrongly went through would show in the record.
  const auto items = Treasure().Rules().GetItemDatasByProgress(1);
  ASSERT_FALSE(items->empty());
  const int cell = items->front().sandIds.front();
  game.Tap(SandBoard(Treasure()) + "/Cell" + std::to_string(cell) + "/e_Btn");
  game.Wait(0.3);
  // Both halves of a dig are checked: no shovel is spent, and the cell is not recorded as dug.
  EXPECT_EQ(Record().ShovelNum(), 10);
  EXPECT_FALSE(Record().FinishSandIndex().Contains(cell));
  EXPECT_EQ(game.TextOf(std::string(kMain) + "/Root/e_TipsPar/e_TipInfo"), Localized("UI_SandyTreasure_end_info"));

  const int coins = Owned(ResourceId::SMCoin);
  int chestCoins = 0;
  for (const ResData& reward : Treasure().Rules().GetResDataByIndex(0)) {
    if (reward.id == ResourceId::SMCoin) chestCoins += reward.count;
  }
  game.Tap(std::string(kMain) + "/p_SandyTreasureChestItem1/e_Btn");
  game.Wait(1);
  // The record keeps the chest by its index from 0, though its node is numbered 1.
  EXPECT_TRUE(Record().GetChestsIndex().Contains(0));
  EXPECT_EQ(Owned(ResourceId::SMCoin), coins + chestCoins);
  game.Tap(std::string(kMain) + "/Root/e_CloseButton");
  game.WaitForGone(kMain);
  game.Wait(1.5);
  EXPECT_FALSE(game.Sees("LeftContent/UIPopupSandyTreasure")) << "nothing waits in the reward time";
}

TEST_F(ScrewOffersJourney, ATier2PurchaseOfTheGiftPackPaysOnceShowsWhatItGaveAndEndsTheOffer) {
  Driver game;
  EnterScrewHome(game);
  ActivityThreeGiftPackManager& packs = SMActivityThreeGiftPackManager::Instance();
  ASSERT_TRUE(packs.IsShowEntrance());
  game.Tap("RightContent/SMUIPopupThreeGiftPack");
  // Read before the buy button is tapped, so both checks below measure from the same start. The
  // second one, after the collect window has closed, would catch a payment made again on closing.
  const int coins = Owned(ResourceId::SMCoin);
  game.Tap(game.WaitFor("SMThreeGiftPackMain/Root/Centre/BuyButton"));
  Pay(game);
  game.WaitFor("SMThreeGiftPackCollect");
  EXPECT_EQ(Owned(ResourceId::SMCoin), coins + 1600);
  game.Tap("SMThreeGiftPackCollect/Root");
  game.WaitForGone("SMThreeGiftPackCollect");
  game.Wait(1.5);
  EXPECT_TRUE(packs.StorageThreeGiftPack().IsBuy());
  EXPECT_FALSE(game.Sees("RightContent/SMUIPopupThreeGiftPack"));
  EXPECT_EQ(Owned(ResourceId::SMCoin), coins + 1600) << "paid once";
}

TEST_F(ScrewOffersJourney, AShortfallOfScrewCoinsForABoosterOpensTheGiftPackAndItsCloseTheShop) {
  Driver game;
  EnterScrewHome(game);
  // With no coins at all, the booster's price cannot be met, whatever it is.
  UserData::Instance().SetRes(ResourceId::SMCoin, 0, {});
  UIManager::Instance().OpenWindow(SMUINameConst::UIPop_BuyItem, {UIPopItempurchasesController::ViewData{602}});
  game.Tap(game.WaitFor("UIPopItempurchases/Root/BGGroup/UIBtn_Buy"));
  game.WaitFor("SMThreeGiftPackMain");
  game.Tap("SMThreeGiftPackMain/Root/CloseButton");
  game.WaitFor("UIShopMain");
}

// The kill comes right after the store has paid and the offer has booked it.
TEST_F(ScrewOffersJourney, OneCircusPurchasePaysBothTiersAndSurvivesAnImmediateKill) {
  const auto run = [] {
    Driver game;
    EnterScrewHome(game);
    game.Tap("RightContent/UICircusGiftInlet");
    game.Tap(game.WaitFor("CircusGiftMain/Root/High1/e_BuyButton"));
    Pay(game);
    // The kill must wait for the booking. Without this wait it could strike before the purchase
    // had gone through, and the restart would rightly find nothing bought.
    game.WaitUntil("the offer bought",
                   [] { return SMActivityCircusGiftManager::Instance().StorageCircusGift().IsBuy(); });
    // Nothing is saved by hand here, unlike in the sand treasure's kill, so the restart finds only
    // what the purchase itself wrote out.
    raise(SIGKILL);
  };
  ASSERT_EXIT(run(), testing::KilledBySignal(SIGKILL), "");

  Driver game;
  game.EnterLobby();
  ListScrewOffers(game);
  SMActivityCircusGiftManager& circus = SMActivityCircusGiftManager::Instance();
  EXPECT_TRUE(circus.StorageCircusGift().IsBuy());
  EXPECT_FALSE(circus.IsShowEntrance());
  // A lower bound, since the key count from before the purchase was never passed out of the child
  // process.
  EXPECT_GE(Owned(ResourceId::SMKey), 5) << "the free tier came with it";
}

// The circus gift's window left open past the offer's end says so, and its buy button then closes it, selling nothing.
TEST_F(ScrewOffersJourney, TheCircusGiftLeftOpenPastItsEndSaysSoAndSellsNothing) {
  constexpr auto kBuy = "CircusGiftMain/Root/High1/e_BuyButton";
  Driver game;
  EnterScrewHome(game);
  SMActivityCircusGiftManager& circus = SMActivityCircusGiftManager::Instance();
  game.Tap("RightContent/UICircusGiftInlet");
  game.WaitFor(kBuy);
  KeepOpenPastTheEnd(game, circus.GetActivityRewardLeftTime(), "CircusGiftMain/Root/TimeGroup/e_TimerText");
  ExpectBuyToCloseUnsold(game, "CircusGiftMain", [&] { game.Tap(kBuy); });
  EXPECT_FALSE(circus.StorageCircusGift().IsBuy());

  // Open in a later run, the window leaves when the clock leaps into the run after it.
  const char* const circusOnly[] = {SMActivityTypes::CircusGift};
  // Starts a fresh run of the circus gift alone, told apart by its suffix, then has the activities
  // take it up and gives the windows two seconds to react.
  const auto listRun = [&](std::string_view run) {
    ListOffersOpen(circusOnly, run, &game.Server());
    ActivityManager::Instance().UpdateActivityState();
    game.Wait(2);
  };
  listRun("_second");
  game.Tap("RightContent/UICircusGiftInlet");
  game.WaitFor(kBuy);
  // The time left is in milliseconds and the skip in seconds, hence the division. With 7,200,000
  // left, the clock moves 7,200 + 3,600 = 10,800 seconds, an hour past the end.
  game.Skip(static_cast<double>(circus.GetActivityRewardLeftTime()) / 1000 + 3600);
  listRun("_third");
  // Proves that the third run is under way, so the window below is gone although the offer is open
  // again.
  ASSERT_GT(circus.GetActivityLeftTime(), 0);
  EXPECT_FALSE(game.Sees("CircusGiftMain"));
}

TEST_F(ScrewOffersJourney, TheSignInPaysDayOneAndDayTwoWaitsForMidnightThenTheEntranceGoesAfterDaySeven) {
  Driver game;
  EnterScrewHome(game);
  DailySignModel& sign = DailySignModel::Instance();
  ASSERT_TRUE(sign.CanShowEntrance());
  game.Tap("UIDailySignButton");
  game.Tap(game.WaitFor("UIPopupDailySign/ButtonGroup/ButtonClaim"));
  game.Tap(game.WaitFor("CommonGetReward/Button"));
  game.WaitFor("UIPopupDailySign/ButtonGroup/FinishText");
  EXPECT_EQ(sign.GetState(2), BonusState::Active);
  game.Tap("UIPopupDailySign/UIBg/ButtonClose");
  game.WaitForGone("UIPopupDailySign");
  // Skips to two seconds past the next midnight of the model's own clock. With 80,000 of a day's
  // 86,400 seconds gone, that is 6,400 + 2.
  game.Skip(static_cast<double>(DailySignModel::DaySeconds - DailySignModel::Now() % DailySignModel::DaySeconds) + 2);
  game.Wait(2);
  EXPECT_EQ(sign.GetState(2), BonusState::CanClaim);
  // Writes the seventh claim straight into the record, which spares five more days of skipping and
  // claiming.
  StorageManager::GetStorage<StorageSMHome>()->DailySignData().SetClaimDay(7);
  game.Wait(2);
  // Sent by hand, as no level is played here that would bring the home to look at its entrances
  // again.
  EventDispatcher::Instance().DispatchEvent(EventEnum::OnLevelIndexChange);
  game.Wait(1.5);
  EXPECT_FALSE(game.Sees("UIDailySignButton"));
}

// The windows on the screen besides the lobby's, by name.
std::vector<std::string> Shown() {
  std::vector<std::string> shown;
  // Windows that are open but hidden are left out, so the result is what the player can see.
  for (const Ref<UIWindow>& window : UIManager::Instance().Windows())
    if (window->OwnNode().ActiveInHierarchy() && window->WindowName() != UINameConst::UIMainHome)
      shown.push_back(window->WindowName());
  return shown;
}

// Coming home from a screw level, the home's popups come one at a time, every one that is due: the sign-in first,
// which comes once more after its reward to show the day claimed and holds the others back until it is closed.
TEST_F(ScrewOffersJourney, TheHomesPopupsComeOneAtATimeAndTheSignInOnceMoreAfterItsReward) {
  using Windows = std::vector<std::string>;
  const Windows kSignIn = {SMUINameConst::UIPopupDailySign};
  Driver game;
  EnterScrewHome(game);
  game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
  game.WaitUntil("the level", [] { return PlayingScrewLevel() > 0; });
  // The popups under test belong to the return from a level, so one has to be entered and left
  // first.
  LeaveScrewLevelForHome(game);
  game.WaitUntil("the sign-in", [&] { return UIManager::Instance().GetOpenedWindowByPath(kSignIn[0]) != nullptr; });
  game.Wait(1);
  EXPECT_EQ(Shown(), kSignIn);
  game.Tap("UIPopupDailySign/ButtonGroup/ButtonClaim");
  game.Tap(game.WaitFor("CommonGetReward/Button"));
  game.WaitForGone("CommonGetReward");
  game.WaitFor("UIPopupDailySign/ButtonGroup/FinishText");
  // Time for another popup to push in, which would make the list below longer than one.
  game.Wait(2);
  EXPECT_EQ(Shown(), kSignIn) << "the others wait for it";
  EXPECT_EQ(DailySignModel::Instance().GetState(1), BonusState::Claimed);
  EXPECT_FALSE(game.Sees("UIPopupDailySign/ButtonGroup/ButtonClaim"));
  game.Tap("UIPopupDailySign/UIBg/ButtonClose");
  game.WaitForGone("UIPopupDailySign");

  Windows after;
  // Each round waits up to three seconds for a popup and ends the loop when none comes. The limit
  // of 20 stops a popup that keeps returning from holding the test forever.
  while (game.StepUntil([] { return !Shown().empty(); }, 3) && after.size() < 20) {
    // A second for another popup to open over the first, which the size check would then catch.
    game.Wait(1);
    const Windows shown = Shown();
    ASSERT_EQ(shown.size(), 1u) << fmt::format("{}", fmt::join(shown, ", "));
    after.push_back(shown[0]);
    UIManager::Instance().CloseWindow(shown[0]);
  }
  Windows once = after;
  // Unique finds only neighbours that are equal, so a copy is sorted first and the list in its
  // order of arrival stays for the message. For A, B, A the copy becomes A, A, B and one leftover
  // remains at its end; with no repeats the leftover range is empty and begins at the end.
  std::ranges::sort(once);
  EXPECT_EQ(std::ranges::unique(once).begin(), once.end()) << fmt::format("{}", fmt::join(after, ", "));
  EXPECT_EQ(std::ranges::count(after, kSignIn[0]), 0);
  EXPECT_GE(after.size(), 3u) << "the rating, the weekly hunt's help and the first purchase pack are due";
}

TEST_F(ScrewOffersJourney, AWatchedVideoPaysTheWheelsPrizeBeforeItTurnsAndTheDailyLimitHidesIt) {
  Driver game;
  // Must come before the first spin, which can only be claimed through a video.
  DriveAds::WatchAllUnseen(game);
  EnterScrewHome(game);
  SMADWheelRewardModel& wheel = SMADWheelRewardModel::Instance();
  ASSERT_TRUE(wheel.IsShowEntrance());
  for (int spin = 0; spin < wheel.GetAllPlayCount(); ++spin) {
    game.Tap("RightContent/UIADWheelReward");
    game.WaitFor("UIADWheelRewardMain/root/e_ClaimButton");
    DriveAds::WaitForVideo(game);
    // Taken after the video is ready and just before the tap, so the change can come only from
    // this spin.
    const int before = Prizes();
    game.Tap("UIADWheelRewardMain/root/e_ClaimButton");
    game.WaitUntil("the prize", [&] { return Prizes() != before; });
    EXPECT_TRUE(game.Sees("UIADWheelRewardMain")) << "paid before the wheel has stopped";
    // The pointer flicks at the pegs while the wheel turns.
    const Ref<Node> pointer = game.Find("UIADWheelRewardMain/root/e_ZhiZhen");
    float flick = 0;
    game.WaitUntil(
        "the prize's window",
        [&] {
          if (pointer) {
            const float z = pointer->LocalEulerAngles().z;
            // Angles run from 0 to 360, so a small swing the other way reads as a large one: 330
            // becomes -30, while 25 stays 25. Without this, the slightest backward swing would
            // pass as a flick of over 20 degrees. The largest value is gathered on each check of
            // the wait.
            flick = std::max(flick, z > 180 ? z - 360 : z);
          }
          return game.CanTap("CommonGetReward/Button");
        },
        15);
    EXPECT_GT(flick, 20) << "the pointer's flick";
    game.Tap("CommonGetReward/Button");
    game.WaitForGone("UIADWheelRewardMain");
    game.Wait(1);
  }
  // The loop has used up the day's spins, so both the model and the screen must have dropped the
  // entry.
  EXPECT_FALSE(wheel.IsShowEntrance());
  EXPECT_FALSE(game.Sees("RightContent/UIADWheelReward"));
  game.Skip(static_cast<double>(DailySignModel::DaySeconds - DailySignModel::Now() % DailySignModel::DaySeconds) + 2);
  EventDispatcher::Instance().DispatchEvent(EventEnum::ON_ADWHEELREWARD_REFRESH);
  game.Wait(1.5);
  EXPECT_TRUE(game.Sees("RightContent/UIADWheelReward")) << "the next day";
}

// Seen before it opens: its entry's popup tells the level and plays one; a win from its level on brings shovels, and
// the entry shows them on the way home.
TEST_F(ScrewOffersJourney, ThePreviewTellsTheOpenLevelAndAWonScrewLevelBringsShovelsToTheEntry) {
  Driver game;
  game.EnterLobby();
  // With four screw levels passed the treasure is only announced, and its popup names level 6.
  // Listing the offers again below with five passed opens it, as level 6 is then the next to play.
  ListScrewOffers(game, 4);
  game.Wait(1.5);
  game.Tap("Middle/SM");
  game.Wait(1.5);
  ASSERT_TRUE(Treasure().Rules().IsPreviewOpen());
  game.Tap("LeftContent/UIPopupSandyTreasure");
  game.WaitFor("SandyTreasurePop/Root/e_InfoText");
  EXPECT_EQ(game.TextOf("SandyTreasurePop/Root/e_InfoText"), Localized("UI_SandyTreasure_pre_info", "6"));
  game.Tap("SandyTreasurePop/Root/e_CloseBtn");
  game.WaitForGone("SandyTreasurePop");

  ListScrewOffers(game, 5);
  ASSERT_TRUE(Treasure().Rules().IsOpen());
  // Counts the player as joined, without going through the join popup, before the win that is to
  // bring shovels.
  Record().SetIsOpenActivityJoinUI(true);
  game.Tap(game.WaitFor("SMMainGroup/BottomGroup/PlayButton"));
  const ScrewReplay play = WinScrewLevel(game, 6);
  ASSERT_TRUE(play.won) << play.failure;
  // Read right after the win, as the number that the home's entry has to end on.
  const int shovels = Record().ShovelNum();
  EXPECT_GT(shovels, 0);
  game.Tap(game.WaitFor("UIGameVictory/Root/Buttons/UIBtn_Continue"));
  game.WaitUntil("the next level", [] { return PlayingScrewLevel() == 7; });
  LeaveScrewLevelForHome(game);
  // The entry counts up to its new number on the way home, so its text is compared only once that
  // animation is over.
  game.WaitUntil("the entry's shovels rising", [] { return !Treasure().isPlayHomeBtnAni; });
  const Ref<Node> entry = game.WaitFor("LeftContent/UIPopupSandyTreasure");
  EXPECT_EQ(entry->Child<LocalizeTextMeshProUGUI>("IconBG/e_Text")->GetText(), std::to_string(shovels));
}

// The pack with extras shows the dearer mark while its extras drop in, and the final one after; a purchase closes it.
TEST_F(ScrewOffersJourney, TheFirstPurchaseRevealsItsExtrasSwapsItsMarkAndClosesOnThePurchase) {
  Driver game;
  EnterScrewHome(game);
  // Chooses the pack with extras, and has to be set before the window opens and shows it.
  StorageManager::GetStorage<StorageSMHome>()->FirstPayPackData().SetCurShowPackIndex(1);
  UIManager::Instance().OpenWindow(SMUINameConst::UISMFirstPayPack);
  // Looks the window up anew on each call and expects it to be open, so it may be used only before
  // the purchase closes it.
  const auto shown = [](std::string_view path) {
    return UIManager::Instance()
        .GetOpenedWindowByPath(SMUINameConst::UISMFirstPayPack)
        ->Find(path)
        ->ActiveInHierarchy();
  };
  game.WaitFor("SMFirstPayPack/PayButton");
  EXPECT_TRUE(shown("Root/PayButton/BuyAll/BuyAllB"));
  // Long enough for the extras to drop in and the mark to turn. The check before this wait has to
  // see the first mark still in place.
  game.Wait(2.5);
  EXPECT_TRUE(shown("Root/PayButton/BuyAll/BuyAllR")) << "the mark has turned";
  EXPECT_FALSE(shown("Root/PayButton/BuyAll/BuyAllB"));
  const int keys = Owned(ResourceId::SMKey);
  game.Tap("SMFirstPayPack/PayButton");
  Pay(game);
  game.WaitForGone("SMFirstPayPack");
  EXPECT_EQ(Owned(ResourceId::SMKey), keys + 3) << "the extras came with it";
  EXPECT_TRUE(StorageManager::GetStorage<StorageSMHome>()->FirstPayPackData().IsBuy());
}

}  // namespace
}  // namespace velmora
