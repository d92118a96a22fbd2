#pragma once

#include <memory>
#include <string_view>

#include "engine/core/callback.h"
#include "engine/core/wiring.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "framework/core/sub_system.h"
#include "framework/core/sub_system_tm.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/meta/tasks/task_result.h"

namespace velmora {

struct RcLevelData;

// The lobby's popups that other features own, asked in this order after the result steps. Each opens its window
// when due and answers Window; the window lets the chain go on when it is destroyed.
inline Slots<Callback<TaskResult()>> rcLobbyPopupChecks{
    "RcLobbyPopupChecks",
    {"CheckPopMail", "CheckWeeklyChallenge", "CheckBattlePass", "Check_Recharge_GiftPack", "Check_TM_ThreePack",
     "CheckTMWinStreak", "CheckTMEmailBind", "CheckTMRemoveAds"}};

struct RcLobTaskPars {
  // The level just won, or null when the lobby was entered without a fresh result.
  std::shared_ptr<RcLevelData> RcLevelData;
};

// What runs each time the mode's lobby has finished entering: the last level's result steps, the golden hatter's
// badge, then the popups one at a time. A check that starts something holds the chain until FinishCurrentTask.
class RcLobTaskSystem : public GlobalSystemTM<RcLobTaskSystem>, public IInitable {
 public:
  using TaskResult = velmora::TaskResult;

  static constexpr std::string_view kResultExecuteStar = RcNormalLevelCtl::kResultSteps[0];
  static constexpr std::string_view kResultExecuteWeeklyChallenge = RcNormalLevelCtl::kResultSteps[1];
  static constexpr std::string_view kResultExecuteLast = RcNormalLevelCtl::kResultSteps[2];
  static constexpr std::string_view kGoldenPassGuideTrigger = "GoldenPassGuideTrigger";
  static constexpr std::string_view kRoutineGroup = "RcLobTask";

  void Init() override {}
  void Release() override;

  // Starts the chain and returns at once.
  void Star(RcLobTaskPars pars);
  void FinishCurrentTask() {
    _inAnyTask = false;
    _finishedInCheck = true;
  }
  // Ends a chain that is waiting; called when the lobby is left.
  void BreakTaskList() { _breakTaskList = true; }

  bool InAnyTask() const { return _inAnyTask; }
  bool IsRunning() const { return _running; }

  // The checks, in the chain's order.
  TaskResult AddTouchBlock();
  TaskResult CheckTMatchResultStar();
  TaskResult CheckTMatchResultWeeklyChallenge();
  TaskResult CheckTMatchResultLast();
  TaskResult CheckShowGoldenHatter();
  TaskResult RemoveTouchBlock();
  TaskResult CheckBattlePassGuide();
  TaskResult CheckAfterAddResourcesGuide();

 private:
  static Routine Run(std::shared_ptr<RcLobTaskSystem> self);
  static Routine CheckList(std::shared_ptr<RcLobTaskSystem> self);
  TaskResult ResultStep(std::string_view key, int executeType);
  static void UnlockHomeTabs();

  RcLobTaskPars _pars;
  bool _breakTaskList = false;
  bool _inAnyTask = false;
  // A check whose work ended before it returned, such as a result step with nothing to show.
  bool _finishedInCheck = false;
  bool _isAutoUnlockLimit = false;
  bool _running = false;
};

}  // namespace velmora

namespace velmora {

// Put on a popup's node by the check that opened it: the chain goes on once the popup is destroyed, and the window of
// the rewards that it opened on its way out, if any.
class RcLobTaskRelease : public Component {
 protected:
  void OnDestroy() override;
};

}  // namespace velmora
