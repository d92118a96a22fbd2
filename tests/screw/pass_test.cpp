/*
 * Tests the screw mode's pass on a season that the fixture lists at a fixed server time. Tests
 * move through the season with At(), feed the pass by raising game events, announcing a payment or
 * writing its record, and then read the pass, the lives and the open windows. Time is counted from
 * kStart: 14 days of play, then 2 days in which rewards can still be claimed, then the end. Window
 * tests launch the guide subsystem before they open the main window and step the game until the
 * layout has settled.
 */
#include <gtest/gtest.h>

#include "app/guide/guide_sub_system.h"
#include "app/scenes/scene_fsm.h"
#include "drive/activity_listing.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/button.h"
#include "engine/timing/clock.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_main_window.h"
#include "liveops/battle_pass/pass_reward_cell.h"
#include "liveops/core/activities/activity_manager.h"
#include "modes/screw/activities/pass/screw_pass.h"
#include "modes/screw/core/configs/screw_global_config.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "modes/screw/screens/shop/screw_shop_model.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_screw_match.h"
#include "support/live_test.h"
#include "ui/interface.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/home_popup_queue.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

// In milliseconds, like the server time that At() saves.
constexpr int64_t kHour = 3'600'000;
constexpr int64_t kOpen = 14 * 24 * kHour, kRewardTime = 2 * 24 * kHour;
constexpr int kGoldPassRow = 60;

// The screw pass on its shipped rows, for a player past the screw levels that open it.
class ScrewPassTest : public LiveTest {
 protected:
  // The tables and the player's data come before the interface and the activities that read them.
  // The clock and the level are set before the season is listed, so the pass finds a season one
  // hour old and a player far enough to join.
  ScrewPassTest() {
    GlobalConfigManager::Instance().InitTableConfigs();
    LaunchSubSystem<UserData>();
    StartInterface("en");
    ActivityManager::Instance();
    pass.ConfigModule().InitConfig(std::nullopt, {});
    // Level 10 is enough to open the pass, while level 3 is not, as the first test shows.
    StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(10);
    At(kHour);
    // Both ends count from kStart and not from the current hour, so At(kOpen + kHour) is one hour
    // into the reward time.
    ListActivity({.id = "smbp_1",
                  .type = std::string(kScrewPass.activityType),
                  .endsIn = kOpen,
                  .rewardsEndIn = kOpen + kRewardTime,
                  .from = kStart});
    Step(2);
  }
  // The hook is static and would outlive the test, so the answer kept when the fixture was built
  // is put back.
  ~ScrewPassTest() override { EnergyModel::isUseBattlePassMax = gamesCap; }
  const Callback<bool()> gamesCap = EnergyModel::isUseBattlePassMax;

  // Sets the time outright, so calls do not add up. Windows notice it only as the game steps.
  static void At(int64_t sinceStart) { APIManager::Instance().SaveServerTime(kStart + sinceStart); }
  static void Raise(std::string_view event) { Game::EventManager::Instance().M3GameDispatcher().DispatchEvent(event); }
  // As the screw store announces a payment of that row.
  static void Pay(int shopId) {
    const auto row = GlobalConfigManager::Instance().GetTableShopByID(shopId);
    // Listeners run within this call; the steps after it let the bought window open.
    EventDispatcher::Instance().DispatchEventImmediately(ShopModel::kPaidEvent, {row, nullptr, nullptr});
    Step(2);
  }
  StorageBattlePassActivity& Record() { return pass.StorageBattlePass(); }

  static constexpr int64_t kStart = 1'760'000'000'000;
  PassActivity& pass = ScrewPass();
};

TEST_F(ScrewPassTest, OnlyTheScrewNormalVictoryCounts) {
  ASSERT_TRUE(pass.IsEnable());
  // Four different wins are raised and only the first may count, so a listener on a wrong event
  // would show as a count above 1.
  Raise(Game::M3GameEvent::M3_GAME_NORMAL_VICTORY_SM);
  Raise(Game::M3GameEvent::M3_GAME_NORMAL_VICTORY);
  Raise(Game::M3GameEvent::M3_GAME_VICTORY_SM);
  Raise(Game::M3GameEvent::M3_GOLFVS_LEVEL_WIN_SM);
  EXPECT_EQ(Record().PassCount(), 1) << "the tile win, the screw level end and a duel win count nowhere here";

  StorageManager::GetStorage<StorageScrewMatch>()->SetCurLevel(3);
  EXPECT_FALSE(pass.IsEnable()) << "the screw levels passed open it, not the tile ones";
}

