/*
 * Joins the app layer to the lower layers, which know it only through ports and named slots. The
 * structs implement those ports, mostly by asking the scene state machine, so lower code can query
 * or change the scene without including it. The Fill functions hand start-up systems, managers and
 * loading steps to slot lists under fixed names. RegisterApp does all of it and has to run before
 * anything calls through a port or runs a list.
 */
#include "app/start/register.h"

#include "app/backhome/back_home_control.h"
#include "app/backhome/ui_raycast_mask_controller.h"
#include "app/guide/guide_sub_system.h"
#include "app/guide/ui_guide_portrait_controller.h"
#include "app/home_popups.h"
#include "app/hubs.h"
#include "app/loading/loading_controller.h"
#include "app/loading/login_windows.h"
#include "app/ports.h"
#include "app/rewards/small_windows.h"
#include "app/scene_port.h"
#include "app/scenes/scene_fsm.h"
#include "app/start/game_main.h"
#include "app/start/my_main.h"
#include "app/systems/game_pause_manager.h"
#include "app/systems/interface_sub_systems.h"
#include "app/systems/network_sub_system.h"
#include "app/systems/room_res_system.h"
#include "app/systems/sdk_manager_pack.h"
#include "app/systems/social_sub_systems.h"
#include "assets/downloads/download_utils.h"
#include "assets/hotfix_manager.h"
#include "assets/resources_manager.h"
#include "configs/challenge_configs_manager.h"
#include "configs/global_config_manager.h"
#include "configs/m3_config_manager.h"
#include "configs/table_config_manage.h"
#include "economy/items/game_config_manager.h"
#include "economy/items/item_auto_claim_model.h"
#include "economy/items/item_model.h"
#include "economy/rewards/red_point_center.h"
#include "economy/wallet/ports.h"
#include "economy/wallet/user_data.h"
#include "engine/input/input.h"
#include "framework/core/coroutine_manager.h"
#include "framework/core/debug_util.h"
#include "framework/core/download_recorder.h"
#include "framework/scene/gameplay_info_manager.h"
#include "framework/services/ports.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/skin_data_model.h"
#include "liveops/core/activities/activity_helper.h"
#include "liveops/core/config_hub/config_hub_manager.h"
#include "network/analytics/ports.h"
#include "network/player/player_properties_manager.h"
#include "sdk/ad_config/user_group_manager.h"
#include "storage/storage_sub_system.h"
#include "ui/audio/haptics.h"
#include "ui/audio/setting_manager.h"
#include "ui/localization/locale_config_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/render/texture_factories.h"
#include "ui/windows/home_popup_queue.h"

