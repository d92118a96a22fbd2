/*
 * Drives the 3D mode's part of a played week through the game's own windows and checks what each
 * move does to cash, levels and lives. The steps share the game's driver and one ledger: a change
 * of cash that a step looks for is booked there with its amount and a reason. Order matters, as a
 * step starts on the screen where the one before it ended: the lobby must be reached before a
 * level is started, and the pass's window must be open before its rewards are claimed or the
 * golden pass is bought.
 */
#include "journeys/week_steps.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "drive/ads.h"
#include "drive/collect_room.h"
#include "drive/driver.h"
#include "drive/dungeons.h"
#include "drive/guides.h"
#include "drive/lobby.h"
#include "drive/shopping.h"
#include "drive/tm_lobby.h"
#include "drive/tm_play.h"
#include "economy/items/item_model.h"
#include "engine/canvas/text.h"
#include "home/lobby/lobby_paths.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "journeys/pass_steps.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_traits.h"
#include "liveops/endless/treasure_manager.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/meta/weekly/weekly_challenge.h"
#include "modes/triplematch/meta/weekly/weekly_gate.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"
#include "platform/ads/ad_network.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_records.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {

// Asks the item model again at each call, so a step can take the number before a tap and compare
// it after.
int Cash3D() { return ItemModel::Instance().GetNum(RcModel::kTMCash); }

RcBattlePass::Model& Pass3D() { return RcBattlePass::Model::Instance(); }

namespace {

// While this node is there, the pass's first free reward can be taken. Its parent is the cell that
// carries the amount and takes the tap.
constexpr auto kPassFreeGlow = "UIBattlePassMain/Free/Glow";

// Takes the amount from the label the player sees, so that the cash is later checked against what
// was shown. The cell must have the label and a Text on it.
int PassRewardOf(const Ref<Node>& cell) { return AmountIn(cell->Find("RewardGroup/Text")->Get<Text>()->GetText()); }

}  // namespace

// The tab is tapped once the home has finished coming back. The answer callback is passed on to
// the wait for the lobby.
void WeekSteps::GoToThe3DLobby(const std::function<bool()>& answer) {
  Game().WaitUntil("the home at rest", [] { return !UIHomeMainController::IsBackHomeing(); });
  Game().Tap(LobbyPaths::kTripleMatchTab, Driver::kPatience);
  TMatchLobby::WaitForTheLobby(Game(), answer);
}

// Plays one level from the lobby back to the lobby. Level and lives are read before the start,
// since the start takes a life and the win moves the level on: from level 12 the record must say
// 13, with as many lives as before the start.
void WeekSteps::WinA3DLevel(const std::function<bool()>& answer) {
  const int level = RcModel::StorageTMatch().MainLevel();
  const LivesSeen lives = SeeLives(LivesOf::ThreeD);
  TMatchLobby::StartALevel(Game());
  // A level that brings a booster in shows how to use it first.
  FollowThe3DGuides();
  // A level that isn't won ends the step here, before the checks of level and lives. ASSERT leaves
  // this method alone, so a caller goes on unless it looks for the failure itself.
  ASSERT_TRUE(TMatchLobby::WinAndReturn(Game(), answer)) << "3D level " << level;
  EXPECT_EQ(RcModel::StorageTMatch().MainLevel(), level + 1);
  // The win gives back the life that the level's start took.
  EXPECT_TRUE(LivesAfter(lives, 0)) << "3D level " << level;
}

// Closes at most one of the weekly challenge's windows and tells whether it did. True means that
// another may follow, so a caller asks again until it gets false.
bool WeekSteps::AnswerTheWeek() {
  constexpr auto kStepPaid = "UICommonWeeklyChallegeReward/Root/ContinueButton";
  if (Game().CanTap(kStepPaid)) {
    // Booking reads the week's record and not the window, so it can come before the tap that
    // closes the window.
    BookTheWeek();
    Shot("3d-week-step");
    // Items carried over may fill the next step, whose window follows at once.
    const Ref<Node> window = Game().Find("UICommonWeeklyChallegeReward");
    Game().Tap(kStepPaid);
    // The window object is compared, not its name: the next step's window has the same name, and a
    // wait for the name to vanish would go on through it. Both no window and a new one end this
    // wait.
    Game().WaitUntil("the step's window to go",
                     [&] { return Game().Find("UICommonWeeklyChallegeReward").Get() != window.Get(); });
    return true;
  }
  if (!Game().Sees("UIWeekChallenge")) return false;
  Game().Tap("UIWeekChallenge/Root/CloseButton", Driver::kPatience);
  Game().WaitForGone("UIWeekChallenge");
  return true;
}

