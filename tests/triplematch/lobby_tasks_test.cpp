#include <gtest/gtest.h>

#include "engine/canvas/arrange/content_size_fitter.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/data/preferences.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/model/rc_level_data.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/stars/star_currency.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_model.h"
#include "modes/triplematch/meta/ctlcenter/entrance_area.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/meta/tasks/task_system.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"
#include "storage/storage_sub_system.h"
#include "support/interface_test.h"
#include "support/kept_slots.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

class TMatchLobbyTasks : public InterfaceTest {
 protected:
  TMatchLobbyTasks() {
    LaunchSubSystem<StorageSubSystem>();
    _routines = std::make_shared<RcCoroutineManager>();
    _routines->ToGlobal();
    _routines->Init();
    _chain = std::make_shared<RcLobTaskSystem>();
    _chain->ToGlobal();
    _onExecute = [this](const BaseEvent& event) {
      _steps.push_back(static_cast<int>(event.As<TMatchResultExecuteEvent>().ExecuteType));
    };
    EventDispatcher::Instance().AddEventListener(TMatchResultExecuteEvent::kType, _onExecute);
    // The popups of other features stand here for what they open.
    rcLobbyPopupChecks.Fill("CheckPopMail", [this] {
      _asked += 'm';
      if (!_mailDue) return TaskResult::False;
      _mail = Node::Create("Mail");
      _mail->Add<RcLobTaskRelease>();
      return TaskResult::Window;
    });
    rcLobbyPopupChecks.Fill("CheckWeeklyChallenge", [this] {
      _asked += 'w';
      return TaskResult::False;
    });
    for (const char* other : {"CheckBattlePass", "Check_Recharge_GiftPack", "Check_TM_ThreePack", "CheckTMWinStreak",
                              "CheckTMEmailBind", "CheckTMRemoveAds"}) {
      rcLobbyPopupChecks.Fill(other, [] { return TaskResult::False; });
    }
  }
  ~TMatchLobbyTasks() override {
    EventDispatcher::Instance().RemoveEventListener(TMatchResultExecuteEvent::kType, _onExecute);
    _routines->Release();
  }

  static std::shared_ptr<RcLevelData> Won() {
    auto data = std::make_shared<RcLevelData>();
    data->win = true;
    data->level = 3;
    return data;
  }
  static void ResultDue() {
    for (const auto key : {RcLobTaskSystem::kResultExecuteStar, RcLobTaskSystem::kResultExecuteWeeklyChallenge,
                           RcLobTaskSystem::kResultExecuteLast}) {
      Preferences::SetInt(key, 0);
    }
  }

  KeptSlots<Callback<TaskResult()>> _keptChecks{rcLobbyPopupChecks};
  std::shared_ptr<RcCoroutineManager> _routines;
  std::shared_ptr<RcLobTaskSystem> _chain;
  EventDispatcher::Listener _onExecute;
  std::vector<int> _steps;
  std::string _asked;
  bool _mailDue = false;
  Ref<Node> _mail;
};

TEST_F(TMatchLobbyTasks, AWinsResultStepsRunOnceEachHeldUntilReleasedThenThePopupsOneAtATime) {
  ResultDue();
  _mailDue = true;
  _chain->Star({Won()});
  Step(2);
  // The star step waits for its fly.
  EXPECT_EQ(_steps, std::vector<int>{0});
  Step(10);
  EXPECT_EQ(_steps, std::vector<int>{0});
  _chain->FinishCurrentTask();
  Step(2);
  EXPECT_EQ(_steps, (std::vector<int>{0, 1}));
  _chain->FinishCurrentTask();
  Step(2);
  EXPECT_EQ(_steps, (std::vector<int>{0, 1, 2}));
  // The last step lets the chain go on by itself a second later.
  EXPECT_TRUE(_asked.empty());
  StepSeconds(1.1);
  EXPECT_EQ(_asked, "m");
  // The mail holds the chain until it is gone; the weekly popup is not asked meanwhile.
  Step(20);
  EXPECT_EQ(_asked, "m");
  _mail->Destroy();
  StepUntil([&] { return !_chain->IsRunning(); });
  EXPECT_EQ(_asked, "mw");

  // Coming back with the same result runs no step again.
  _mailDue = false;
  _chain->Star({Won()});
  StepUntil([&] { return !_chain->IsRunning(); });
  EXPECT_EQ(_steps.size(), 3u);
  EXPECT_EQ(_asked, "mwmw");
}