namespace velmora {
namespace {

struct SceneFlow : SceneFlowPort {
  StatusType Current() const override {
    // Checks HasInstance first, so a query made before the state machine exists answers Non
    // instead of calling on it.
    return SceneFsm::HasInstance() ? SceneFsm::Instance().GetCurrSceneType() : StatusType::Non;
  }
  bool InHome() const override { return SceneFsm::Instance().IsInHome(); }
  bool ClientInited() const override { return SceneFsm::Instance().ClientInited; }
  // Sets the same flag that AppFlow::ClearClientInited resets; both ports work on one field of the
  // state machine.
  void MarkClientInited() override { SceneFsm::Instance().ClientInited = true; }
  bool ClientLogin() const override { return SceneFsm::Instance().ClientLogin; }
  void BackHome(const Args& objs) override { SceneFsm::Instance().BackHome(objs); }
  void EnterTileLevel() override {
    // Entering a level also breaks off the back-home task list, so its remaining tasks don't carry
    // on over the level.
    SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
    BackHomeControl::BreakTaskList();
  }
  void EnterGame() override { SceneFsm::Instance().EnterGame(); }
};

// Tells the two level kinds apart by scene state: Game is the tile level and SMGame the screw
// level. In any other state, TM included, both queries answer false.
struct RewardScenes : RewardScenesPort {
  bool InTileLevel() const override { return SceneFsm::Instance().GetCurrSceneType() == StatusType::Game; }
  bool InScrewLevel() const override { return SceneFsm::Instance().GetCurrSceneType() == StatusType::SMGame; }
  void FlyToBars(ResList rewards, Action<> onLanded) override {
    BackHomeControl::StartResUpdateAnim(std::move(rewards), std::move(onLanded));
  }
};

struct AppFlow : AppFlowPort {
  bool IsInLoginScene() const override { return SceneFsm::Instance().GetCurrSceneType() == StatusType::Login; }
  bool IsLoading() const override { return SceneFsm::Instance().GetCurrSceneType() == StatusType::Loading; }
  void ClearClientInited() override { SceneFsm::Instance().ClientInited = false; }
  void BackToLogin() override { SceneFsm::Instance().BackToLogin(); }
  void ReleaseSDKManagerPack() override { SDKManagerPack::Instance().Release(); }
  // Sets the Share bit (16) beside any reasons already noted. GamePauseManager zeroes the whole
  // mask at the next resume, so this has to be called again for each share.
  void RegisterSharePause() override { GamePauseManager::Instance().RegisterPauseReason(PauseReasonMask::Share); }
};

struct HomeScene : HomeScenePort {
  bool IsInHome() override { return SceneFsm::Instance().IsInHome(); }
  bool IsShowingGuide() override {
    // Without a guide system no guide can be showing, so the answer is false and no instance is
    // asked for.
    return GuideSubSystem::HasInstance() && GuideSubSystem::Instance().IsShowingGuide();
  }
  // The port can only raise this flag; it offers no way to lower it again.
  void SetIsEnterHome() override { lobby->OnSetIsEnterHome(true); }
};

struct BiScene : BiScenePort {
  Scene Current() const override {
    // Scene reports may be asked for before the state machine exists; they then get Other, as they
    // do for states without a case below. For example, SMGame gives ScrewLevel, while Login gives
    // Other.
    if (!SceneFsm::HasInstance()) return Scene::Other;
    switch (SceneFsm::Instance().GetCurStatusTypeNewFunc()) {
      case StatusType::Game: return Scene::TileLevel;
      case StatusType::TM: return Scene::TripleMatch;
      case StatusType::SMGame: return Scene::ScrewLevel;
      default: return Scene::Other;
    }
  }
};

// Both queries compare hashes, so an outdated bundle counts as missing. A room id without a table
// row gives an empty file list but is not ready, so an empty list alone doesn't prove that a room
// can be opened. Callers that need to know that should ask IsReady.
struct RoomFiles : RoomFilesPort {
  RoomResSystem::Files FilesToDownload(int roomId) const override {
    return RoomResSystem::Instance()
        .GetRoomNeedDownloadRes(roomId, /*checkhash=*/true)
        .value_or(RoomResSystem::Files());
  }
  bool IsReady(int roomId) const override {
    return RoomResSystem::Instance().IsRoomResReady(roomId, /*checkhash=*/true);
  }
};

void LoadHotPatches() {
  // A patch that fails with a standard exception is logged and dropped here, so loading continues
  // without it.
  try {
    HotfixManager::Init();
    DebugUtil::Log("热修初始化: 完成");
  } catch (const std::exception& error) {
    DebugUtil::LogError(std::string("热修初始化: 失败，") + error.what());
  }
}

// Each slot is named for its class.
template <class... T>
void FillSystems(SystemSlots& slots) {
  (slots.Fill(NameOfType(typeid(T)), &AddSystem<T>), ...);
}

void FillAppStart() {
  // Each type in the list becomes one Fill call, in the order written, with the type's name as the
  // slot name. Renaming a class therefore changes the slot it asks for.
  FillSystems<CoroutineManager, SDKManagerPack, RenderTextureFactory>(frameworkSystems);
  FillSystems<GamePauseManager, StorageSubSystem, NetworkSubSystem, FaceBookSubSystem, DownloadRecorder,
              AppleAccountSubSystem, LevelGroupSystem, GameplayInfoManager, UserData, RoomResSystem, GuideSubSystem,
              UISubSystem, PreloadSubSystem>(gameplaySystems);

  appStartSteps.Fill("SettingManager", [] { SettingManager::Instance().Init(); });
  appStartSteps.Fill("ResourcesManager", [] { ResourcesManager::Instance().SetAlwaysCache(false); });
  appStartSteps.Fill("RedPointCenter", [] { RedPointCenter::Instance().Init(); });
  appStartSteps.Fill("HapticsManager", &HapticsManager::Init);
  appStartSteps.Fill("Input", [] { Input::SetMultiTouchEnabled(false); });
  appStartSteps.Fill("BackHome", &BackHomeControl::Restart);

  // UserGroupManager::Init is also given to the loading steps below, so it must tolerate being run
  // more than once.
  initManagerSteps.Fill("UserGroupManager", [] { UserGroupManager::Instance().Init(); });
  initManagerSteps.Fill("PlayerPropertiesManager", [] { PlayerPropertiesManager::Instance().Init(); });
}

// A table that cannot be read leaves its holder as it was, and the loading goes on with the next step.
template <auto Load>
void ReadTables() {
  // Only TableError is absorbed. Any other exception leaves this function and reaches whoever runs
  // the step.
  try {
    Load();
  } catch (const TableError& error) {
    DebugUtil::LogError(error.what());
  }
}

void FillLoading() {
  // The global and room tables go into both lists under the same names, so their loaders must cope
  // with a second run. The loaders are captureless lambdas passed as template arguments, which
  // makes each ReadTables instance a plain function that a slot can take.
  for (StepSlots* steps : {&earlyTableSteps, &loadConfigSteps}) {
    steps->Fill("GlobalTables", &ReadTables<[] { GlobalConfigManager::Instance().InitTableConfigs(); }>);
    steps->Fill("RoomTables", &ReadTables<[] { TableConfigManage::Instance().InitTableConfigs(); }>);
  }
  // The early pass asks for the locale tables without clearing; the "Locale" step in the loading
  // list passes true instead.
  earlyTableSteps.Fill("Locale", [] { LocaleConfigManager::Instance().InitConfigs(/*isClear=*/false); });

  StepSlots& steps = loadConfigSteps;
  steps.Fill("HotPatches", &LoadHotPatches);
  steps.Fill("ClearCaches", [] { ResourcesManager::Instance().Clear(); });
  // The helper's set-up comes before the manager's Init within one step, so nothing can be slotted
  // between them.
  steps.Fill("ConfigHub", [] {
    ConfigHubHelper::InitConfigHub();
    ConfigHubManager::Instance().Init();
  });
  steps.Fill("UserGroupManager", [] { UserGroupManager::Instance().Init(); });
  steps.Fill("Locale", [] { LocaleConfigManager::Instance().InitConfigs(/*isClear=*/true); });
  steps.Fill("LevelTables", &ReadTables<[] { M3ConfigManager::Instance().InitConfigs(); }>);
  steps.Fill("ChallengeTables", &ReadTables<[] { ChallengeConfigsManager::Instance().InitConfigs(); }>);
  steps.Fill("LevelDataModel", [] { LevelDataModel::Instance().Init(); });
  steps.Fill("SkinDataModel", [] { SkinDataModel::Instance().Init(); });
  // LevelGroupSystem is listed among the gameplay systems as well; this step calls its Init as
  // part of loading.
  steps.Fill("LevelGroupSystem", [] { LevelGroupSystem::Instance().Init(); });
  steps.Fill("MatchLanguage", [] { LocalizationManager::Instance().MatchLanguage(); });
  // Both item models are configured in a single step, the item table first. The claim of the
  // initial items is a separate step, because it works on the auto-claim model configured here.
  steps.Fill("ItemModel", [] {
    ItemModel::Instance().InitCfg();
    ItemAutoClaimModel::Instance().InitCfg();
  });
  steps.Fill("GameConfigModel", [] { GameConfigModel::Instance().Init(); });
  steps.Fill("ClaimInitItem", [] { ItemAutoClaimModel::Instance().ClaimInitItem(); });
  steps.Fill("TodayFirstLogin", &LoadingController::SaveTodayFirstLoginTime);
}

}  // namespace

// Call once at start-up, before the first scene is loaded and before a step list is run. The
// component types go in first, then one implementation for each of the six ports, then the slots.
void RegisterApp() {
  RegisterComponents<MyMain, GameMain, UILoginController, UIPopupWelcomeController, UIGuidePortraitController>();
  RegisterComponents<UICurrentCoinsController, UIPopupBoxController, UIMainRewardItemController,
                     UIPopupCompensateController>();
  RegisterScrewWindows<ScrewScripts::UIRaycastMaskController>();
  appFlow.Emplace<AppFlow>();
  sceneFlow.Emplace<SceneFlow>();
  rewardScenes.Emplace<RewardScenes>();
  homeScene.Emplace<HomeScene>();
  roomFiles.Emplace<RoomFiles>();
  biScene.Emplace<BiScene>();
  backHomeCollections.Fill("ActivityCollect", &ActivityHelper::ActivityCollect);
  FillAppStart();
  FillLoading();
}

}  // namespace velmora
