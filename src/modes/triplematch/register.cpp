/*
 * Connects the 3D mode to the rest of the app. Small adapters answer the app's ports by forwarding
 * to the mode's singletons, and RegisterTripleMatch installs them along with named steps for
 * start, update, configuration loading and level building. Those steps are stored as functions and
 * do their work when their hub runs them, not at registration. The adapters keep no state of their
 * own, so their answers reflect the systems at the moment of the call.
 */
#include "modes/triplematch/register.h"

#include "app/hubs.h"
#include "app/modes.h"
#include "app/ports.h"
#include "assets/dynamic/dynamic_download_manager.h"
#include "engine/timing/time.h"
#include "home/rooms/room_manager.h"
#include "modes/triplematch/activities/framework/activity_registry.h"
#include "modes/triplematch/activities/framework/custom_proxy.h"
#include "modes/triplematch/activities/recharge/rc_recharge_model.h"
#include "modes/triplematch/core/boosts/match_boost_system.h"
#include "modes/triplematch/core/boosts/match_level_boost_system.h"
#include "modes/triplematch/core/collector/rc_co_system.h"
#include "modes/triplematch/core/config/tmatch_level_config.h"
#include "modes/triplematch/core/env/match_env_system.h"
#include "modes/triplematch/core/items/match_item_system.h"
#include "modes/triplematch/core/level/match_purchase_boost_system.h"
#include "modes/triplematch/core/level/match_state_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/stars/star_currency.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/core/windows/rc_item_view.h"
#include "modes/triplematch/core/windows/rc_popup_bg_click.h"
#include "modes/triplematch/core/windows/ui_tmatch_notice.h"
#include "modes/triplematch/meta/bar/if_item_on_bar.h"
#include "modes/triplematch/meta/itemstore/item_store_model.h"
#include "modes/triplematch/meta/itemstore/ui_store.h"
#include "modes/triplematch/meta/store/rc_store_model.h"
#include "modes/triplematch/meta/store/rc_store_windows.h"
#include "modes/triplematch/screens/level/level_windows.h"
#include "modes/triplematch/screens/safe_area_adapters.h"
#include "modes/triplematch/screens/ui_waiting_controller.h"
#include "network/analytics/ports.h"
#include "services/scene/camera_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

// An item resting in the bar sits in the slot that the bar gives it, where the scene put that slot.
struct BarSeats : RcBarSeatsPort {
  // Gives no seat while either the collector or the scene's environment is absent, so it can be
  // asked outside a level too. The item itself has to be in the bar, because its index there picks
  // the position.
  std::optional<Vec3> SeatOf(const RcBaseItem& item) const override {
    if (!RcCoSystem::HasInstance() || !MatchEnvSystemTM::HasInstance()) return std::nullopt;
    return MatchEnvSystemTM::Instance().CollectorPos[RcCoSystem::Instance().GetItemIndex(&item)];
  }
};

// The 3D mode's face: its home, which it enters and leaves, and the level it is at; the windows that its bars lead
// to; its activities that award avatars; and what the shop asks of its store when one of its rows is paid.
struct TripleMatch : ModePort {
  void Enter(const Arg&) override { RcModel::Instance().EnterMatchLobby(); }
  // Closes the root window, leaves the lobby, exits the object system and releases the state machine.
  void Leave() override {
    RcModel::Instance().ExitMatchLobby();
    RcGoSystem::Instance().Exit();
    RcFsmMainCtr::Instance().Release();
  }
  bool CoversTheHome() const override {
    // The cast yields null in any state other than the lobby, and also when there is no current
    // state. The home then counts as not covered.
    const auto* state = dynamic_cast<const StateRcLob*>(RcFsmMainCtr::Instance().CurrentStateRc());
    return state && state->ShowsIsland();
  }
  int Level() const override { return RcModel::Instance().GetMainLevel(); }
  // Goes through the tripleMatchScreens port, which must be filled before the button is asked for.
  Ref<Node> LevelButton() const override { return Ref<Node>(tripleMatchScreens->LobbyLevelButtonTop()); }