TEST_F(ScrewPassTest, TheGoldPassLiftsTheLivesCapFillsThemAndShowsItsWindow) {
  EnergyModel& lives = EnergyModel::Instance();
  // Read before the payment, to compare with both the raised cap and the one after the season.
  const int plainCap = lives.MaxEnergy();
  EXPECT_EQ(pass.TryGetShopId(), kGoldPassRow);
  EXPECT_TRUE(screwPassOffers->IsShowBattlePassReviveItem());

  // Buying has to show in each place at once: the record, the cap, the lives, the window, and the
  // offers, which must stop selling what is owned.
  Pay(kGoldPassRow);
  EXPECT_TRUE(Record().IsBuy());
  EXPECT_EQ(lives.MaxEnergy(), 8) << "the raised cap";
  EXPECT_GT(lives.MaxEnergy(), plainCap);
  EXPECT_EQ(lives.EnergyNumber(), 8) << "filled to it";
  EXPECT_TRUE(UIManager::Instance().GetOpenedWindowByPath(kScrewPass.layouts.bought));
  EXPECT_FALSE(pass.TryGetShopId());
  EXPECT_FALSE(screwPassOffers->GoldPassShopId());
  EXPECT_FALSE(screwPassOffers->IsShowBattlePassReviveItem());

  // No step follows, so the cap has to be worked out from the time when it is asked for. The
  // purchase stays in the record, yet no longer raises anything.
  At(kOpen + kRewardTime + kHour);
  EXPECT_EQ(lives.MaxEnergy(), plainCap) << "the cap falls back once the pass is over";
}

TEST_F(ScrewPassTest, ClaimsCarryTheirKind) {
  // Written straight into the record, so none of a payment's effects mix in.
  Record().SetIsBuy(true);
  // Just enough wins for the row at index 2, which bounds how many rewards there are to claim.
  Record().SetPassCount(pass.GetRewardList()[2]->UnlockLevelNum);
  std::vector<int> kinds;
  EventDispatcher::Instance().AddEventListener(
      kScrewPass.events.claimed, [&kinds](const BaseEvent& e) { kinds.push_back(e.datas[0].Get<int>()); });
  PassModel& model = pass.Model();
  // The two calls claim different rewards of the same row, and their last arguments, 1 and 2, come
  // out as the first two kinds. The four claims left to CollectAllReward carry 0.
  model.ClaimableReward(1, 0, 1);
  model.ClaimableReward(1, 1, 2);
  model.CollectAllReward();
  Step(2);
  EXPECT_EQ(kinds, (std::vector<int>{1, 2, 0, 0, 0, 0}));
  // -1 is the answer when no reward can be claimed.
  EXPECT_EQ(model.GetFirstClaimableIndex(), -1) << "nothing left";
}

TEST_F(ScrewPassTest, ThePopupWaitsForTheHomeAndInTheRewardTimeAJoinedPlayerStillSeesThePass) {
  ASSERT_FALSE(SceneFsm::Instance().IsInHome());
  // Asking must leave no trace: the zero time stamp below shows that a refused popup does not use
  // up the day's turn.
  EXPECT_FALSE(pass.CanShowUI());
  EXPECT_EQ(Record().PopupTimeStampMs(), 0u) << "a day's popup is not spent away from home";

  // Past the play time but before the rewards end. Joining is the only thing changed between the
  // two checks of the entrance.
  At(kOpen + kHour);
  ASSERT_TRUE(pass.IsActivityInReward());
  EXPECT_FALSE(pass.IsShowEntrance());
  pass.SetIsJoinGame(true);
  EXPECT_TRUE(pass.IsShowEntrance()) << "nothing to claim, yet a joined player still sees it";
  EXPECT_TRUE(screwPassOffers->IsShowBattlePassReviveItem());
  Raise(Game::M3GameEvent::M3_GAME_NORMAL_VICTORY_SM);
  EXPECT_EQ(Record().PassCount(), 0) << "no counting in the reward time";
}

// Levels 1 to 3 claimed and 4 to 6 waiting: the list opens on the first row to claim, whole in its view.
TEST_F(ScrewPassTest, TheListOpensOnTheFirstRowToClaimWholeInView) {
  constexpr int kWins = 21;
  // Bit n stands for level n, so bits 1 to 3 are set and bit 0 is left clear.
  constexpr uint64_t kFirstThreeClaimed = 0b1110;
  constexpr int kFirstToClaim = 4;
  LaunchSubSystem<GuideSubSystem>();
  Record().SetPassCount(kWins);
  // The same count as the wins, so the window sees no progress since it was last opened.
  Record().SetLastOpenPassCount(kWins);
  Record().SetFreeStates(kFirstThreeClaimed);
  // The model's index is one below the level's number, here 3 for level 4. The cells below are
  // looked up by the number.
  ASSERT_EQ(pass.Model().GetFirstClaimableIndex(), kFirstToClaim - 1);
  const Ref<UIWindow> window = UIManager::Instance().OpenWindow(kScrewPass.layouts.main);
  ASSERT_TRUE(window);
  // Time for the list to reach its place; measured sooner, the row could still be moving.
  Step(120);
  const Rect view = window->OwnNode().Find("Root/Scroll View/Viewport")->GetRect()->WorldRect();
  int seen = 0;
  for (const Ref<ActivityBattlePassItem>& cell : window->OwnNode().GetAllInChildren<ActivityBattlePassItem>()) {
    if (cell->CellIndex != kFirstToClaim) continue;
    ++seen;
    const Rect row = cell->OwnNode().GetRect()->WorldRect();
    // World y grows upwards, so YMin is the lower edge. The 0.01 allows for rounding.
    EXPECT_GE(row.YMin(), view.YMin() - 0.01f) << "cut at the bottom";
    EXPECT_LE(row.YMax(), view.YMax() + 0.01f) << "cut at the top";
  }
  // Without this the test would pass when no cell has the wanted index.
  EXPECT_EQ(seen, 1);
}