// Polls until no window of the week is left and its gate is idle. A round that closed a window
// counts as not yet done, because the gate may open the next one.
void WeekSteps::SettleTheWeek() {
  Game().WaitUntil("the week's gate at rest", [&] {
    if (AnswerTheWeek()) return false;
    // Looked up afresh in each round, so nothing is kept from a lobby that has closed meanwhile.
    const Ref<IfRcRootCtl> lobby = IfRcRootCtl::Opened();
    const Ref<Node> node = lobby ? lobby->OwnNode().Find(RcWeeklyChallengeGate::kNode) : nullptr;
    const Ref<RcWeeklyChallengeGate> gate = node ? node->Get<RcWeeklyChallengeGate>() : nullptr;
    // Without a lobby, a gate node or a gate on it there is nothing to wait for, and the step
    // ends.
    return !gate || !gate->InAction();
  });
}

// Goes over all the steps passed so far and skips those the ledger already has, so calling it
// again books nothing twice. The week's id is part of the reason, which keeps step 1 of the next
// week apart from step 1 of this one.
void WeekSteps::BookTheWeek() {
  const TMatchWeeklyChallengeModel& week = WeeklyChallengeController::Instance().model();
  const StorageWeeklyChallenge_TM& record = week.storage();
  const auto steps = week.GetCurWeekRewards();
  // CurLevel is the step in progress, counted from 1: at 3, the indices 0 and 1 are booked as
  // steps 1 and 2, and at 1 nothing is. The size check keeps the index inside the list when the
  // level has run past its end.
  for (int step = 0; step + 1 < record.CurLevel() && step < static_cast<int>(steps.size()); ++step) {
    const std::string why = fmt::format("the 3D week {}, step {}", record.CurWeekId(), step + 1);
    if (!_ledger.Has(why)) _ledger.BookRewardIds({steps[step]->RewardId}, {steps[step]->RewardCnt}, why);
  }
}

// Gives back the opened window once its list has stopped moving. The result is null if the manager
// knows no such window, so check it before handing it to ClaimThe3DPassesLevels, which takes a
// reference.
Ref<RcBattlePass::UIMain> WeekSteps::OpenThe3DPass() {
  Game().Tap(kPassEntrance, Driver::kPatience);
  Game().WaitFor(std::string(kPassWindow) + "/CloseButton", Driver::kPatience);
  const auto main = UIManagerForRcOnly::Instance().GetOpenedWindow<RcBattlePass::UIMain>();
  if (main) Game().WaitUntil("the list at rest", [&] { return !main->IsShowingProAni(); });
  return main;
}

