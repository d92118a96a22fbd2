/*
 * Exercises the triple-match battle pass from points and levels through claims, purchase, kept
 * payments and windows to the checks on its config sheets. A fixture builds an activity list with
 * one pass around a JSON config, hands it to the activity model and moves the server time by hand,
 * so a test can place itself in the play time, the reward time or after the pass. Points arrive
 * through the enter and win events, while records are often set directly to reach a state quickly.
 * The models, the event dispatcher and the item counts are shared singletons, so the order of
 * clock changes, list changes and events within a test matters.
 */
#include "configs/core/table.h"
#include "economy/items/item_model.h"
#include "economy/wallet/user_data.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/battle_pass/bp_reward_cell.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "modes/triplematch/activities/framework/custom_proxy.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/windows/rc_item_view.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "proto/profile.pb.h"
#include "storage/copies_taken.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "storage/storage_manager.h"
#include "support/interface_test.h"
#include "support/servers_copy.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

using namespace RcBattlePass;

// Times here are in milliseconds, like the server time that the fixture saves; the waits passed to
// StepSeconds are in seconds.
constexpr int64_t kHour = 3'600'000;
constexpr int64_t kDay = 24 * kHour;

// Three levels at 0, 10 and 20 points, and a loop reward every 10 points after them.
constexpr char kSmallPass[] = R"({
  "base": [{"Id": 7, "Mapping": 100, "ShopId": 2901, "EnergyMax": 9, "ReviveShowCd": 60,
            "DifficultToPoint": [10, 20, 30], "BuyRewardIds": [7004], "BuyRewardCnt": [1]}],
  "rewards": [
    {"Id": 1, "GroupId": 7, "Level": 0, "Point": 0, "FreeRewardID": [50001], "FreeRewardCnt": [10]},
    {"Id": 2, "GroupId": 7, "Level": 1, "Point": 10, "FreeRewardID": [50001], "FreeRewardCnt": [20],
     "PayRewardID": [50001, 50010], "PayRewardCnt": [3, 1]},
    {"Id": 3, "GroupId": 7, "Level": 2, "Point": 20, "FreeRewardID": [50011], "FreeRewardCnt": [1],
     "PayRewardID": [50001, 50029], "PayRewardCnt": [2, 1]},
    {"Id": 4, "GroupId": 9, "Level": 0, "Point": 0, "FreeRewardID": [50001], "FreeRewardCnt": [1]}],
  "cyclicrewards": [{"Id": 1, "GroupId": 7, "NeedPoint": 10, "PayRewardID": [50001, 50010, 50011],
                     "PayRewardCnt": [5, 1, 1], "PayRewardWeight": [50, 30, 20], "BoxType": [1, 2, 3]}]})";

// The activity list is a member, so the address given to the activity model stays valid for the
// whole test, and a later Start refills the same object.
class TripleMatchPass : public InterfaceTest {
 protected:
  // Main level 3 is high enough for the pass to work: the revive test lowers it to 2 and expects
  // the offer to go. The clock starts at the first moment of season 0.
  TripleMatchPass() {
    LaunchSubSystem<UserData>();
    ItemModel::Instance().InitCfg();
    Activity::Configure::GetData().SetMainLevel(3);
    Clock(0);
  }