// A pass not yet climbed, or a level up: the list opens on the row it leads to whole, and the line above the rows
// ("Win levels to climb the pass!") whole or out of sight, never cut by the list's top edge.
TEST_F(ScrewPassTest, TheListOpensWithTheHeadingsLineWholeOrOutOfSight) {
  LaunchSubSystem<GuideSubSystem>();
  for (const int wins : {0, 2, 5}) {
    SCOPED_TRACE(testing::Message() << wins << " wins");
    Record().SetPassCount(wins);
    Record().SetLastOpenPassCount(wins);
    const Ref<PassMainWindow> window = UIManager::Instance().OpenWindow<PassMainWindow>(kScrewPass.layouts.main);
    ASSERT_TRUE(window);
    Step(120);
    const Rect view = window->OwnNode().Find("Root/Scroll View/Viewport")->GetRect()->WorldRect();
    // Whole and outside are not opposites: with a view from 0 to 10, a line at 8 to 10 is whole
    // and one at 10 to 12 is outside, while 9 to 11 is neither and fails.
    const auto whole = [&](const Rect& area) {
      return area.YMin() >= view.YMin() - 0.01f && area.YMax() <= view.YMax() + 0.01f;
    };
    const auto outside = [&](const Rect& area) {
      return area.YMin() >= view.YMax() - 0.01f || area.YMax() <= view.YMin() + 0.01f;
    };
    int headings = 0;
    for (const Ref<LocalizeTextMeshProUGUI>& text : window->OwnNode().GetAllInChildren<LocalizeTextMeshProUGUI>()) {
      // A hidden subtitle cannot look cut, so it is passed over; that is why zero headings are
      // fine below.
      if (text->OwnNode().Name() != "Subtitle" || !text->OwnNode().ActiveInHierarchy()) continue;
      ++headings;
      const Rect line = text->OwnNode().GetRect()->WorldRect();
      EXPECT_TRUE(whole(line) || outside(line))
          << "the line at " << line.YMin() << "-" << line.YMax() << " in " << view.YMin() << "-" << view.YMax();
    }
    EXPECT_LE(headings, 1);
    // The window's own choice of row, so the test checks where the list stands and not which row
    // was chosen.
    const int led = window->GetFirstShowIndex();
    int seen = 0;
    for (const Ref<ActivityBattlePassItem>& cell : window->OwnNode().GetAllInChildren<ActivityBattlePassItem>()) {
      // Inactive cells are left out, as one could carry the same index without being on screen.
      if (cell->CellIndex != led || !cell->OwnNode().ActiveInHierarchy()) continue;
      ++seen;
      EXPECT_TRUE(whole(cell->OwnNode().GetRect()->WorldRect())) << "the row of index " << led << " is cut";
    }
    EXPECT_EQ(seen, 1);
    // Closed before the next count of wins, so that each round opens a new window and places its
    // list afresh.
    window->CloseWindow(true);
    Step(10);
  }
}