TEST_F(TMatchLobbyTasks, WithoutAFreshResultTheStepsAreSkippedAndLeavingEndsAHeldChain) {
  // Leaving stops the chain whether the holding window is gone before the chain next looks (the lobby's windows are
  // cleared before it is told) or goes later.
  for (const bool windowFirst : {false, true}) {
    SCOPED_TRACE(windowFirst ? "window closed first" : "told first");
    _asked.clear();
    ResultDue();
    _mailDue = true;
    _chain->Star({});
    StepUntil([&] { return _asked == "m"; });
    EXPECT_TRUE(_steps.empty());
    EXPECT_EQ(Preferences::GetInt(RcLobTaskSystem::kResultExecuteStar, 1), 0);
    if (windowFirst) _mail->DestroyNow();
    _chain->BreakTaskList();
    Step(3);
    EXPECT_FALSE(_chain->IsRunning());
    if (!windowFirst) _mail->Destroy();
    Step(5);
    EXPECT_EQ(_asked, "m");
  }
}

// The lobby's own popup tasks have their pass once the checks after a level are through, and none when the lobby was
// left while a check held the chain.
TEST_F(TMatchLobbyTasks, TheLobbysPopupTasksHaveTheirPassOnceTheChainIsThrough) {
  TaskSystem::Model& tasks = TaskSystem::Model::Instance();
  tasks.Init();
  int asked = 0;
  TaskSystem::TaskEntity rate;
  rate.EntityName = TaskSystem::Model::RateUsModel;
  rate.IgnoreTriggerGoal = true;
  rate.TaskCondition = [&] {
    ++asked;
    return false;
  };
  tasks.ChangeTaskNodeEvent(rate);

  _mailDue = true;
  _chain->Star({});
  StepUntil([&] { return _asked == "m"; });
  _chain->BreakTaskList();
  _mail->Destroy();
  StepSeconds(1);
  EXPECT_EQ(asked, 0);

  _mailDue = false;
  _chain->Star({});
  EXPECT_TRUE(StepUntil([&] { return asked > 0; }, 3));
  StepSeconds(1);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(tasks.IsInCheckTask);
  tasks.Release();
}

// What the shipped control-centre tables say, with a player at a level.
class TMatchControlCentre : public InterfaceTest {
 protected:
  TMatchControlCentre() {
    LaunchSubSystem<StorageSubSystem>();
    CtlCenterModel::Instance().Init();
  }
  ~TMatchControlCentre() override { CtlCenterModel::Instance().Release(); }

  static void AtLevel(int level) { RcModel::StorageTMatch().SetMainLevel(level); }

  // A column like the lobby's: a scroll view over "Viewport/Content".
  static Ref<IfEntranceArea> Column(const std::string& area) {
    const Ref<Node> node = Node::Create(area, UIRoot::Instance().mRootCanvas->GetNode().Get());
    node->GetRect()->SetSizeDelta({160, 600});
    const Ref<Node> viewport = Node::Create("Viewport", node.Get());
    viewport->GetRect()->SetSizeDelta({160, 600});
    Node::Create("Content", viewport.Get());
    const Ref<Node> arrows = Node::Create("ButtonGroup", node.Get());
    Node::Create("Up", arrows.Get());
    Node::Create("Down", arrows.Get());
    node->Add<ScrollView>();
    return CtlCenterModel::CreateUIEntranceArea<IfEntranceArea>(node.Get(), area);
  }
  static EntranceEntityPtr Entrance(std::string_view name, int order, bool* shows) {
    auto entity = std::make_shared<EntranceEntity>();
    entity->t = name;
    entity->internalOrder = order;
    entity->CanCreate = [shows] { return *shows; };
    entity->Create = [name = std::string(name)](Node& parent) { return Node::Create(name, &parent)->GetRect(); };
    return entity;
  }
  static std::vector<std::string> Shown(const Ref<IfEntranceArea>& area) {
    std::vector<std::string> names;
    for (const Ref<Node>& child : area->Content->GetNode()->Children()) {
      if (!child->IsDestroyed()) names.push_back(child->Name());
    }
    return names;
  }
};

