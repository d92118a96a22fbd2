/*
 * Connects the 3D mode's lobby and meta game to the app by filling named slots in shared hubs, so
 * that the hubs' owners can run this code without naming its classes. Startup steps, level and
 * lobby subsystems and popup checks are stored as callbacks; the two ports are put in place at
 * once. A popup check tries to open its window and answers with a TaskResult, which tells the
 * lobby chain whether there is a window to wait for. For most of these windows the wait ends
 * through an RcLobTaskRelease component put on the window's own node.
 */
#include "modes/triplematch/meta/register.h"

#include "account/email/email_model.h"
#include "account/mail/mail_window.h"
#include "app/hubs.h"
#include "engine/scene/component_class.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/meta/bar/if_item_on_bar.h"
#include "modes/triplematch/meta/chests/chests.h"
#include "modes/triplematch/meta/chests/yellow_hat.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_model.h"
#include "modes/triplematch/meta/ctlcenter/entrance_area.h"
#include "modes/triplematch/meta/itemstore/item_store_model.h"
#include "modes/triplematch/meta/itemstore/ui_store.h"
#include "modes/triplematch/meta/revive/revive_gift_pack.h"
#include "modes/triplematch/meta/rewards/rc_get_reward.h"
#include "modes/triplematch/meta/store/rc_store_model.h"
#include "modes/triplematch/meta/store/rc_store_windows.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/meta/tasks/task_system.h"
#include "modes/triplematch/meta/weekly/weekly_challenge.h"
#include "modes/triplematch/meta/weekly/weekly_gate.h"
#include "modes/triplematch/meta/weekly/weekly_windows.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "modes/triplematch/screens/level/buy_windows.h"
#include "modes/triplematch/screens/level/level_offers_port.h"
#include "modes/triplematch/screens/level/level_windows.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/triplematch/ui_window_for_rc_only.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_window.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

// Hands the port's call to the task model, so that a caller needs to know only the port.
struct LobbyTasks : LobbyTasksPort {
  void ChangeChokeTaskEvent(bool choke) override { TaskSystem::Model::Instance().ChangeChokeTaskEvent(choke); }
};

// The chain goes on once the window that a check opened is gone.
TaskResult ReleasedWith(Node* window) {
  // With no window there is no node to carry the release, so the answer must not be Window:
  // nothing would let the chain go on later.
  if (!window) return TaskResult::False;
  // GetOrAdd keeps a node that already carries the component from getting a second one.
  window->GetOrAdd<RcLobTaskRelease>();
  return TaskResult::Window;
}

// Turns a yes or no from an opening call into a result for the chain. A window reported as opened
// but not found under its path gives NoWindow, which stays distinct from False, where nothing was
// opened.
TaskResult HomeWindowCheck(bool opened, std::string_view path) {
  if (!opened) return TaskResult::False;
  const Ref<UIWindow> window = UIManager::Instance().GetOpenedWindowByPath(path);
  return window ? ReleasedWith(&window->OwnNode()) : TaskResult::NoWindow;
}