// Claims what the pass has available on both sides, free and golden, and returns the number of
// claims. For each one it taps the cell, waits for the model to call it received, and then books
// it. The pass's window must stay open throughout, since the cells are found in its table.
int WeekSteps::ClaimThe3DPassesLevels(RcBattlePass::UIMain& main) {
  const auto& rows = Pass3D().GetRewardsConfigList();
  int claimed = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& row = *rows[i];
    // The two slot constants also index the statuses that the model gives for a row, so one body
    // serves both sides.
    for (const int slot : {RcBattlePass::kFreeClaim, RcBattlePass::kGoldenClaim}) {
      const bool golden = slot == RcBattlePass::kGoldenClaim;
      const std::vector<int>& ids = golden ? row.PayRewardID : row.FreeRewardID;
      const std::vector<int>& counts = golden ? row.PayRewardCnt : row.FreeRewardCnt;
      const bool box = (golden ? row.PayIsBox : row.FreeIsBox) > 0;
      // A side without ids has no reward. Any status but Available is passed over as well, so a
      // repeated call doesn't tap what was already received.
      if (ids.empty() || Pass3D().GetRewardStatus(row)[slot] != RcBattlePass::GoldenPassRewardStatus::Available)
        continue;
      // The list's first cell is its title.
      Game().Tap(
          ScrolledCell(Game(), main.Table(), static_cast<int>(i) + 1)->Child(golden ? "Root/Gold" : "Root/Free"));
      // A box opens a window of its own, with one tap to claim and one to go on. A single reward
      // needs no more than the tap on its cell.
      if (box) {
        Game().Tap("UIGoldPassReward/Root/ClaimButton", Driver::kPatience);
        Game().Tap("UIGoldPassReward/Root/ContinueButton", Driver::kPatience);
        Game().WaitForGone("UIGoldPassReward");
      }
      Game().WaitUntil("the reward", [&] {
        return Pass3D().GetRewardStatus(row)[slot] == RcBattlePass::GoldenPassRewardStatus::Received;
      });
      // A box holds every item that the row lists; a single reward is its first.
      const std::string why = fmt::format("the 3D pass's level {}, {}", row.Level, golden ? "golden" : "free");
      if (box)
        _ledger.BookRewardIds(ids, counts, why);
      else
        _ledger.BookRewardIds({ids.front()}, {counts.front()}, why);
      ++claimed;
    }
  }
  // Looks at all the rows once more, which also catches a reward that became available after the
  // loop above had gone past it.
  for (const auto& row : rows) {
    for (const int slot : {RcBattlePass::kFreeClaim, RcBattlePass::kGoldenClaim})
      EXPECT_NE(Pass3D().GetRewardStatus(*row)[slot], RcBattlePass::GoldenPassRewardStatus::Available)
          << "level " << row->Level << ", slot " << slot;
  }
  return claimed;
}

void WeekSteps::CloseThe3DPass() {
  Game().Tap(std::string(kPassWindow) + "/CloseButton");
  Game().WaitForGone(kPassWindow);
}

// Fills the bar to lose, pays to go on, and then wins the same level. The level therefore moves on
// by one in all, as with a plain win.
void WeekSteps::LoseAndReviveA3DLevel() {
  constexpr auto kGoOn = "UISettlementInsufficientSpace/PlayButton";
  const int level = RcModel::StorageTMatch().MainLevel();
  const LivesSeen lives = SeeLives(LivesOf::ThreeD);
  TMatchLobby::StartALevel(Game());
  ASSERT_TRUE(TMatchPlayer::FillTheBar([&] { Game().Step(); })) << "3D level " << level;
  Game().WaitFor(kGoOn);
  Shot("3d-lost");
  // Read after the loss, so that nothing earlier in the level enters the sum. With 900 in hand and
  // a price of 100 on the button, 800 must be left.
  const int cash = Cash3D();
  const int price = Game().AmountOf(std::string(kGoOn) + "/Coin/NumberText");
  // A price of 0 would let the check of the cash pass with nothing paid.
  EXPECT_GT(price, 0);
  Game().Tap(kGoOn);
  Game().WaitForGone("UISettlementInsufficientSpace");
  EXPECT_EQ(Cash3D(), cash - price);
  _ledger.Book(Money::Cash3D, -price, "a 3D revive");
  ASSERT_TRUE(TMatchLobby::WinAndReturn(Game())) << "3D level " << level << ", revived";
  EXPECT_EQ(RcModel::StorageTMatch().MainLevel(), level + 1);
  // The revive costs cash, and no life.
  EXPECT_TRUE(LivesAfter(lives, 0)) << "3D level " << level << ", revived";
}