TEST_F(TMatchControlCentre, OpenTypesPassByLevelPaymentAndParameters) {
  struct Case {
    std::vector<int> types, params;
    int level;
    bool paid;
    bool passes;
    std::string reasons;
  };
  const std::string low = OpenTypeReason::kLevelTooLow, high = OpenTypeReason::kLevelTooHigh;
  const Case cases[] = {
      {{}, {}, 1, false, true, ""},
      {{2, 6}, {10, 20}, 9, false, false, low},
      {{2, 6}, {10, 20}, 10, false, true, ""},
      {{2, 6}, {10, 20}, 19, false, true, ""},
      {{2, 6}, {10, 20}, 20, false, false, high},
      {{3}, {1}, 5, false, false, OpenTypeReason::kPaying},
      {{3}, {1}, 5, true, true, ""},
      {{3}, {2}, 5, true, false, OpenTypeReason::kPaying},
      {{3}, {5}, 5, false, true, ""},
      // A type that reads its parameter fails without one; type 1 needs none.
      {{1, 2}, {}, 5, false, false, low},
      {{1}, {}, 1, false, true, ""},
      {{99}, {0}, 1, false, true, ""},
  };
  for (const Case& c : cases) {
    AtLevel(c.level);
    StorageManager::GetStorage<StorageCommon>()->SetRevenueUSDCents(c.paid ? 499 : 0);
    std::string reasons = "stale";
    EXPECT_EQ(GameUtils::TryCheckOpenType(c.types, c.params, reasons), c.passes) << c.level;
    EXPECT_EQ(reasons, c.reasons) << c.level;
  }
  AtLevel(7);
  EXPECT_TRUE(CtlCenterModel::Instance().IsUnlock("TMBattlePass"));
  EXPECT_FALSE(CtlCenterModel::Instance().IsUnlock("TMWinStreak"));
  EXPECT_FALSE(CtlCenterModel::Instance().IsUnlock("NoSuchControl"));
  EXPECT_TRUE(CtlCenterModel::Instance().MainUIIsShow("TMStore"));
  EXPECT_FALSE(CtlCenterModel::Instance().MainUIIsShow("NoSuchElement"));
}

TEST_F(TMatchControlCentre, EntrancesArePlacedByOrderHiddenWhileTheyMayNotShowAndLeaveEveryArea) {
  CtlCenterModel& centre = CtlCenterModel::Instance();
  bool passShows = true, streakShows = true, starterShows = true;
  const auto pass = Entrance("TMBattlePass", 1, &passShows);
  const auto streak = Entrance("TMWinStreak", 5, &streakShows);
  const auto starter = Entrance("StarterPack", 0, &starterShows);
  // Registered before the lobby: no view yet, so no button.
  centre.RegisterEntrance(pass);
  EXPECT_FALSE(pass->trans);
  const auto left = Column("TMLeft");
  const auto right = Column("TMRight");
  centre.RegisterEntrance(streak);
  centre.RegisterEntrance(starter);
  Step(2);
  // One button an entrance: one placed in both areas stands in the one laid out last.
  EXPECT_EQ(Shown(left), (std::vector<std::string>{"TMWinStreak", "TMBattlePass"}));
  EXPECT_EQ(Shown(right), std::vector<std::string>{"StarterPack"});
  EXPECT_EQ(centre.GetEntrances("TMLeft").size(), 3u);

  streakShows = false;
  centre.UpdateEntrances({"TMWinStreak", "TMBattlePass"});
  Step(2);
  EXPECT_EQ(Shown(left), (std::vector<std::string>{"TMBattlePass", "StarterPack"}));
  EXPECT_FALSE(centre.GetEntrance("TMWinStreak"));
  streakShows = true;
  centre.UpdateEntrance("TMLeft");
  Step(2);
  EXPECT_EQ(Shown(left), (std::vector<std::string>{"TMWinStreak", "TMBattlePass", "StarterPack"}));
  EXPECT_EQ(centre.GetEntrances("TMLeft").front(), streak);

  // An entrance of two areas leaves both, though it keeps only its last uid.
  centre.LogoutEntrance(starter);
  starter->Hide();
  centre.UpdateEntrances();
  Step(2);
  EXPECT_EQ(centre.GetEntrances("TMLeft"), (std::vector<EntranceEntityPtr>{streak, pass}));
  EXPECT_TRUE(centre.GetEntrances("TMRight").empty());
  EXPECT_TRUE(Shown(right).empty());
}