  // The list with a pass of that id that starts `season` passes (of 16 days) after the first.
  void Start(const std::string& config = kSmallPass, const std::string& id = "pass_1", int season = 0) {
    // Season 1 starts at day 16, just where the reward time of season 0 ends: points can be earned
    // for 14 days and claims made for 2 more, so consecutive passes do not overlap.
    const int64_t from = start + season * 16 * kDay;
    list.clear_activities();
    proto::ResActivity& entry = *list.add_activities();
    entry.set_activity_id(id);
    entry.set_activity_type(Activity::kBattlePassType);
    entry.set_start_time(from);
    entry.set_end_time(from + 14 * kDay);
    entry.set_reward_end_time(from + 16 * kDay);
    entry.set_config(config);
    Activity::Model& activities = Activity::Model::Instance();
    // Only the first list goes through Init with a proxy. A list that arrives while the model is
    // initialised is parsed into it, which is how a test moves on to the next pass.
    if (activities.IsInit()) return activities.ParseActivityServerDataTM(&list);
    activities.Init(std::make_unique<Activity::ProxyCustom>(), &list);
  }
  // The offset counts from the start of season 0, not from the current time, so calls do not add
  // up and a later call may also go back.
  static void Clock(int64_t sinceStart) { APIManager::Instance().SaveServerTime(start + sinceStart); }
  static Model& Pass() { return Model::Instance(); }
  static StorageTMBattlePass& Data() { return Pass().GetData(); }
  // Enters a level of that difficulty now and wins it later.
  static void Play(int difficulty, int64_t winAt = -1) {
    // The difficulty must be set before the enter event, because a level entered without it earns
    // nothing.
    Pass().SetEnterDifficult(difficulty);
    EventDispatcher::Instance().DispatchEventImmediately(TMatchEvents::kEnter);
    // The clock moves between entering and winning, so that the two can fall into different phases
    // of the pass. A negative time leaves it where it is.
    if (winAt >= 0) Clock(winAt);
    EventDispatcher::Instance().DispatchEventImmediately(TMatchEvents::kWin);
  }
  static int Lives() { return ItemModel::Instance().GetNum(kLives); }

  // A Monday noon, UTC.
  static constexpr int64_t start = 1'900'000'000'000 - 1'900'000'000'000 % kDay + 12 * kHour;
  proto::SGetResActivities list;
};

// With DifficultToPoint [10, 20, 30], difficulties 2, 1 and 3 bring 20, 10 and 30 points: 20, then
// 30, then 60 in total.
TEST_F(TripleMatchPass, AWinAddsThePointsOfTheDifficultyEnteredWhileThePassIsOpen) {
  Start();
  Play(2);
  EXPECT_EQ(Data().CollectPoint(), 20) << "a hard level";
  Play(1);
  EXPECT_EQ(Data().CollectPoint(), 30);
  EXPECT_TRUE(Pass().CanAddPoint());
  // This is the gain of the last win, 10, and not the total of 30.
  EXPECT_EQ(Pass().GetAddRewardData().num, 10);

  Data().SetIsJoinGame(true);
  // One millisecond past the 14 days, points can no longer be earned by entering, but the level
  // entered before still pays its 30.
  Play(3, 14 * kDay + 1);
  EXPECT_EQ(Data().CollectPoint(), 60) << "entered while open, won in the reward time";
  // The clock still stands in the reward time from the call above, so this time the entry itself
  // comes too late.
  Play(3);
  EXPECT_EQ(Data().CollectPoint(), 60) << "entered in the reward time";
  EXPECT_FALSE(Pass().CanAddPoint());
}

TEST_F(TripleMatchPass, ALevelNeverPreparedWhileOpenEarnsNothing) {
  Start();
  // The events are sent directly, since Play would set the difficulty first.
  EventDispatcher::Instance().DispatchEventImmediately(TMatchEvents::kEnter);
  EventDispatcher::Instance().DispatchEventImmediately(TMatchEvents::kWin);
  EXPECT_EQ(Data().CollectPoint(), 0);
}

// Reaching a level's points exactly still counts as that level, and one point more as the next: 10
// gives 1 and 11 gives 2. Past the last row, at 20 points, the first loop of 10 still counts as
// level 2 up to 30, and 31 gives 3.
TEST_F(TripleMatchPass, LevelsCountFromThePointsAndTheLoopAfterTheLast) {
  Start();
  const struct {
    int points, level;
  } cases[] = {{0, 0}, {1, 1}, {10, 1}, {11, 2}, {30, 2}, {31, 3}};
  for (const auto& [points, level] : cases) {
    Data().SetCollectPoint(points);
    EXPECT_EQ(Pass().GetNowMaxLevel(), level) << points;
  }
}