  void OpenItemBar(Node* parent) override { IFItemOnBar::Open(parent); }
  void OpenOutLives() override { LevelWindows::OpenOutOfLives(); }
  void OpenLobbyStore() override { IFRcLobbyStore::Open(std::make_shared<IFRcStoreBasePars>(false)); }
  void OpenStorePartPopup() override { IfRcStorePartPopup::Open(); }
  // The item store, on its diamond offers.
  void OpenStoreFromCurrency() override {
    // The item type and the origin are set before Open, which takes over the data.
    auto data = std::make_shared<Store::UIStoreData>();
    data->itemType = Store::eStoreItemType::Diamond;
    data->IsFromCurrency = true;
    Store::UIStore::Open(std::move(data));
  }
  bool IsStoreOpen() const override {
    // One open window of the four is enough. The whole-store popup counts as well, though no
    // method of this adapter opens it.
    UIManagerForRcOnly& windows = UIManagerForRcOnly::Instance();
    return windows.IsWindowOpened<Store::UIStore>() || windows.IsWindowOpened<IFRcLobbyStore>() ||
           windows.IsWindowOpened<IfRcStorePartPopup>() || windows.IsWindowOpened<IfRcStoreWholePopup>();
  }

  // The item store's daily and sale counts.
  void CountPurchase(int shopId) override { Store::Model::Instance().CountPurchase(shopId); }
  void SendShopReward(RowPtr<TableShop> row, bool isBundlePack, bool isBuDan,
                      const std::string& transactionId) override {
    IFRcStoreModel::Instance().SendTMShopReward(row, nullptr, isBundlePack, isBuDan, transactionId);
  }
  void AdvanceRechargeGiftPack(int shopId) override {
    Activity::RcRechargeGiftPack::Model::Instance().OnPackDelivered(shopId);
  }

  bool HasActivity(const std::string& type) const override { return ActivityOf(type) != nullptr; }
  bool IsActivityInReward(const std::string& type) const override {
    // An unknown type has no entity and so is neither in reward nor running.
    Activity::IEntity* activity = ActivityOf(type);
    return activity && activity->IsActivityInReward(false);
  }
  bool IsActivityRunning(const std::string& type) const override {
    Activity::IEntity* activity = ActivityOf(type);
    return activity && activity->IsActivityAlive(false);
  }

 private:
  // The pointer is borrowed from the activity model and looked up again on each call, never stored
  // here. Null means that there is no such activity, and the callers test for it.
  static Activity::IEntity* ActivityOf(const std::string& type) {
    return Activity::Model::Instance().GetActivityEntity(type);
  }
};

struct Bundles : ModeBundlesPort {
  // A static call, so the list can be read without an RcModel instance.
  std::vector<std::string> GetBaseAssets() const override { return RcModel::GetBaseAssets(); }
};

struct Bi : BiTripleMatchPort {
  int GetMainLevel() const override { return RcModel::Instance().GetMainLevel(); }
  // Asks the state machine, so it is true in the level state and false in the lobby.
  bool IsPlayingLevel() const override { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatch); }
};

// Handed to the state machine as its hideHome hook below, not called from here. The camera and the
// room manager may be missing and are skipped then, while the lobby port has to be filled by the
// time the hook runs.
void HideHome() {
  if (const Ref<Camera> camera = CameraManager::MainCamera()) camera->GetNode()->SetActive(false);
  if (RoomManager::HasInstance()) RoomManager::Instance().Hide();
  lobby->HideUI();
  lobby->HideDecoration();
}

}  // namespace