// Has two endings, chosen by the test's parameter: offline the purchase must be refused and the
// cash stay as it was; otherwise the cash grows by the pack's amount and the cents booked go up.
// The store is closed after either.
void WeekSteps::Buy3DCash() {
  constexpr auto kPack = "UIShopMain/UIShopPropItem1";
  const uint64_t cents = CentsBooked();
  const int cash = Cash3D();
  Game().Tap("UIItemTop/Left2/ItemBar/BgImage/btnAdd");
  std::string shownCash = Game().TextOf(Game().WaitFor(std::string(kPack) + "/Icon/NumberText")->Path());
  // stoi stops at the first character that isn't a digit, so "1,200" would be read as 1. With the
  // digits alone it gives 1200. A label without a digit would make stoi throw.
  std::erase_if(shownCash, [](char c) { return c < '0' || c > '9'; });
  const int packCash = std::stoi(shownCash);
  Shot("3d-store");
  Game().Tap(std::string(kPack) + "/BuyButton");
  if (GetParam().offline) {
    ExpectARefusedPurchase();
    EXPECT_EQ(Cash3D(), cash);
  } else {
    Game().Tap("SimulatedPurchase/ButtonPay", Driver::kPatience);
    // The cash need not arrive in the frame of the tap, so the exact sum is waited for.
    Game().WaitUntil("the pack's cash", [&] { return Cash3D() == cash + packCash; });
    _ledger.Book(Money::Cash3D, packCash, "a 3D cash pack bought");
    Shot("3d-store-bought");
    EXPECT_GT(CentsBooked(), cents);
  }
  Game().Tap("UIShopMain/CloseButton", Driver::kPatience);
  Game().WaitForGone("UIShopMain");
}

// Follows one guide after another until none shows, and books the cash when a guide has the player
// claim the pass's reward.
void WeekSteps::FollowThe3DGuides() {
  constexpr double kBetweenGuides = 2;
  while (TMatchLobby::GuideShows(Game(), kBetweenGuides)) {
    // The pass's guide to its first free reward has the player's tap claim it.
    const Ref<Node> free = Game().Find(kPassFreeGlow);
    const int cash = Cash3D();
    // Read before the guide is followed, since its tap may take the glow away. Without a glow the
    // reward expected is 0, and any change of the cash then fails the check below.
    const int reward = free ? PassRewardOf(free->Parent()) : 0;
    ASSERT_TRUE(TMatchLobby::FollowGuide(Game()));
    if (Cash3D() != cash) {
      EXPECT_EQ(Cash3D(), cash + reward) << "only the free reward the guide rings";
      _ledger.Book(Money::Cash3D, reward, "the 3D pass's first free reward, claimed by its guide");
    }
    Shot("3d-guide");
  }
}

// Starts with the pass's main window open and leaves it closed.
void WeekSteps::BuyTheGoldPass() {
  const uint64_t cents = CentsBooked();
  Game().Tap("UIBattlePassMain/ChooseGroup/Gold/Bg");
  Game().Tap("UIBattlePassBuy/ConfirmButton", Driver::kPatience);
  Shot("gold-pass");
  Game().Tap("SimulatedPurchase/ButtonPay", Driver::kPatience);
  Game().WaitFor("UIBattlePassBuyReward", Driver::kPatience);
  Game().Wait(2);
  Game().Tap("UIBattlePassBuyReward");
  Game().WaitForGone("UIBattlePassBuy");
  EXPECT_GT(CentsBooked(), cents);
  Shot("gold-pass-bought");
  // The free reward that the season's first points have reached glows, unless its guide has had it claimed: a tap
  // takes it.
  Game().Wait(1);
  // No glow means nothing to take here: a claim made under the guide was booked by
  // FollowThe3DGuides with a reason of its own.
  if (const Ref<Node> glow = Game().Find(kPassFreeGlow)) {
    const Ref<Node> free = glow->Parent();
    const int cash = Cash3D();
    const int reward = PassRewardOf(free);
    Game().Tap(free);
    Game().WaitUntil("the free cash", [&] { return Cash3D() == cash + reward; });
    _ledger.Book(Money::Cash3D, reward, "the 3D pass's first free reward");
  }
  Game().Tap("UIBattlePassMain/CloseButton");
  Game().WaitForGone("UIBattlePassMain");
}

}  // namespace velmora
