/*
 * Wires the 3D mode's activities into the tables through which the rest of the game reaches them:
 * config checks, activity models by type, lobby popup checks and window components by name. Three
 * small port structs carry outside calls to the activity registry, the lobby's task queue and the
 * golden pass. Models are handed over inside lambdas, so a singleton is reached when its entry is
 * called and not while registering. A popup check first asks its model to open a window, then
 * reports Window to hold the lobby's chain, or False when nothing opened.
 */
#include "modes/triplematch/activities/register.h"

#include <memory>

#include "app/hubs.h"
#include "configs/core/table.h"
#include "configs/table_checks.h"
#include "economy/profile/player_info.h"
#include "engine/scene/component_class.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/config_hub/config_module.h"
#include "liveops/threegiftpack/register.h"
#include "modes/triplematch/activities/battle_pass/bp_config.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/battle_pass/bp_reward_cell.h"
#include "modes/triplematch/activities/battle_pass/bp_windows.h"
#include "modes/triplematch/activities/framework/activity_registry.h"
#include "modes/triplematch/activities/framework/custom_proxy.h"
#include "modes/triplematch/activities/framework/lobby_tasks_port.h"
#include "modes/triplematch/activities/level_offers.h"
#include "modes/triplematch/activities/recharge/rc_recharge_model.h"
#include "modes/triplematch/activities/recharge/rc_recharge_windows.h"
#include "modes/triplematch/activities/threegift/tm_three_gift.h"
#include "modes/triplematch/activities/threegift/tm_three_gift_windows.h"
#include "modes/triplematch/activities/winstreak/ws_config.h"
#include "modes/triplematch/activities/winstreak/ws_model.h"
#include "modes/triplematch/activities/winstreak/ws_windows.h"
#include "modes/triplematch/meta/store/rc_store_model.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "modes/triplematch/meta/tasks/task_system.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

// Each list brings a schedule of its own; the registry keeps the first of the run.
struct Activities : TripleMatchActivitiesPort {
  void Init(const proto::SGetResActivities& list) override {
    // The proxy is made here and its ownership passes to the model, while the list goes as a plain
    // pointer to the caller's object, so it is only sure to live for the length of this call.
    Activity::Model::Instance().Init(std::make_unique<Activity::ProxyCustom>(), &list);
  }
};

// The profile's question about an avatar that one of the mode's activities awards; files are not asked for.
// The lobby's task queue, for what a model queues once its files have come.
struct LobbyTasks : Activity::ActivityLobbyTasksPort {
  void InsertTaskAtLast(const std::string& taskName, bool isRepeat) override {
    TaskSystem::Model::Instance().InsertTaskAtLast(taskName, isRepeat);
  }
};

// The golden pass's cell and payment in the mode's store.
struct StorePass : TMatchStorePassPort {
  static RcBattlePass::Model& Pass() { return RcBattlePass::Model::Instance(); }
  bool IsShopShow() const override { return Pass().IsShopShow(); }
  bool IsOpen() const override { return Pass().IsOpen(); }
  int ShopId() const override {
    const auto base = Pass().GetBaseConfig();
    // Without a base config the answer is zero. EnergyMax below falls back the same way, so
    // callers get a number and have no null to handle.
    return base ? base->ShopId : 0;
  }
  int EnergyMax() const override {
    const auto base = Pass().GetBaseConfig();
    return base ? base->EnergyMax : 0;
  }
  void OpenBuyWindow() override { RcBattlePass::UIBuyGoldenTicket::Open(nullptr); }
  void OnPurchase(int shopId, const std::string& transactionId) override { Pass().OnPaid(shopId, transactionId); }
};

template <class Row>
void CheckRows(const Json& table) {
  // The parsed row is thrown away: the parse is run for its errors alone, so a bad row comes out
  // as whatever FromJson throws. An empty table passes.
  for (const Json& row : table.Items()) FromJson<Row>(row, {.ignoreCase = false, .strict = true});
}

// The window that a check opened lets the chain go on once it is destroyed.
template <class Window>
TaskResult HeldBy() {
  // The window is looked up by type after the model has opened it, so this belongs after the
  // model's success and not before. If the window did not come up, the answer is False, and the
  // chain does not wait for a window that can never be closed.
  const auto window = UIManagerForRcOnly::Instance().GetOpenedWindow<Window>();
  // GetOrAdd keeps a single release component on the node, even if the same open window is met
  // twice.
  if (window) window->OwnNode().template GetOrAdd<RcLobTaskRelease>();
  return window ? TaskResult::Window : TaskResult::False;
}

