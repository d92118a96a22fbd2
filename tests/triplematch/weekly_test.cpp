/*
 * Runs the weekly challenge with its real controller, lobby task chain, gate and windows, against
 * a clock moved by hand. A week starts once the level is high enough and the server time is known;
 * a won level then passes through the chain, which counts its items, pays filled steps and waits
 * for the windows this opens. The stored weekly record is the state they all share, and tests
 * write to it directly to begin in the middle of a week. Changes made that way reach the gate when
 * it is created or when the reset event is sent.
 */
#include <gtest/gtest.h>

#include "assets/resources_manager.h"
#include "economy/economy_test.h"
#include "engine/canvas/controls/slider.h"
#include "engine/data/preferences.h"
#include "engine/layout/layout.h"
#include "engine/timing/clock.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/model/rc_level_data.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/stars/star_currency.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/meta/weekly/weekly_challenge.h"
#include "modes/triplematch/meta/weekly/weekly_gate.h"
#include "modes/triplematch/meta/weekly/weekly_windows.h"
#include "network/api_manager.h"
#include "storage/records/activities/storage_activity.h"
#include "support/kept_slots.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

// Sets up the parts of the lobby that the weekly challenge needs and offers helpers to start a
// week, win a level and find the claim window. Tests that need a running week call RunningWeek()
// before Gate() or Won().
class TMatchWeekly : public EconomyTest {
 protected:
  // The routines and the chain are in place before the controller is initialised. The reset
  // listener is added last, after the popup checks have been replaced.
  TMatchWeekly() {
    _routines = std::make_shared<RcCoroutineManager>();
    _routines->ToGlobal();
    _routines->Init();
    _chain = std::make_shared<RcLobTaskSystem>();
    _chain->ToGlobal();
    _weekly = std::make_shared<WeeklyChallengeController>();
    _weekly->ToGlobal();
    _weekly->Init();
    _onReset = [this](const BaseEvent&) { ++_resets; };
    // The other popups of the lobby stand aside; the weekly one asks as the game's does.
    for (const char* other : {"CheckPopMail", "CheckBattlePass", "Check_Recharge_GiftPack", "Check_TM_ThreePack",
                              "CheckTMWinStreak", "CheckTMEmailBind", "CheckTMRemoveAds"}) {
      rcLobbyPopupChecks.Fill(other, [] { return TaskResult::False; });
    }
    // True from TryOpenView() becomes Window, which makes the chain wait until the popup is
    // closed; False lets it go on to the next check.
    rcLobbyPopupChecks.Fill("CheckWeeklyChallenge",
                            [this] { return _weekly->TryOpenView() ? TaskResult::Window : TaskResult::False; });
    EventDispatcher::Instance().AddEventListener(WeeklyChallengeController::kStateResetEvent, _onReset);
  }
  ~TMatchWeekly() override {
    // The listener captures this, so it has to go before the fixture does. The controller is
    // released before the routines, the reverse of the setup.
    EventDispatcher::Instance().RemoveEventListener(WeeklyChallengeController::kStateResetEvent, _onReset);
    _weekly->Release();
    _routines->Release();
  }

  // Returned by reference, so a setter called on it changes the stored record that the controller
  // reads.
  static StorageWeeklyChallenge_TM& Record() { return RcModel::StorageTMatch().WeeklyChallengeTM(); }
  static int Unlock() { return RcModel::Instance().WeeklyChallengeUnlcok(); }
  // Passes the manual clock's own time off as the server's. Tests call it again after moving the
  // clock, so that the two agree.
  static void Synchronise() { APIManager::Instance().SaveServerTime(Clock::UnixMilliseconds()); }
  static int64_t Now() { return Clock::UnixMilliseconds(); }
  static RowPtr<Rc::WeeklyChallenge> Week(int id) {
    return RcWeeklyChallengeConfigManager::Instance().GetWeeklyChallenge(id);
  }
  static int WeekNow() { return RcWeeklyChallengeConfigManager::Instance().GetSuitableWeekId(Now()); }