TEST_F(TripleMatchPass, AnOwnerClaimsOneLoopRewardForEachNeedPointBeyondTheLastLevel) {
  Start();
  // The last level is at 20 and the loop needs 10, so 30 points make exactly one loop reward: (30
  // - 20) / 10 = 1.
  Data().SetCollectPoint(30);
  for (int level : {0, 1, 2}) Data().FreeRecord().Add(level);
  EXPECT_FALSE(Pass().canClaimCyclicReward()) << "without the golden pass";
  EXPECT_FLOAT_EQ(Pass().GetCurLevelProgress(), 0) << "the loop's fraction";
  // Halfway into the second loop: 15 points past the last level leave 5 of 10. Without the golden
  // pass the full first loop does not hold the bar at 1.
  Data().SetCollectPoint(35);
  EXPECT_FLOAT_EQ(Pass().GetCurLevelProgress(), 0.5f);

  Data().SetIsBuy(true);
  for (int level : {0, 1, 2}) Data().PayRecord().Add(level);
  // Back on the exact boundary, where the loop's own fraction is 0, so a progress of 1 can only
  // come from the reward that waits.
  Data().SetCollectPoint(30);
  EXPECT_TRUE(Pass().canClaimCyclicReward());
  EXPECT_FLOAT_EQ(Pass().GetCurLevelProgress(), 1) << "something to claim";
  Pass().ClaimCyclicRewardSuccess();
  EXPECT_FALSE(Pass().canClaimCyclicReward());
  // Two loops are earned now, (40 - 20) / 10, and one is claimed, so one more is open.
  Data().SetCollectPoint(40);
  EXPECT_TRUE(Pass().canClaimCyclicReward());
}

TEST_F(TripleMatchPass, SlotsUnlockByThePointsShownAndGoldenOnesOnlyWithThePass) {
  Start();
  Data().SetCollectPoint(15);
  const auto& rows = Pass().GetRewardsConfigList();
  ASSERT_EQ(rows.size(), 3u) << "the rows of the other group are left out";
  using enum GoldenPassRewardStatus;
  // The pair holds the free slot first and the golden slot second. Level 1 needs 10 points and 15
  // are collected, but the slots follow the points last shown, while IsHaveRewardClaim goes by
  // those collected.
  EXPECT_EQ(Pass().GetRewardStatus(*rows[1]), (std::array{Lock, Lock})) << "not shown yet";
  EXPECT_TRUE(Pass().IsHaveRewardClaim()) << "by the points collected";
  Data().SetLastShowPoint(15);
  EXPECT_EQ(Pass().GetRewardStatus(*rows[1]), (std::array{Available, Lock}));
  Data().SetIsBuy(true);
  Pass().ClaimedSuccess(*rows[1], kFreeClaim);
  EXPECT_EQ(Pass().GetRewardStatus(*rows[1]), (std::array{Received, Available}));
  // The golden rewards of the level rows are merged by item: 50001 comes 3 times from level 1 and
  // 2 times from level 2, which makes 5. The loop's rewards stay out, or 50011 would be among the
  // keys.
  EXPECT_EQ(Pass().GetAllBuyRewards().Keys(), (std::vector{50001, 50010, 50029}));
  EXPECT_EQ(Pass().GetAllBuyRewards()[50001], 5);
}

// Taking the server's copy of the profile while the pass's window shows puts new records in place of the one that the
// window opened on: a claim made then refreshes the window from the pass's record in the profile taken.
TEST_F(TripleMatchPass, TheOpenWindowFollowsThePassOfAProfileTakenFromTheServer) {
  Start();
  Data().SetCollectPoint(25);
  Data().SetLastShowPoint(25);
  UIMain::Open();
  ASSERT_TRUE(StepUntil([] { return UIManagerForRcOnly::Instance().GetOpenedWindow<UIMain>() != nullptr; }));
  StepSeconds(3);

  StorageManager& profile = StorageManager::Instance();
  // The copy is made while the window is open, so the window has already bound itself to the
  // records that are about to be replaced.
  const auto copy = ServersCopyOfTheProfile();
  // The profile counts the copies that have replaced it; the new records may stand where the old ones stood.
  const int taken = ProfileCopiesTaken();
  profile.ResolveProfileConfict(copy, true);
  ASSERT_EQ(ProfileCopiesTaken(), taken + 1) << "the copy is read into records of its own";
  // Data() asks the model again on each call, so this writes to the new record. The window must
  // then show 28 - 20 = 8 of the loop's 10; one still reading the old record would have 25 and
  // show 5/10.
  Data().SetLastShowPoint(28);

  EventDispatcher::Instance().DispatchEventImmediately(kClaimedGoldenPassReward);
  const Ref<UIMain> window = UIManagerForRcOnly::Instance().GetOpenedWindow<UIMain>();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->Child<LocalizeTextMeshProUGUI>("Root/ChooseGroup/Free/Slider/CountText")->GetText(), "8/10");
}