// A column shows its arrows towards each end it can still scroll to once it holds more entrances than a screen of its
// shape counts on, more than four on a phone and more than five on a tablet, or once it hides some, however few.
TEST_F(TMatchControlCentre, AColumnShowsItsArrowsOnceItHoldsMoreEntrancesThanItsScreensShareOrHidesSome) {
  CtlCenterModel& centre = CtlCenterModel::Instance();
  const auto left = Column("TMLeft");
  // Laid out as the lobby's columns are: the view fills the column, and entrances of 150 hang from its top.
  const Ref<RectTransform> viewport = left->Find("Viewport")->GetRect();
  viewport->SetAnchors(Vec2(0), Vec2(1));
  viewport->SetSizeDelta(Vec2(0));
  left->Content->SetAnchors({0, 1}, {1, 1});
  left->Content->SetPivot({0.5f, 1});
  left->Content->OwnNode().Add<ColumnLayout>()->spacing = 12;
  left->Content->OwnNode().Add<ContentSizeFitter>()->vertical = SizeFit::Preferred;
  const Ref<Node> up = left->Find("ButtonGroup/Up"), down = left->Find("ButtonGroup/Down");
  EXPECT_FALSE(up->ActiveSelf());
  EXPECT_FALSE(down->ActiveSelf());
  constexpr int kMost = 6;
  bool shows[kMost] = {true, true, true, true, true, true};
  const char* names[] = {"TMBattlePass", "TMWinStreak", "TMRechargeGiftPack",
                         "TMThreePack",  "StarterPack", "TMThreePack"};
  std::vector<EntranceEntityPtr> entrances;
  for (int i = 0; i < kMost; ++i) {
    entrances.push_back(Entrance(names[i], 0, &shows[i]));
    centre.RegisterEntrance(entrances.back());
  }
  const auto show = [&](int count) {
    for (int i = 0; i < kMost; ++i) shows[i] = i < count;
    centre.UpdateEntrance("TMLeft");
    Step(2);
    for (const Ref<Node>& entrance : left->Content->GetNode()->Children())
      entrance->GetRect()->SetSizeDelta({130, 150});
    Step(2);
  };
  const Ref<ScrollView> scroll = left->Get<ScrollView>();
  struct Case {
    const char* what;
    Vec2 screen;
    float column;
    int entrances;
    float position;
    bool up, down;
  };
  // A column of 400 holds two entrances of 150 whole, one of 1000 all six.
  constexpr Vec2 kPhone{768, 1366}, kTablet{1024, 1366};
  constexpr float kShort = 400, kTall = 1000;
  const Case cases[] = {
      {"a phone's five, at the top", kPhone, kShort, 5, 1, false, true},
      {"a phone's five, half way", kPhone, kShort, 5, 0.5f, true, true},
      {"a phone's five, at the bottom", kPhone, kShort, 5, 0, true, false},
      {"a phone's four, all in view", kPhone, kTall, 4, 1, false, false},
      {"a phone's four, two hidden, at the top", kPhone, kShort, 4, 1, false, true},
      {"a tablet's five, all in view", kTablet, kTall, 5, 1, false, false},
      {"a tablet's five, three hidden, at the top", kTablet, kShort, 5, 1, false, true},
      {"a tablet's five, three hidden, half way", kTablet, kShort, 5, 0.5f, true, true},
      {"a tablet's six, at the top", kTablet, kShort, 6, 1, false, true},
      {"a tablet's six, half way", kTablet, kShort, 6, 0.5f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Screen::SetSize(int(c.screen.x), int(c.screen.y));
    left->GetRect()->SetSizeDelta({160, c.column});
    show(c.entrances);
    ASSERT_EQ(Shown(left).size(), static_cast<size_t>(c.entrances));
    scroll->SetVerticalNormalizedPosition(c.position);
    Step(2);
    EXPECT_EQ(up->ActiveSelf(), c.up);
    EXPECT_EQ(down->ActiveSelf(), c.down);
  }
}

class TMatchTaskQueue : public InterfaceTest {
 protected:
  TMatchTaskQueue() {
    LaunchSubSystem<StorageSubSystem>();
    Tasks().Init();
  }
  ~TMatchTaskQueue() override { Tasks().Release(); }
  static TaskSystem::Model& Tasks() { return TaskSystem::Model::Instance(); }

  void Attach(const std::string& name, bool wants, bool opensWindow = false) {
    TaskSystem::TaskEntity node;
    node.EntityName = name;
    node.IgnoreTriggerGoal = true;
    if (opensWindow) node.ExecuteCall = [this, name] { _ran += name + "+"; };
    node.TaskCondition = [this, name, wants] {
      _asked += name + ",";
      return wants;
    };
    Tasks().ChangeTaskNodeEvent(node);
  }

  std::string _asked, _ran;
};

TEST_F(TMatchTaskQueue, APassRunsByPriorityCapsItsGroupsAndWaitsForTheRunningTask) {
  // The caps come from the base table even though the control centre starts later.
  EXPECT_EQ(Tasks().MaxGroupTiggerCount, (std::map<int, int>{{1, 1}, {2, 1}}));
  Attach("MatchPop", false);
  Attach("RateUSModel", true, /*opensWindow=*/true);
  Attach("LikeUSModel", true);
  Attach("TMatchRechargeGiftPack", true);
  Tasks().StartTask();
  Step(2);
  // The rate popup runs and holds the queue until its step completes.
  EXPECT_EQ(_ran, "RateUSModel+");
  EXPECT_EQ(_asked, "MatchPop,RateUSModel,");
  Tasks().ChangeChokeTaskEvent(true);
  EventDispatcher::Instance().DispatchEventImmediately(TaskSystem::Model::kTaskStepComplete, {"LikeUSModel"});
  EventDispatcher::Instance().DispatchEventImmediately(TaskSystem::Model::kTaskStepComplete, {"RateUSModel"});
  Step(3);
  // Completed, but a window still holds the queue.
  EXPECT_EQ(_asked, "MatchPop,RateUSModel,");
  Tasks().ChangeChokeTaskEvent(false);
  StepUntil([&] { return !Tasks().IsInCheckTask; });
  // Group 1 had its one task: the like popup is not asked; group 2's recharge pack runs.
  EXPECT_EQ(_asked, "MatchPop,RateUSModel,TMatchRechargeGiftPack,");
  EXPECT_EQ(Tasks().GetTaskComponent("RateUSModel")->Entity->TriggerGoal, 0);

  EXPECT_FALSE(Tasks().InsertTaskAtLast("RateUSModel", false));
  EXPECT_TRUE(Tasks().InsertTaskAtLast("RateUSModel", true));
  EXPECT_FALSE(Tasks().InsertTaskAtLast("NoSuchTask", true));
}

}  // namespace
}  // namespace velmora