void RegisterThreePack() {
  using namespace Activity::TMThreeGiftPack;
  TableChecks::RegisterFile("Configs/RcJson/UserGroup/tmthreepack", &CheckThreeGiftPackModule);
  RegisterConfigModule<TMThreePackConfigManager>();
  Activity::models.Fill(Activity::kThreePackType,
                        []() -> Activity::IEntity& { return ActivityTMThreeGiftPackManager::Instance(); });
  rcLobbyPopupChecks.Fill("Check_TM_ThreePack", [] {
    // CanShowUI does more than ask: when the popup is due it stamps the time and opens the window.
    // It must therefore run once per check, and before HeldBy looks for the window.
    if (!ActivityTMThreeGiftPackManager::Instance().CanShowUI()) return TaskResult::False;
    return HeldBy<TMThreeGiftPackMainController>();
  });
  RegisterComponent<TMThreeGiftPackMainController>("TMThreeGiftPackMainController");
  RegisterComponent<TMThreeGiftPackCollectController>("TMThreeGiftPackCollectController");
  RegisterComponent<UIEntrance>("Activity.TMThreeGiftPack.UIEntrance");
}

// The ladder's window lets the chain go on itself when it is destroyed.
void RegisterRechargeGiftPack() {
  using namespace Activity::RcRechargeGiftPack;
  TableChecks::RegisterFile(Config::kBuiltInConfig, &Config::CheckTables);
  Activity::models.Fill(Activity::kRechargeGiftType, []() -> Activity::IEntity& { return Model::Instance(); });
  rcLobbyPopupChecks.Fill("Check_Recharge_GiftPack", [] {
    if (!Model::Instance().TryToOpenPopup()) return TaskResult::False;
    // A success from the model is not enough: UIMain::Get must also find the window, or the check
    // reports False and the chain is not held.
    return UIMain::Get() ? TaskResult::Window : TaskResult::False;
  });
  RegisterComponent<UIMain>("Activity.RcRechargeGiftPack.UIMain");
  RegisterComponent<UIEntrance>("Activity.RcRechargeGiftPack.UIEntrance");
}

}  // namespace

void RegisterTripleMatchActivities() {
  using namespace Activity::Custom;
  TableChecks::RegisterFile("Configs/RcJson/Module/activity_base", &CheckRows<Base>);
  TableChecks::RegisterFile("Configs/RcJson/Module/activity_define", &CheckRows<Define>);
  TableChecks::RegisterFile("Configs/RcJson/Module/activity_group", &CheckRows<Group>);
  TableChecks::RegisterFile("Configs/RcJson/Module/activity_entity", &CheckRows<Entity>);
  TableChecks::RegisterFile(RcBattlePass::kBuiltInConfig, &RcBattlePass::Config::CheckTables);
  tripleMatchActivities.Emplace<Activities>();
  Activity::activityLobbyTasks.Emplace<LobbyTasks>();
  tripleMatchStorePass.Emplace<StorePass>();

  using namespace RcBattlePass;
  // Through the using directive above, Model, UIMain and UIEntrance mean the battle pass's own
  // from here on. The win streak's names are therefore spelled out in full.
  Activity::models.Fill(Activity::kBattlePassType, []() -> Activity::IEntity& { return Model::Instance(); });
  // A golden pass bought online raises the lives' cap from the first frame on, with the server or without it.
  loadConfigSteps.Fill("TMGoldenPass", [] { Model::Instance().KeepTheBoughtRaise(); });
  // The prompt lets the lobby's chain go on once it is closed.
  rcLobbyPopupChecks.Fill("CheckBattlePass", [] {
    if (!Model::Instance().TryToOpenBuyGoldenTicket()) return TaskResult::False;
    return HeldBy<UIBuyGoldenTicket>();
  });
  Activity::models.Fill(Activity::kWinStreakType,
                        []() -> Activity::IEntity& { return RcWinStreak::Model::Instance(); });
  TableChecks::RegisterFile(RcWinStreak::kBuiltInConfig, &RcWinStreak::RcWinStreakConfigManager::CheckTables);
  rcLobbyPopupChecks.Fill("CheckTMWinStreak", [] {
    return RcWinStreak::Model::Instance().TryPop() ? TaskResult::Window : TaskResult::False;
  });
  RcWinStreak::RegisterWindows();
  RegisterThreePack();
  RegisterRechargeGiftPack();
  RegisterActivityLevelOffers();
  // UIMain and UIEntrance exist in several namespaces, so the prefix inside each string keeps the
  // registered names apart.
  RegisterComponent<UIMain>("RcBattlePass.UIMain");
  RegisterComponent<UIHelp>("RcBattlePass.UIHelp");
  RegisterComponent<UIBuyGoldenTicket>("RcBattlePass.UIBuyGoldenTicket");
  RegisterComponent<UIBuyGoldenReward>("RcBattlePass.UIBuyGoldenReward");
  RegisterComponent<UIBattlePassReviveGiftPack>("RcBattlePass.UIBattlePassReviveGiftPack");
  RegisterComponent<UIEntrance>("RcBattlePass.UIEntrance");
  RegisterComponent<UIRewardCellTM>("RcBattlePass.UIRewardCellTM");
}

}  // namespace velmora