// The strings are the slots' names in the popup hub, so a changed name here no longer meets its
// slot. The checks run later, when the hub calls them.
void FillLobbyChecks() {
  // CanShowUI's answer is taken as "opened". Being an argument, it is evaluated before
  // HomeWindowCheck looks for the window, an order the look-up depends on.
  rcLobbyPopupChecks.Fill("CheckPopMail",
                          [] { return HomeWindowCheck(UIPopupMailController::CanShowUI(), UINameConst::UIPopupMail); });
  rcLobbyPopupChecks.Fill("CheckTMEmailBind", [] {
    using EmailAccount::Model;
    // Asked before the popup call, so that a refusal leaves no window behind.
    if (!Model::Instance().CanShow(EmailAccount::EmGameTab::TM)) return TaskResult::False;
    const bool opened = Model::Instance().PopUpUIForQuorra(EmailAccount::EmGameTab::TM);
    if (!opened) return TaskResult::False;
    // The popup call does not tell which of its two windows it opened. The rewards window is
    // looked for first, and the main one is the fallback.
    if (const Ref<UIWindow> rewards =
            UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIEmailAccountGetRewards))
      return ReleasedWith(&rewards->OwnNode());
    return HomeWindowCheck(true, UINameConst::UIEmailAccountMain);
  });
  rcLobbyPopupChecks.Fill("CheckTMRemoveAds", [] {
    // As with the mail check, the call comes before the look-up, but the window is sought by type
    // in the mode's own manager rather than by path in the general one.
    if (!IFRcADSController::CanShowUI()) return TaskResult::False;
    const Ref<IFRcADSController> window = UIManagerForRcOnly::Instance().GetOpenedWindow<IFRcADSController>();
    return window ? ReleasedWith(&window->OwnNode()) : TaskResult::NoWindow;
  });
  // The weekly window lets the chain go on itself when it is destroyed.
  rcLobbyPopupChecks.Fill("CheckWeeklyChallenge", [] {
    // Without a running controller there is no weekly view to offer, and the check ends before it
    // asks for the instance.
    if (!WeeklyChallengeController::HasInstance()) return TaskResult::False;
    return WeeklyChallengeController::Instance().TryOpenView() ? TaskResult::Window : TaskResult::False;
  });
}

}  // namespace

// Registration itself touches no model: each Instance() call sits in a lambda and waits until its
// step is run.
void RegisterTripleMatchMeta() {
  RegisterComponents<RcLobTaskRelease, IfEntranceArea, RcGetReward, RcGetStarsReward, RcGetGradeReward, IFItemOnBar,
                     RcWeeklyChallengeGate, RcWeeklyChallengeGetReward, RcWeeklyChallengePrgs, RcWeeklyChallengeItem,
                     RcWeeklyChallenge, RcWeeklyChallengeHelp, RcWeeklyChallengeLock, UIReviveGiftPack>();
  RegisterComponents<Store::UIStore, Store::UIStoreItemSmall, Store::UIStoreItemBig, Store::UIStoreItemRemoveAds,
                     Store::UIStoreAddEffectItem>();
  initManagerSteps.Fill("ItemStoreSales", [] { Store::Model::Instance().FetchSales(); });
  // The calls share one step so that their order is fixed: the task model is initialised before
  // one of its tasks is changed.
  loadConfigSteps.Fill("TaskSystem", [] {
    TaskSystem::Model& tasks = TaskSystem::Model::Instance();
    tasks.Init();
    // The mode's first guide, once a filler gives it a condition.
    TaskSystem::TaskEntity matchPop;
    // The name says which task is meant. Only the name and the call are set here; the entity's
    // other fields keep their defaults.
    matchPop.EntityName = RcModel::kTaskTriggerName;
    matchPop.ExecuteCall = [] {
      // The call is stored now and run later, when the guide system may not exist; it then does
      // nothing.
      if (MatchGuideSubSystemTM::HasInstance())
        MatchGuideSubSystemTM::Instance().Trigger(GuideTriggerTM::MatchGameStart, "1");
    };
    tasks.ChangeTaskNodeEvent(matchPop);
    RcLevelGiftBoxMod::Instance().InitModel();
  });
  loadConfigSteps.Fill("CtlCenterModel", [] { CtlCenterModel::Instance().Init(); });
  // The subsystem is added to whichever manager the hub passes in, so nothing is built at
  // registration.
  rcLevelGameplaySystems.Fill("RcYellowHatStm",
                              [](RcSubSystemMgr& manager) { manager.AddSubSystem<RcYellowHatStm>(); });
  rcLobbySystems.Fill("RcLobTaskSystem", [](RcSubSystemMgr& manager) { manager.AddSubSystem<RcLobTaskSystem>(); });
  rcLobbySystems.Fill("WeeklyChallengeController",
                      [](RcSubSystemMgr& manager) { manager.AddSubSystem<WeeklyChallengeController>(); });
  lobbyTasks.Emplace<LobbyTasks>();
  tripleMatchLevelOffers.Emplace<HatterLevelOffers>();
  FillLobbyChecks();
}

}  // namespace velmora
