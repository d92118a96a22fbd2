/*
 * Connects the 3D mode's screens, guides and components to the ports through which other code uses
 * them. The level and lobby flow reach windows, the HUD and lobby tasks through Screens and the
 * guides through Guides, while the battle pass gets sounds, item views and guide state through
 * PassItems. The adapters hold no state of their own; they look up the live window or system on
 * each call. In Screens, a missing interface, HUD or task system turns a call that needs it into a
 * no-op or a neutral answer, while Guides expects its caller to ask Running first.
 */
#include "modes/triplematch/screens/register.h"

#include "engine/scene/component_class.h"
#include "framework/events/event_dispatcher.h"
#include "liveops/battle_pass/pass_ports.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/core/windows/rc_item_view.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/screens/guide/guide_parts.h"
#include "modes/triplematch/screens/guide/guide_view.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "modes/triplematch/screens/level/buy_windows.h"
#include "modes/triplematch/screens/level/collect_item_view.h"
#include "modes/triplematch/screens/level/if_rc_main_controller.h"
#include "modes/triplematch/screens/level/level_offers_port.h"
#include "modes/triplematch/screens/level/level_windows.h"
#include "modes/triplematch/screens/level/result_windows.h"
#include "modes/triplematch/screens/level/revive_windows.h"
#include "modes/triplematch/screens/lobby/if_rc_root_ctl.h"
#include "modes/triplematch/screens/lobby/prepare_windows.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_root.h"
#include "ui/windows/ui_window.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

// A game run without its interface, as the level's own tests run it, opens no windows.
bool HasInterface() { return UIRoot::HasInstance(); }

// The openers check HasInterface, while calls on the running HUD test the reference that Opened
// returns, which is empty when no HUD is open. A new method needs the test that fits its target,
// or a level run without windows will reach for UI that is not there.
struct Screens : TMatchScreensPort {
  void OpenLobbyRoot() override {
    if (!HasInterface()) return;
    // The lobby stands on the home's page of the mode, and moves in and out of sight with it.
    Ref<Node> page;
    // With the home window closed, page stays empty and Open receives a null pointer.
    if (const Ref<UIWindow> home = UIManager::Instance().GetOpenedWindowByPath(UINameConst::UIMainHome))
      page = home->OwnNode().Find("Root/Views/TMMainGroup");
    IfRcRootCtl::Open(page.Get());
  }
  void FrameIslandAhead(Node& lobby) override {
    if (HasInterface()) IfRcRootCtl::FrameIslandAhead(lobby);
  }
  void StartLobbyTasks(std::shared_ptr<RcLevelData> lastLevel) override {
    // Hands the caller's share of the level data on to the task system. With no task system it is
    // simply dropped.
    if (RcLobTaskSystem::HasInstance()) RcLobTaskSystem::Instance().Star({std::move(lastLevel)});
  }
  void BreakLobbyTasks() override {
    if (RcLobTaskSystem::HasInstance()) RcLobTaskSystem::Instance().BreakTaskList();
  }
  void FinishCurrentLobbyTask() override {
    if (RcLobTaskSystem::HasInstance()) RcLobTaskSystem::Instance().FinishCurrentTask();
  }
  Node* LobbyLevelButtonTop() override { return IFRcRootLevelButton::GetTopView(); }
  void OpenLevelHud() override {
    if (HasInterface()) IFRcMainController::Open();
  }
  void PrepareLevelHud() override {
    if (HasInterface()) IFRcMainController::Prepare();
  }
  void OpenTimeOut(Action<bool> handleClick) override {
    if (HasInterface()) IFRcTimeOutController::Open(std::move(handleClick));
  }
  void OpenSpaceOut(Action<bool> handleClick) override {
    if (HasInterface()) IFRcSpaceOutController::Open(std::move(handleClick));
  }
  // Asks for both revive windows to be closed without checking which of them is open, so the
  // caller need not remember which one it showed.
  void CloseReviveWindows() override {
    if (!HasInterface()) return;
    UIManagerForRcOnly& windows = UIManagerForRcOnly::Instance();
    windows.CloseWindow<IFRcTimeOutController>();
    windows.CloseWindow<IFRcSpaceOutController>();
  }
  void OpenWin() override {
    if (HasInterface()) LevelWindows::OpenWin();
  }
  void OpenFail(unsigned failReason) override {
    if (HasInterface()) LevelWindows::OpenFail(failReason);
  }

  bool IsHudOpen() override { return IFRcMainController::Opened() != nullptr; }
  // Gives one pair of item id and count per HUD task, in the order of Tasks. A task for item 7
  // with Cnt 3 becomes {7, 3}; one without an item config becomes {0, 3}, so id 0 stands for no
  // config. With no HUD open the list is empty.
  std::vector<std::pair<int, int>> HudTargets() override {
    std::vector<std::pair<int, int>> targets;
    if (const Ref<IFRcMainController> hud = IFRcMainController::Opened()) {
      for (const UITMatchMainTaskItem& task : hud->Tasks)
        targets.emplace_back(task.ItemRcCfg ? task.ItemRcCfg->Id : 0, task.Cnt);
    }
    return targets;
  }
  void SetMagnetEffectState(bool on) override {
    if (const auto hud = IFRcMainController::Opened()) hud->SetMagnetEffectState(on);
  }
  void SetBroomEffectState(bool on) override {
    if (const auto hud = IFRcMainController::Opened()) hud->SetBroomEffectState(on);
  }
  void SetWindmillEffectState(bool on) override {
    if (const auto hud = IFRcMainController::Opened()) hud->SetWindmillEffectState(on);
  }
  // With no HUD open the freeze is dropped, not kept for a later one.
  void FrozenTime(int seconds) override {
    if (const auto hud = IFRcMainController::Opened()) hud->FrozenTime(static_cast<float>(seconds));
  }
  bool IsFrozen() override {
    const auto hud = IFRcMainController::Opened();
    return hud && hud->IsFrozen();
  }
  void AddTime(int seconds) override {
    if (const auto hud = IFRcMainController::Opened()) hud->AddTime(static_cast<float>(seconds));
  }
  // Goes to the level offers, not to the HUD, so it is passed on with no HUD open as well.
  void AddUseBoostCount() override { tripleMatchLevelOffers->AddUseBoostCount(); }
};