  // A running week, as the controller leaves it once the clock is known.
  void RunningWeek() {
    // The level and the server time come before InitModel(), as a week needs both. The popup flag
    // is set at the end because the weekly check would otherwise open its window during the chain
    // and hold it.
    RcModel::StorageTMatch().SetMainLevel(Unlock());
    Synchronise();
    _weekly->InitModel();
    StepUntil([&] { return Record().CurWeekId() != 0; });
    // The week's popup has been seen.
    Record().SetPopup(true);
  }
  // The lobby's gate, on its own.
  Ref<RcWeeklyChallengeGate> Gate() {
    // Builds the lobby's layout under the root canvas without opening the lobby as a window, then
    // switches on the gate's node and reuses its component if the layout already has one.
    const auto lobby = ResourcesManager::Instance().LoadResource<Layout>("ZoderurAzedozo/RcSystem/UIRcMain/UIMain");
    const Ref<Node> root = lobby->Instantiate(UIRoot::Instance().mRootCanvas->GetNode().Get());
    const Ref<Node> node = root->Child(RcWeeklyChallengeGate::kNode);
    node->SetActive(true);
    return node->GetOrAdd<RcWeeklyChallengeGate>();
  }
  // A won level holding the given number of the week's items. They are stored under the collect
  // item's MatchItemId, not its own id. It reads the row of the current week, so a week must be
  // running.
  static std::shared_ptr<RcLevelData> Won(int weeklyItems) {
    auto level = std::make_shared<RcLevelData>();
    level->win = true;
    level->level = Unlock();
    const auto config = ItemModel::Instance().GetConfigById(Week(Record().CurWeekId())->CollectItemId);
    level->tripleItems[config->MatchItemId] = weeklyItems;
    return level;
  }
  // The chain after a won level, with only its weekly step due.
  void ReturnFrom(std::shared_ptr<RcLevelData> level) {
    // Set before Star(), so that the chain finds its weekly step waiting. The 1.5 s afterwards let
    // it reach a window or its end.
    Preferences::SetInt(RcLobTaskSystem::kResultExecuteWeeklyChallenge, 0);
    _chain->Star({std::move(level)});
    StepSeconds(1.5);
  }
  // Null when no claim is open, so the tests also use it to ask whether there is one.
  static Ref<RcWeeklyChallengeGetReward> Claim() {
    return UIManagerForRcOnly::Instance().GetOpenedWindow<RcWeeklyChallengeGetReward>();
  }

  // Built before the constructor's body, and so before the popup checks are overwritten. As the
  // first member declared it is also the last of them destroyed.
  KeptSlots<Callback<TaskResult()>> _keptChecks{rcLobbyPopupChecks};
  std::shared_ptr<RcCoroutineManager> _routines;
  std::shared_ptr<RcLobTaskSystem> _chain;
  std::shared_ptr<WeeklyChallengeController> _weekly;
  // Kept as a member because the same listener must be handed over again to remove it.
  EventDispatcher::Listener _onReset;
  int _resets = 0;
};

TEST_F(TMatchWeekly, TheWeekOfTheClockStartsOnceUnlockedAndSynchronisedAndIsRenewedASecondAfterItsEnd) {
  // One level short, so that the server time and the level can be supplied one after the other and
  // each shown to be insufficient alone.
  RcModel::StorageTMatch().SetMainLevel(Unlock() - 1);
  _weekly->InitModel();
  StepSeconds(3);
  // Neither the clock nor the level allows a week yet.
  EXPECT_FALSE(_weekly->alreadySyncWithServer);
  Synchronise();
  StepSeconds(3);
  EXPECT_TRUE(_weekly->alreadySyncWithServer);
  EXPECT_EQ(Record().CurWeekId(), 0);
  RcModel::StorageTMatch().SetMainLevel(Unlock());
  StepSeconds(2);
  const int week = WeekNow();
  // Above 1 means that the clock falls within the table and not at its very start.
  ASSERT_GT(week, 1);
  EXPECT_EQ(Record().CurWeekId(), week);
  EXPECT_EQ(Record().CurLevel(), 1);

  Record().SetCurCollectItemNum(5);
  Record().SetPopup(true);
  // EndTimeSec holds milliseconds in spite of its name, like Now(), hence the division: an end
  // 90,000 ms away gives 90 s.
  const double left = static_cast<double>(Week(week)->EndTimeSec - Now()) / 1000;
  Clock::Manual()->Advance(left + 0.5);
  Synchronise();
  Step(3);
  EXPECT_EQ(Record().CurWeekId(), week);
  EXPECT_EQ(Record().CurCollectItemNum(), 5);
  // Together with the 0.5 s above, this is 1.1 s past the end. At half a second the old week and
  // its 5 items still stood; past a full second the next week begins with none and its popup
  // unseen.
  Clock::Manual()->Advance(0.6);
  Synchronise();
  Step(3);
  EXPECT_EQ(Record().CurWeekId(), week + 1);
  EXPECT_EQ(Record().CurCollectItemNum(), 0);
  EXPECT_FALSE(Record().Popup());
}