// A single item's claim is told, once, when its item has floated up, and the lobby's button hears of it then: also when
// the player closes the list while the item still floats, which takes the float with it.
TEST_F(TripleMatchPass, AClaimIsToldOnceItsItemHasFloatedUpThoughTheListClosesMeanwhile) {
  Start();
  const Ref<RectTransform> entrance = UIEntrance::Create(*UIRoot::Instance().mRootCanvas->GetNode());
  ASSERT_TRUE(entrance);
  const Ref<Node> badge = entrance->GetNode()->Child("Root/Button");
  int told = 0;
  EventDispatcher::Instance().AddEventListener(kClaimedGoldenPassReward, [&](const BaseEvent&) { ++told; });
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "closed at once" : "left open");
    // Each round needs new storage, because the first one leaves level 1 claimed.
    Pass().DebugNewStorage();
    Data().SetCollectPoint(15);
    Data().SetLastShowPoint(15);
    // With 15 points, levels 0 and 1 are reached. Marking level 0 as claimed leaves level 1's free
    // coins as the only claim, so the badge can go dark after it.
    Data().FreeRecord().Add(0);
    // Nothing is bought here: the event only makes the button look at the new records, and the
    // golden slots stay locked.
    EventDispatcher::Instance().DispatchEventImmediately(kBuyGoldenPassSuccess);
    ASSERT_TRUE(badge->ActiveSelf()) << "level 1's free coins wait";
    // Reset after the setup, so that the count covers this round's claim alone.
    told = 0;

    UIMain::Open();
    ASSERT_TRUE(StepUntil([] {
      const Ref<UIMain> window = UIManagerForRcOnly::Instance().GetOpenedWindow<UIMain>();
      return window && window->ScrollStatus() == GoldenPassScrollStatus::Normal;
    }));
    const Ref<UIMain> window = UIManagerForRcOnly::Instance().GetOpenedWindow<UIMain>();
    // Table cells are not numbered like levels: cell 2 holds level 1, as the claim record checked
    // below confirms.
    const Ref<UIRewardCellTM> level1 = window->Table()->GetCell(2).As<UIRewardCellTM>();
    ASSERT_TRUE(level1);
    const int coins = ItemModel::Instance().GetNum(50001);
    level1->OnClaimedButtonClicked(kFreeClaim);
    // Two frames are too short for the item to finish floating, so a claim told by now would have
    // been told too early.
    Step(2);
    EXPECT_EQ(told, 0) << "not while the item floats";
    if (closed) window->CloseWindowWithinUIMgr(true, true);
    StepSeconds(3);
    EXPECT_EQ(ItemModel::Instance().GetNum(50001), coins + 20);
    EXPECT_TRUE(Data().FreeRecord().Contains(1));
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(badge->ActiveSelf()) << "nothing is left to claim";
    // In the other round the window was closed while the item floated; here it closes only after
    // the checks, so that the next round opens a new one.
    if (!closed) window->CloseWindowWithinUIMgr(true, true);
    StepSeconds(1);
  }
}

// The delay depends on a cell's place among the newly reached ones and on how many there are, not
// on its absolute index: (0, 8, 3) and (2, 10, 5) are both the third of eight and wait 0.1. The
// third of three waits 0.6 and the third of five 0.4.
TEST(TripleMatchPassCells, LevelsJustReachedTurnOneAfterAnotherFasterTheMoreThereAre) {
  const struct {
    int showIndex, curShowIndex, index;
    float delay;
  } cases[] = {{2, 5, 3, 0.1f}, {2, 5, 4, 0.3f}, {2, 5, 5, 0.6f}, {0, 5, 3, 0.4f}, {0, 8, 3, 0.1f}, {2, 10, 5, 0.1f}};
  for (const auto& [showIndex, curShowIndex, index, delay] : cases) {
    EXPECT_FLOAT_EQ(UIRewardCellTM::ReachDelay(showIndex, curShowIndex, index), delay)
        << showIndex << " " << curShowIndex << " " << index;
  }
}