// The passes' windows show the mode's sounds and hold back while one of its guides shows.
// The level's questions to the guides, answered by the lobby's guide system while it runs.
struct Guides : TMatchGuidesPort {
  // Reaches for the system without asking whether it exists. Running is the only method here that
  // tests HasInstance, so ask it before calling the others.
  static MatchGuideSubSystemTM& Own() { return MatchGuideSubSystemTM::Instance(); }

  bool Running() override { return MatchGuideSubSystemTM::HasInstance(); }
  bool Trigger(GuideTriggerTM position, const std::string& param) override { return Own().Trigger(position, param); }
  void RegisterTarget(GuideTargetTypeTM type, Ref<Node> target, const std::string& param) override {
    Own().RegisterTarget(type, std::move(target), param);
  }
  Ref<Node> GetTarget(GuideTargetTypeTM type, const std::string& param) override {
    return Own().GetTarget(type, param);
  }
  void FinishCurrent(GuideTargetTypeTM source) override { Own().FinishCurrent(source); }
  bool IsFinished(const std::string& guideId, bool checkSave) override { return Own().IsFinished(guideId, checkSave); }
  bool IsShowingGuide() override { return Own().IsShowingGuide(); }
  // Either reason is enough: the guide waits for the pile, or it holds the press. The second is
  // asked only when the first is false.
  bool WaitsForThePile() override { return Own().WaitsForThePile() || Own().HoldsThePress(); }
  std::string GetCurGuideId() override { return Own().GetCurGuideId(); }
  void ClearCacheFinishedGuide() override { Own().ClearCacheFinishedGuide(); }
};

struct PassItems : PassTripleMatchPort {
  // Tests HasInstance first, so without a guide system the answer is false and Instance is not
  // reached.
  bool IsShowingGuide() const override {
    return MatchGuideSubSystemTM::HasInstance() && MatchGuideSubSystemTM::Instance().IsShowingGuide();
  }
  void PlaySound(std::string_view soundName) override { RcModel::Instance().PlaySound(soundName); }
  // A slot with the mode's own reward view shows and flies through it.
  void ShowItem(Node& slot, int id, int count) override {
    // The return ends the call here, so the port's default way of showing an item does not run on
    // top of the mode's own view.
    if (const auto view = slot.Get<RcItemView>()) return view->Refresh(RcItemViewPars({id, count}));
    PassTripleMatchPort::ShowItem(slot, id, count);
  }
  void FlyItem(Node& slot, int id, int count) override {
    // Fly takes no arguments, so id and count matter only for a slot without the mode's view.
    if (const auto view = slot.Get<RcItemView>()) return view->Fly();
    PassTripleMatchPort::FlyItem(slot, id, count);
  }
  void ItemChanged(int id) override { EventDispatcher::Instance().DispatchEvent(GameItemChangeEvent(id)); }
};

}  // namespace

// Must run before the level, the lobby or the passes use these ports, since the three Emplace
// calls at the end install the objects behind them.
void RegisterTripleMatchScreens() {
  RegisterComponents<IFRcMainController, IFRcMainCollectItemView, GuideView, IFRcTimeOutController,
                     IFRcSpaceOutController, IFRcWinController, IFRcFailController, IFTMatchBoostItem, IFTicket,
                     IFRcLevelInterruptController, IFRcLevelPauseController, IFRcBuyProps, IFRcOutLivesController,
                     IFRcADSController, IfRcRootCtl, IFRcRootLevelButton, IFRcRootForHomeCtl, IFRcLevelPrepareView,
                     IFRcLevelPrepareWeeklyChallenge, IFRcYellowHat, IFRcYwllowHatHelp>();
  RegisterComponent<RcGuide::TutorialMask>("RcGuide.TutorialMask");
  RegisterComponent<RcGuide::GuideArrowView>("RcGuide.GuideArrowView");
  RegisterComponent<RcGuide::GuideFingerView>("RcGuide.GuideFingerView");
  RegisterComponent<RcGuide::GuideNpcTextView>("RcGuide.GuideNpcTextView");
  // Stores a function under a name; the guide system itself is added only when that function is
  // run with a manager.
  rcLobbySystems.Fill("MatchGuideSubSystemTM",
                      [](RcSubSystemMgr& manager) { manager.AddSubSystem<MatchGuideSubSystemTM>(); });
  tripleMatchScreens.Emplace<Screens>();
  tripleMatchGuides.Emplace<Guides>();
  passTripleMatch.Emplace<PassItems>();
}

}  // namespace velmora