// A new player's first opening with the first free reward to claim: a guide points at it, its claim ends that guide
// and brings the one on the rules' button, which the rules' button ends. Neither comes back at the next opening.
TEST_F(ScrewPassTest, TheFirstFreeRewardsGuideLeadsToTheRulesGuideAndBothEnd) {
  LaunchSubSystem<GuideSubSystem>();
  GuideSubSystem& guides = GuideSubSystem::Instance();
  // Finished guides are kept in the player's stored record, which is why they stay away at the
  // next opening.
  const auto finished = [](std::string_view id) {
    return StorageManager::GetStorage<StorageHome>()->Guide().GuideFinished().ContainsKey(std::string(id));
  };
  // "-" stands for no guide, so a comparison fails with a readable text instead of reading a guide
  // that is not there.
  const auto shown = [&guides] { return guides.IsShowingGuide() ? guides.Current()->guideId : std::string("-"); };
  // Exactly the wins that the first reward asks for, so it is claimable and the guide has
  // something to point at.
  Record().SetPassCount(pass.GetRewardList()[1]->UnlockLevelNum);
  ASSERT_EQ(pass.Model().GetFreeRewardState(1), RewardState::Claimable);
  Ref<PassMainWindow> window = UIManager::Instance().OpenWindow<PassMainWindow>(kScrewPass.layouts.main);
  ASSERT_TRUE(window);
  // The guide does not come with the window but some steps later, so the test waits for its window
  // before it asks which guide is shown.
  ASSERT_TRUE(StepUntil([&] { return UIManager::Instance().GetOpenedWindowByPath("Common/UIGuidePortrait"); }, 120));
  EXPECT_EQ(shown(), "GUIDE_62");
  const Ref<PassRewardCell> first = window->Table()->GetCell(1).As<PassRewardCell>();
  ASSERT_TRUE(first);
  // The target has to be the button of this very cell, or the guide would light another row.
  EXPECT_EQ(guides.GetTarget(GuideTargetType::BattlePassFreeIcon_SM), first->GetFreeBtnRect());
  // What the guide lights is the reward itself, whole: not a part of it with the header lit above it.
  Step(120);
  const Rect view = window->OwnNode().Find("Root/Scroll View/Viewport")->GetRect()->WorldRect();
  const Rect reward = first->GetFreeBtnRect()->GetRect()->WorldRect();
  EXPECT_GE(reward.YMin(), view.YMin() - 0.01f) << "cut at the bottom";
  EXPECT_LE(reward.YMax(), view.YMax() + 0.01f) << "cut at the top";

  // Calls the cell's handler directly, and the checks follow without a step: the claim, the end of
  // the first guide and the start of the second all happen within the call.
  first->OnClickFreeBtn();
  EXPECT_EQ(pass.Model().GetFreeRewardState(1), RewardState::Received);
  EXPECT_TRUE(finished("GUIDE_62"));
  EXPECT_EQ(shown(), "GUIDE_63") << "the claim leads to the rules' guide";
  const Ref<Node> rules = window->OwnNode().Find("Root/DescribeButton");
  ASSERT_TRUE(rules);
  EXPECT_EQ(guides.GetTarget(GuideTargetType::BattlePassShowTip_SM), rules);
  // One click does two things: it ends the guide and still opens the help window as it would
  // without one.
  rules->Require<Button>()->onClick();
  EXPECT_TRUE(finished("GUIDE_63"));
  EXPECT_FALSE(guides.IsShowingGuide());
  EXPECT_TRUE(UIManager::Instance().GetOpenedWindowByPath(kScrewPass.layouts.help));

  UIManager::Instance().CloseAllWindows();
  Step(10);
  window = UIManager::Instance().OpenWindow<PassMainWindow>(kScrewPass.layouts.main);
  ASSERT_TRUE(window);
  // A returning guide would need some steps to show, so checking right after the opening would
  // prove nothing.
  Step(60);
  EXPECT_FALSE(guides.IsShowingGuide()) << "both are done";
}

TEST_F(ScrewPassTest, BothWindowsCountTheSeasonDownOnceASecondAndThenShowItsEnd) {
  // A window that is not open gives "-", which matches neither text, so the check fails instead of
  // following a null window.
  const auto timeText = [](std::string_view window) {
    const Ref<UIWindow> open = UIManager::Instance().GetOpenedWindowByPath(window);
    return open ? open->OwnNode().Child<LocalizeTextMeshProUGUI>("Root/TimeGroup/Text")->GetText() : std::string("-");
  };
  LaunchSubSystem<GuideSubSystem>();
  UIManager::Instance().OpenWindow(kScrewPass.layouts.main);
  UIManager::Instance().OpenWindow(kScrewPass.layouts.buy);
  Step(2);
  // Both labels are compared with the pass's own text, so the test does not depend on how a time
  // is written.
  const std::string running = pass.GetActivityLeftTimeString();
  EXPECT_EQ(timeText(kScrewPass.layouts.main), running);
  EXPECT_EQ(timeText(kScrewPass.layouts.buy), running);

  At(kOpen + kHour);
  const std::string ended = Localized("&key.UI_bp_end");
  // If both texts were the same, the waits below would succeed on the old label.
  ASSERT_NE(ended, running);
  // The windows stay open across the end and must change their labels by themselves; nothing here
  // refreshes them.
  EXPECT_TRUE(StepUntil([&] { return timeText(kScrewPass.layouts.main) == ended; }, 3));
  EXPECT_TRUE(StepUntil([&] { return timeText(kScrewPass.layouts.buy) == ended; }, 3));
}

}  // namespace
}  // namespace velmora::ScrewScripts