TEST_F(TMatchWeekly, WithNoWeekForTheClockAnEndedWeekIsClosedOnceAndNoneRestartsUntilOneCovers) {
  const auto& weeks = RcWeeklyChallengeConfigManager::Instance().WeeklyChallengeList();
  const auto last = weeks.back();
  // A week left half done in the record, as if the player had been away since.
  Record().SetCurWeekId(last->Week);
  Record().SetCurLevel(3);
  Record().SetCurCollectItemNum(9);
  // Long after the table's last week, and the stand-in week is over too.
  Clock::Manual()->SetUtcNow(DateTime::FromUnixMilliseconds(last->EndTimeSec) + TimeSpan::FromDays(30));
  RcModel::StorageTMatch().SetMainLevel(Unlock());
  Synchronise();
  _weekly->InitModel();
  StepSeconds(3);
  EXPECT_EQ(Record().CurWeekId(), 0);
  EXPECT_EQ(Record().CurCollectItemNum(), 0);
  // Read after the ended week was closed, so only further resets count. Closing it again on every
  // look would raise the number during the next 30 s.
  const int resets = _resets;
  StepSeconds(30);
  EXPECT_EQ(_resets, resets);
  EXPECT_EQ(Record().CurWeekId(), 0);

  Clock::Manual()->SetUtcNow(DateTime::FromUnixMilliseconds(Week(2)->StarTimeSec) + TimeSpan::FromHours(1));
  Synchronise();
  // InitModel() is not called again: the running controller has to notice by itself that a week
  // covers the clock. It starts at step 1, not at the 3 left from before.
  StepSeconds(31);
  EXPECT_EQ(Record().CurWeekId(), 2);
  EXPECT_EQ(Record().CurLevel(), 1);
}