TEST_F(TripleMatchPass, TheGoldenPassLiftsAndFillsTheLivesOnceAndTheCapGoesWithThePass) {
  Start();
  const int cap = ItemModel::Instance().GetItemMax(kLives);
  // The config's EnergyMax is 9. With a cap already that high the test could not tell a raise from
  // none.
  ASSERT_LT(cap, 9);
  // Starting from no lives shows that the purchase fills them up to the new cap, besides lifting
  // it.
  ItemModel::Instance().Clear(kLives);
  int bought = 0;
  EventDispatcher::Instance().AddEventListener(kBuyGoldenPassSuccess, [&](const BaseEvent&) { ++bought; });
  Pass().OnPurchase();
  Pass().OnPurchase();
  Step(2);
  EXPECT_EQ(ItemModel::Instance().GetItemMax(kLives), 9);
  EXPECT_EQ(Lives(), 9);
  EXPECT_EQ(ItemModel::Instance().GetNum(7004), 1);
  // The purchase itself puts one entry into the golden record, though no golden reward was claimed
  // here.
  EXPECT_EQ(Data().PayRecord().Count(), 1);
  EXPECT_EQ(bought, 1) << "the store and the window may both report one payment";

  // One millisecond past the reward end; the frames stepped next let the pass end and take its
  // raise along.
  Clock(16 * kDay + 1);
  Step(2);
  EXPECT_EQ(ItemModel::Instance().GetItemMax(kLives), cap);
}

// A start without the server binds no pass, and the raise that a bound pass gave went with the run before: the cap
// that the bought golden pass raised holds from the profile until the pass's reward end, and a list that binds the
// pass again raises it once, while one that lists no pass ends the raise.
TEST_F(TripleMatchPass, TheBoughtGoldenPassKeepsTheCapRaisedWithoutTheServerUntilItsRewardEnd) {
  const auto cap = [] { return ItemModel::Instance().GetItemMax(kLives); };
  // Imitates a new run within the same process: the bound activities are released, the raise held
  // under the pass's id is set to 0, and the raise is then restored from what the profile
  // remembers.
  const auto startOffline = [] {
    Activity::Model::Instance().Release();
    ItemModel::Instance().SetTMTicketMax("pass_1", 0);
    Pass().KeepTheBoughtRaise();
  };
  Start();
  const int own = cap();
  Data().SetIsJoinGame(true);
  Pass().OnPurchase();
  ASSERT_EQ(cap(), 9);

  startOffline();
  ASSERT_FALSE(Pass().HasEntity());
  EXPECT_EQ(cap(), 9);
  // Day 15 lies after the play time and before the reward end, so the raise must outlast the end
  // of earning.
  Clock(15 * kDay);
  StepSeconds(1.5);
  EXPECT_EQ(cap(), 9) << "in the pass's reward time";
  Start();
  StepSeconds(1.5);
  // A raise counted a second time on top of the restored one would show here as a cap other than
  // 9.
  EXPECT_EQ(cap(), 9) << "bound again";

  // A list that no longer lists the pass ends it.
  startOffline();
  // Start would add a pass to the list, so an empty list is given to the model directly.
  const proto::SGetResActivities none;
  Activity::Model::Instance().Init(std::make_unique<Activity::ProxyCustom>(), &none);
  StepSeconds(1.5);
  EXPECT_EQ(cap(), own) << "no pass listed";

  // The empty list ended the raise but not the memory of the purchase: at day 15 a start without
  // the server raises the cap again.
  startOffline();
  ASSERT_EQ(cap(), 9);
  Clock(16 * kDay + 1);
  StepSeconds(1.5);
  EXPECT_EQ(cap(), own) << "after the reward end";
}