// Called to fill the hubs and ports, so it has to run before the app works through them. The names
// given to Fill label the steps.
void RegisterTripleMatch() {
  RegisterConfigModule<TMatchLevelConfigManager>();
  // Passes the address of the function: the system is added when the framework hub runs.
  frameworkSystems.Fill("RcCoroutineManager", &AddSystem<RcCoroutineManager>);
  appStartSteps.Fill("RcFsmMainCtr", [] {
    RcFsmMainCtr& fsm = RcFsmMainCtr::Instance();
    // hideHome doubles as the mark that this state machine has its states. It is set last, after
    // they are registered, so a second run of the step on the same instance changes nothing.
    if (fsm.hideHome) return;
    RegisterRcStates(fsm);
    fsm.hideHome = &HideHome;
  });
  // The frame time is read inside the step, so each run passes on the current value.
  appUpdateSteps.Fill("RcFsmMainCtr", [] { RcFsmMainCtr::Instance().Update(Time::DeltaTime()); });
  rcLevelFrameworkSystems.Fill("MatchEnvSystemTM",
                               [](RcSubSystemMgr& manager) { manager.AddSubSystem<MatchEnvSystemTM>(); });
  rcLevelFrameworkSystems.Fill("MatchItemSystemTM",
                               [](RcSubSystemMgr& manager) { manager.AddSubSystem<MatchItemSystemTM>(); });
  rcLevelFrameworkSystems.Fill("RcCoSystem", [](RcSubSystemMgr& manager) { manager.AddSubSystem<RcCoSystem>(); });
  // The port can be filled before any level exists, because SeatOf checks for the two systems it
  // needs.
  rcBarSeats.Emplace<BarSeats>();
  rcLevelFrameworkSystems.Fill("MatchStateSystemTM",
                               [](RcSubSystemMgr& manager) { manager.AddSubSystem<MatchStateSystemTM>(); });
  rcLevelFrameworkSystems.Fill("MatchBoostSystemTM",
                               [](RcSubSystemMgr& manager) { manager.AddSubSystem<MatchBoostSystemTM>(); });
  // The next two systems go to the gameplay hub, apart from the framework systems above.
  rcLevelGameplaySystems.Fill("MatchLevelBoostSystemTM",
                              [](RcSubSystemMgr& manager) { manager.AddSubSystem<MatchLevelBoostSystemTM>(); });
  rcLevelGameplaySystems.Fill("MatchPruchaseBoostSystemTM",
                              [](RcSubSystemMgr& manager) { manager.AddSubSystem<MatchPruchaseBoostSystemTM>(); });
  // Uses the MatchStateSystemTM that the framework hub adds, so that hub has to run before this
  // step.
  rcLevelBuildSteps.Fill("MatchStateSystemTM", [](const FsmParsForRc& enterParam) {
    MatchStateSystemTM& states = MatchStateSystemTM::Instance();
    for (const TcStateTypes type : {TcStateTypes::Prepare, TcStateTypes::Create, TcStateTypes::Play,
                                    TcStateTypes::Finish, TcStateTypes::Destory}) {
      // All five states are registered before the first is requested below; Prepare must be known
      // by the time it is asked for.
      states.RegisterState(type);
    }
    auto prepare = std::make_shared<RcPrepareStatePars>();
    // Passes the parameters of the level entry on to the Prepare state.
    prepare->FsmParsForRc = enterParam;
    RequestLevelState(TcStateTypes::Prepare, prepare);
  });
  // Initialises the mode's model first and the star currency second, as part of loading the
  // configuration.
  loadConfigSteps.Fill("RcModel", [] {
    RcModel::Instance().Init();
    TMatchStarCurrencyModel::Instance().Init();
  });

  // Ties the adapter to its game mode, so that callers who hold a ModePort reach this mode without
  // knowing its classes.
  RegisterMode<TripleMatch>(GameMode::TripleMatch);
  tripleMatchBundles.Emplace<Bundles>();
  biTripleMatch.Emplace<Bi>();
  RegisterRcBusyWindow();
  RegisterComponents<IFSafeArea, IFRcSafeArea, UITMatchNotice, RcItemView, RcLayerBlock, RcPopupBgClickMgr>();
}

}  // namespace velmora