TEST_F(TMatchWeekly, AWinFillsAStepItsClaimShowsTheRewardAndTheItemsOverItCarryOnToTheNext) {
  RunningWeek();
  const Ref<RcWeeklyChallengeGate> gate = Gate();
  Step(2);
  ASSERT_EQ(gate->State(), RcWeeklyChallengeGate::StateType::Play);
  const auto steps = _weekly->model().GetCurWeekRewards();
  // The fourth step is read at the end, after three have been claimed.
  ASSERT_GE(steps.size(), 4u);
  const int first = steps[0]->CollectNum, second = steps[1]->CollectNum, third = steps[2]->CollectNum;
  const int held = ItemModel::Instance().GetNum(steps[0]->RewardId);

  // A win with nothing of the week's lets the chain go on at once.
  ReturnFrom(Won(0));
  EXPECT_FALSE(_chain->IsRunning());
  EXPECT_EQ(Record().CurCollectItemNum(), 0);

  // Two more than the first step needs: it is paid, and the chain waits for its claim.
  ReturnFrom(Won(first + 2));
  ASSERT_TRUE(Claim());
  EXPECT_TRUE(_chain->IsRunning());
  EXPECT_EQ(Record().CurLevel(), 2);
  EXPECT_EQ(Record().CurClaimCnt(), 1);
  // The reward is already held while the claim window is still open; the tap below only closes the
  // window and lets the chain go on.
  EXPECT_EQ(ItemModel::Instance().GetNum(steps[0]->RewardId), held + steps[0]->RewardCnt);
  EXPECT_EQ(
      Claim()->OwnNode().Child<LocalizeTextMeshProUGUI>("Root/RewardGroup/Root/RewardItem/Coin/NumberText")->GetText(),
      std::to_string(steps[0]->RewardCnt));
  Tap(Claim()->OwnNode().Child("Root/ContinueButton").Get());
  StepSeconds(2);
  EXPECT_FALSE(Claim());
  EXPECT_FALSE(_chain->IsRunning());
  EXPECT_FALSE(gate->InAction());
  // Two items were left over from the first step, and the gate shows them against the second
  // step's need, not the week's total.
  EXPECT_EQ(gate->ProgressView()->PlanText->GetText(), fmt::format("2/{0}", second));
  EXPECT_NEAR(gate->ProgressView()->Slider->Value(), 2.f / second, 1e-4);

  // Enough for the second step and all of the third: two claims in a row, then the fourth step shows what is left.
  const int more = second - 2 + third + 1;
  // With the 2 carried over, this fills both steps and leaves 1. If they need 10 and 15, the win
  // brings 8 + 15 + 1 = 24, and 2 + 24 = 26 = 10 + 15 + 1.
  ReturnFrom(Won(more));
  for (int claim = 0; claim < 2; ++claim) {
    ASSERT_TRUE(Claim()) << claim;
    // The lobby's popups wait for every claim of the win, the carried-over one too.
    EXPECT_TRUE(_chain->IsRunning()) << claim;
    Tap(Claim()->OwnNode().Child("Root/ContinueButton").Get());
    StepSeconds(2);
  }
  EXPECT_FALSE(Claim());
  EXPECT_EQ(Record().CurLevel(), 4);
  EXPECT_EQ(Record().CurClaimCnt(), 3);
  EXPECT_EQ(gate->ProgressView()->PlanText->GetText(), fmt::format("1/{0}", steps[3]->CollectNum));
  EXPECT_FALSE(_chain->IsRunning());
}

TEST_F(TMatchWeekly, TheLastStepFinishesTheWeekAndALossOrAFinishedWeekCountsNothing) {
  RunningWeek();
  const auto steps = _weekly->model().GetCurWeekRewards();
  // The record counts the items of the whole week, not of the current step, so standing at the
  // start of the last step means holding the sum of all the earlier ones. With steps of 5, 10 and
  // 15 that is 15.
  int allButLast = 0;
  for (size_t i = 0; i + 1 < steps.size(); ++i) allButLast += steps[i]->CollectNum;
  Record().SetCurLevel(static_cast<int>(steps.size()));
  Record().SetCurClaimCnt(static_cast<int>(steps.size()) - 1);
  Record().SetCurCollectItemNum(allButLast);
  const Ref<RcWeeklyChallengeGate> gate = Gate();
  Step(2);

  // The same items that would fill the last step, so only the lost result can keep them from
  // counting.
  auto lost = Won(steps.back()->CollectNum);
  lost->win = false;
  ReturnFrom(lost);
  EXPECT_FALSE(_chain->IsRunning());
  EXPECT_EQ(Record().CurCollectItemNum(), allButLast);

  // The last claim closes at once, without a next reward to fly back.
  ReturnFrom(Won(steps.back()->CollectNum + 5));
  ASSERT_TRUE(Claim());
  Tap(Claim()->OwnNode().Child("Root/ContinueButton").Get());
  // A few frames are enough here, where the claims of earlier steps are given two seconds.
  Step(3);
  EXPECT_FALSE(Claim());
  EXPECT_EQ(gate->State(), RcWeeklyChallengeGate::StateType::Finish);
  EXPECT_TRUE(_weekly->IsCanContinue());
  // Read, not worked out, as only its staying the same after the next win matters.
  const int collected = Record().CurCollectItemNum();
  ReturnFrom(Won(6));
  EXPECT_EQ(Record().CurCollectItemNum(), collected);
  EXPECT_FALSE(_chain->IsRunning());
}

