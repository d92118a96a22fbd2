#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"

#include <vector>

#include "engine/data/preferences.h"
#include "engine/data/preferences_batch.h"
#include "framework/events/event_dispatcher.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/stars/star_currency.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/core/windows/rc_item_view.h"
#include "modes/triplematch/meta/tasks/task_system.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"
#include "storage/storage_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {

void RcLobTaskSystem::Release() {
  _breakTaskList = true;
  _inAnyTask = false;
}

void RcLobTaskSystem::Star(RcLobTaskPars pars) {
  _pars = std::move(pars);
  RcCoroutineManager::Instance().StartCoroutine(Run(std::static_pointer_cast<RcLobTaskSystem>(shared_from_this())),
                                                std::string(kRoutineGroup));
}

Routine RcLobTaskSystem::Run(std::shared_ptr<RcLobTaskSystem> self) {
  co_await CheckList(self);
  co_await Frames(5);
  UnlockHomeTabs();
  // The lobby's own popup tasks take their turn once the checks after a level are through.
  if (!self->_breakTaskList && self->Enable) TaskSystem::Model::Instance().StartTask();
}

Routine RcLobTaskSystem::CheckList(std::shared_ptr<RcLobTaskSystem> self) {
  using Check = TaskResult (RcLobTaskSystem::*)();
  std::vector<Callback<TaskResult()>> checks;
  const auto own = [&](Check check) { checks.push_back([self, check] { return ((*self).*check)(); }); };
  own(&RcLobTaskSystem::AddTouchBlock);
  own(&RcLobTaskSystem::CheckTMatchResultStar);
  own(&RcLobTaskSystem::CheckTMatchResultWeeklyChallenge);
  own(&RcLobTaskSystem::CheckTMatchResultLast);
  own(&RcLobTaskSystem::CheckShowGoldenHatter);
  own(&RcLobTaskSystem::RemoveTouchBlock);
  for (const auto& popup : rcLobbyPopupChecks.Filled()) checks.push_back(popup);
  own(&RcLobTaskSystem::CheckBattlePassGuide);
  own(&RcLobTaskSystem::CheckAfterAddResourcesGuide);

  self->_breakTaskList = false;
  self->_inAnyTask = false;
  self->_isAutoUnlockLimit = false;
  self->_running = true;
  co_await NextFrame();
  for (const auto& check : checks) {
    bool waited = false;
    while (self->_inAnyTask) {
      if (self->_breakTaskList || !self->Enable) {
        self->_running = false;
        co_return;
      }
      co_await NextFrame();
      waited = true;
    }
    // Leaving the lobby closes its windows, and so releases the hold, before the chain is told to stop: a chain that
    // was held when the lobby went offers nothing more.
    if (waited && self->_breakTaskList) {
      self->_running = false;
      co_return;
    }
    self->_finishedInCheck = false;
    const TaskResult answer = check();
    self->_inAnyTask = answer.result && !self->_finishedInCheck;
    if (answer.result && !self->_isAutoUnlockLimit) {
      self->_isAutoUnlockLimit = true;
      CallLater(0.5f, &RcLobTaskSystem::UnlockHomeTabs);
    }
  }
  self->_running = false;
}

void RcLobTaskSystem::UnlockHomeTabs() {
  if (const Ref<UIHomeMainController> home = UIHomeMainController::mainController) home->AllowTabChange();
}

TaskResult RcLobTaskSystem::AddTouchBlock() {
  RcLayerBlock::Open();
  return TaskResult::False;
}

TaskResult RcLobTaskSystem::ResultStep(std::string_view key, int executeType) {
  if (!_pars.RcLevelData || Preferences::GetInt(key, 1) == 1) return TaskResult::False;
  {
    // The step is kept as done only in the save that keeps what it pays.
    const Preferences::Batch together;
    Preferences::SetInt(key, 1);
    EventDispatcher::Instance().DispatchEventImmediately(
        TMatchResultExecuteEvent(_pars.RcLevelData, static_cast<TMatchResultExecuteType>(executeType)));
    StorageManager::Instance().SaveToLocal();
  }
  // On the disk before the frame that shows what it paid: a weekly step paid and lost to a game ended then would not be
  // counted again by a start offline, which counts no items.
  Preferences::SaveNow();
  return TaskResult::NoWindow;
}

TaskResult RcLobTaskSystem::CheckTMatchResultStar() {
  return ResultStep(kResultExecuteStar, static_cast<int>(TMatchResultExecuteType::Star));
}

TaskResult RcLobTaskSystem::CheckTMatchResultWeeklyChallenge() {
  return ResultStep(kResultExecuteWeeklyChallenge, static_cast<int>(TMatchResultExecuteType::WeeklyChallenge));
}

TaskResult RcLobTaskSystem::CheckTMatchResultLast() {
  const TaskResult answer = ResultStep(kResultExecuteLast, static_cast<int>(TMatchResultExecuteType::Last));
  if (answer.result) {
    std::weak_ptr<RcLobTaskSystem> self = std::static_pointer_cast<RcLobTaskSystem>(shared_from_this());
    CallLater(1.f, [self] {
      if (const auto system = self.lock(); system && system->Enable) system->FinishCurrentTask();
    });
  }
  return answer;
}

TaskResult RcLobTaskSystem::CheckShowGoldenHatter() {
  const Ref<IfRcRootCtl> lobby = IfRcRootCtl::Opened();
  if (!lobby || !lobby->LevelButtonView()) return TaskResult::False;
  return lobby->LevelButtonView()->TryShowGoldenHatter() ? TaskResult::NoWindow : TaskResult::False;
}

TaskResult RcLobTaskSystem::RemoveTouchBlock() {
  UIManagerForRcOnly::Instance().CloseWindow<RcLayerBlock>();
  return TaskResult::False;
}

TaskResult RcLobTaskSystem::CheckBattlePassGuide() {
  EventDispatcher::Instance().DispatchEventImmediately(kGoldenPassGuideTrigger);
  return TaskResult::False;
}

TaskResult RcLobTaskSystem::CheckAfterAddResourcesGuide() {
  if (!MatchGuideSubSystemTM::HasInstance()) return TaskResult::False;
  const bool started = MatchGuideSubSystemTM::Instance().Trigger(GuideTriggerTM::AfterAddResources,
                                                                 std::to_string(RcModel::Instance().GetMainLevel()));
  return started ? TaskResult::Window : TaskResult::False;
}

}  // namespace velmora

namespace velmora {

void RcLobTaskRelease::OnDestroy() {
  if (!RcLobTaskSystem::HasInstance() || !RcLobTaskSystem::Instance().Enable) return;
  // A popup that pays as it goes, as a claimed mail does, has opened the window of its rewards first: the next popup
  // waits for that one, rather than coming over it and leaving the rewards to be found after the others.
  if (UIManager::HasInstance()) {
    const Ref<UIWindow> rewards = UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIReward);
    if (rewards && &rewards->OwnNode() != &OwnNode()) {
      rewards->OwnNode().GetOrAdd<RcLobTaskRelease>();
      return;
    }
  }
  RcLobTaskSystem::Instance().FinishCurrentTask();
}

}  // namespace velmora