TEST_F(TripleMatchPass, AGoldenPassPaidWithNoPassListedIsAppliedToTheNextPassThatSellsIt) {
  ASSERT_FALSE(Pass().HasEntity());
  // The payment for the other row comes first, so a pass that simply took the oldest kept payment
  // would not pass this test. The key of a kept payment ends in its shop row, and the pass sells
  // row 2901.
  Pass().OnPaid(2902, "sale-1");
  Pass().OnPaid(2901, "sale-2");
  Start();
  ASSERT_TRUE(Pass().HasEntity());
  EXPECT_TRUE(Data().IsBuy()) << "the pass of row 2901";
  EXPECT_EQ(ItemModel::Instance().GetNum(7004), 1);
  const auto& kept = Activity::Configure::GetData().SpecialFlag();
  EXPECT_FALSE(kept.ContainsKey("TMGoldPassPaid_2901"));
  EXPECT_TRUE(kept.ContainsKey("TMGoldPassPaid_2902")) << "kept for a pass of its own row";
}

// The store reports a payment with its transaction, and the purchase window reports it again: the pass is bought once.
// A second payment for a pass that has it (one that seemed lost, delivered after another) is not taken for nothing:
// each is kept, and the next passes that sell the row take one each.
TEST_F(TripleMatchPass, ASecondPaymentForAPassThatHasItIsKeptForTheNextPass) {
  Start();
  int bought = 0;
  EventDispatcher::Instance().AddEventListener(kBuyGoldenPassSuccess, [&](const BaseEvent&) { ++bought; });
  // Reads the kept payments anew on each call, since they change as payments come in and passes
  // take them.
  const auto kept = [] { return KeptPayments(Activity::Configure::GetData(), "TMGoldPassPaid_2901"); };
  Pass().OnPaid(2901, "sale-1");
  // The window's report carries no transaction, so it has to be matched to the payment before it;
  // the repeated "sale-1" is recognised by its id.
  Pass().OnPurchase();
  Pass().OnPaid(2901, "sale-1");
  Step(2);
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(kept(), 0) << "reports of one payment";

  // New transaction ids mean new payments. The pass already has its golden side, so both are kept
  // and no second purchase is announced.
  Pass().OnPaid(2901, "sale-2");
  Pass().OnPaid(2901, "sale-3");
  Step(2);
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(kept(), 2);
  // Two kept payments serve passes 2 and 3, and pass 4 finds none left. With the first purchase
  // that makes three announcements in total.
  for (int season = 1; season <= 3; ++season) {
    // The clock goes past the old pass's reward end and an hour into the new one before the new
    // list arrives.
    Clock(season * 16 * kDay + kHour);
    Start(kSmallPass, "pass_" + std::to_string(season + 1), season);
    ASSERT_EQ(Pass().ActivityId(), "pass_" + std::to_string(season + 1));
    EXPECT_EQ(Data().IsBuy(), season < 3) << "pass " << season + 1;
  }
  Step(2);
  EXPECT_EQ(bought, 3);
  EXPECT_EQ(kept(), 0);
}