TEST_F(TMatchWeekly, TheWeeklyWindowPopsUpOnceAWeekListsTheStepsTopDownAndLetsTheChainGoOnWhenClosed) {
  RunningWeek();
  // Two steps claimed and the third under way, so the window has both finished and open rows to
  // show. The popup flag is cleared because RunningWeek() had set it.
  Record().SetCurLevel(3);
  Record().SetCurClaimCnt(2);
  Record().SetPopup(false);
  const Ref<RcWeeklyChallengeGate> gate = Gate();
  Step(2);
  ASSERT_TRUE(_weekly->TryOpenView());
  // The first call already marked this week's popup as shown, so a second one opens nothing.
  EXPECT_FALSE(_weekly->TryOpenView());
  Settle();
  const Ref<RcWeeklyChallenge> window = UIManagerForRcOnly::Instance().GetOpenedWindow<RcWeeklyChallenge>();
  ASSERT_TRUE(window);
  const auto steps = _weekly->model().GetCurWeekRewards();
  const auto& rows = window->Rows();
  ASSERT_EQ(rows.size(), steps.size());
  EXPECT_EQ(rows.front()->Child<LocalizeTextMeshProUGUI>("SerialNoText")->GetText(), std::to_string(steps.size()));
  // Row 0 is the last step. With five steps, row 0 is step 5 and row 4 is step 1; steps 1 and 2
  // show the received icon, and the rest show their rewards.
  for (size_t i = 0; i < rows.size(); ++i) {
    const int step = static_cast<int>(steps.size() - i);
    EXPECT_EQ(rows[i]->Child("ReceiveIcon")->ActiveSelf(), step < 3) << step;
    EXPECT_EQ(rows[i]->Child("RewardGroup")->ActiveSelf(), step >= 3) << step;
  }
  const auto grand = std::ranges::find_if(steps, [](const auto& row) { return row->RewardHugeShow == 1; });
  EXPECT_EQ(
      window->OwnNode().Child<LocalizeTextMeshProUGUI>("Root/MiddleGruop/TagGroup/CoinGroup/NumberText")->GetText(),
      std::to_string((*grand)->RewardCnt));

  Tap(window->OwnNode().Child("Root/CloseButton").Get());
  Settle();
  EXPECT_FALSE(UIManagerForRcOnly::Instance().IsWindowOpened<RcWeeklyChallenge>());

  // Opened by the chain, it holds the chain until it is closed.
  Record().SetPopup(false);
  // No items means no claim window, so the chain gets as far as the popup check, which opens the
  // weekly window because the flag was cleared.
  ReturnFrom(Won(0));
  const Ref<RcWeeklyChallenge> popup = UIManagerForRcOnly::Instance().GetOpenedWindow<RcWeeklyChallenge>();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(_chain->IsRunning());
  Tap(popup->OwnNode().Child("Root/CloseButton").Get());
  StepSeconds(1);
  EXPECT_FALSE(_chain->IsRunning());
  EXPECT_TRUE(Record().Popup());

  // A finished week's gate previews next week's grand reward, without the unlock text.
  Record().SetCurClaimCnt(static_cast<int>(steps.size()));
  // Writing the claim count does not tell the gate. The event does, and it is sent immediately so
  // that the state can be checked on the next line.
  EventDispatcher::Instance().DispatchEventImmediately(WeeklyChallengeController::kStateResetEvent);
  ASSERT_EQ(gate->State(), RcWeeklyChallengeGate::StateType::Finish);
  Tap(gate->OwnNode().Child("GateButton").Get());
  Settle();
  const Ref<RcWeeklyChallengeLock> lock = UIManagerForRcOnly::Instance().GetOpenedWindow<RcWeeklyChallengeLock>();
  ASSERT_TRUE(lock);
  EXPECT_FALSE(lock->OwnNode().Child("Root/MiddleGruop/TipsText")->ActiveSelf());
}

}  // namespace
}  // namespace velmora