// The pass starts at noon UTC, so midnight is 12 hours in. The prompt pops at 23:59:00, stays away
// at 23:59:59.999 and pops again a millisecond later: the calendar day decides, not 24 hours since
// the last time.
TEST_F(TripleMatchPass, ThePromptPopsOnceAUtcDay) {
  Start();
  Clock(12 * kHour - 60'000);
  EXPECT_TRUE(Pass().TryToOpenBuyGoldenTicket());
  EXPECT_TRUE(UIManagerForRcOnly::Instance().IsWindowOpened<UIBuyGoldenTicket>());
  Clock(12 * kHour - 1);
  EXPECT_FALSE(Pass().TryToOpenBuyGoldenTicket()) << "23:59:59";
  Clock(12 * kHour);
  EXPECT_TRUE(Pass().TryToOpenBuyGoldenTicket()) << "midnight";
  Data().SetIsBuy(true);
  // A new day, so that only the purchase can be what holds the prompt back.
  Clock(3 * kDay);
  EXPECT_FALSE(Pass().TryToOpenBuyGoldenTicket()) << "bought";
}

// The purchase window lists each golden reward once, its total after an "x" grouped as the bars group it.
TEST_F(TripleMatchPass, ThePurchaseWindowWritesEachTotalGroupedAsTheBarsDo) {
  std::string config = kSmallPass;
  const std::string counts = R"("PayRewardCnt": [3, 1])";
  // The text searched for must match the config character by character: otherwise find gives npos
  // and replace throws std::out_of_range. Level 1 now gives 1500 of 50001, and with the 2 from
  // level 2 the window has to write 1,502.
  config.replace(config.find(counts), counts.size(), R"("PayRewardCnt": [1500, 1200])");
  Start(config);
  ASSERT_TRUE(Pass().TryToOpenBuyGoldenTicket());
  const auto window = UIManagerForRcOnly::Instance().GetOpenedWindow<UIBuyGoldenTicket>();
  ASSERT_TRUE(window);
  std::vector<std::string> shown;
  // The totals are found by their node's name, and a count of exactly one also catches an item
  // that is listed twice.
  for (const auto& text : window->OwnNode().GetAllInChildren<LocalizeTextMeshProUGUI>()) {
    if (text->OwnNode().Name() == "NumberText") shown.push_back(text->GetText());
  }
  EXPECT_TRUE(std::ranges::count(shown, "x1,502") == 1 && std::ranges::count(shown, "x1,200") == 1)
      << testing::PrintToString(shown);
}

// ReviveShowCd is 60 seconds, and the wait must be exceeded, not just reached: at 60,000 ms the
// offer is still hidden, at 60,001 it shows.
TEST_F(TripleMatchPass, TheReviveOfferWaitsItsCoolDownAfterATap) {
  Start();
  EXPECT_TRUE(Pass().ReviveCanShow());
  Pass().SetLastShowTime();
  Clock(60'000);
  EXPECT_FALSE(Pass().ReviveCanShow());
  Clock(60'001);
  EXPECT_TRUE(Pass().ReviveCanShow());
  Activity::Configure::GetData().SetMainLevel(2);
  EXPECT_FALSE(Pass().ReviveCanShow()) << "below the unlock level";
}

TEST_F(TripleMatchPass, AServerTextThatCannotServeGivesWayToTheBuiltInSheets) {
  // An empty text, a cut-off one, valid JSON that is not an object, and an object whose sheets
  // have no rows are all turned down.
  for (const char* text : {"", "{", "[1, 2]", R"({"base": [], "rewards": []})"}) {
    RcBattlePassConfigManager::Instance().InitConfig(text);
    EXPECT_FALSE(RcBattlePassConfigManager::Instance().ConfigFromRemote) << text;
    EXPECT_EQ(RcBattlePassConfigManager::Instance().RewardsList.size(), 62u) << text;
  }
  RcBattlePassConfigManager::Instance().InitConfig(kSmallPass);
  EXPECT_TRUE(RcBattlePassConfigManager::Instance().ConfigFromRemote);
  // The config manager keeps the rows of both groups, so it counts 4; the pass model later picks
  // the 3 of its own group.
  EXPECT_EQ(RcBattlePassConfigManager::Instance().RewardsList.size(), 4u);
}

TEST_F(TripleMatchPass, ThePackerRefusesSheetsThatThePassCannotPlay) {
  EXPECT_NO_THROW(Config::CheckTables(Json::Parse(R"({"base": [], "rewards": [], "cyclicrewards": []})")));
  // Each pair breaks one rule: loop weights that add up to 90 instead of 100, two counts for three
  // rewards, and a level that needs no more points than the one before it.
  const std::pair<std::string, std::string> broken[] = {
      {"[50, 30, 20]", "[50, 30, 10]"},
      {R"("PayRewardCnt": [5, 1, 1])", R"("PayRewardCnt": [5, 1])"},
      {R"("Level": 2, "Point": 20)", R"("Level": 2, "Point": 10)"},
  };
  for (const auto& [from, to] : broken) {
    // A new copy for each case keeps the changes apart, so that a refusal comes from this one
    // change.
    std::string text = kSmallPass;
    text.replace(text.find(from), from.size(), to);
    EXPECT_THROW(Config::CheckTables(Json::Parse(text)), TableError) << to;
  }
}

}  // namespace
}  // namespace velmora
