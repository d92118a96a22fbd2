#pragma once

#include "engine/core/callback.h"
#include "engine/core/wiring.h"
#include "framework/core/sub_system_manager.h"

// The app's start-up, in order. Each feature fills its own slots in its Register function:
//
//   gameplaySystems.Fill("RoomManager", &AddSystem<RoomManager>);
//   initManagerSteps.Fill("AdSubSystem", [] { AdSubSystem::Instance().Init(); });
namespace velmora {

using SystemSlots = Slots<void (*)(SubSystemManager&)>;
using StepSlots = Slots<Action<>>;

template <class T>
void AddSystem(SubSystemManager& manager) {
  manager.AddSubSystem<T>();
}

inline void RunSteps(const StepSlots& steps) {
  steps.ForEachFilled([](const Action<>& step) { step(); });
}

// The order of registration is also that of starting and pausing. The 3D mode's tutorials, lobby tasks and weekly
// challenge are its lobby's own (rcLobbySystems): made here as well, a second weekly challenge would also hear each
// level's start and put its items in twice.
inline SystemSlots frameworkSystems{
    "FrameworkSystems", {"CoroutineManager", "SDKManagerPack", "RenderTextureFactory", "RcCoroutineManager"}};
inline SystemSlots gameplaySystems{
    "GameplaySystems",
    {"GamePauseManager", "StorageSubSystem", "NetworkSubSystem", "FaceBookSubSystem", "DownloadRecorder",
     "AppleAccountSubSystem", "AdSubSystem", "RoomManager", "LevelGroupSystem", "GameplayInfoManager", "UserData",
     "RoomResSystem", "GuideSubSystem", "UISubSystem", "PreloadSubSystem"}};

// Once, after the subsystems. No bundle can be read yet at a first start.
inline StepSlots appStartSteps{"AppStart",
                               {"AccountManager", "SDK", "SettingManager", "ResourcesManager", "RedPointCenter",
                                "HapticsManager", "Input", "BackHome", "RcFsmMainCtr", "GameGlobal"}};
inline StepSlots appUpdateSteps{"AppUpdate", {"GameGlobal", "RcFsmMainCtr"}};
inline StepSlots appReleaseSteps{"AppRelease", {"GameGlobal"}};

// When the loading view appears.
inline StepSlots loadingViewSteps{"LoadingView", {"TileDebugTools"}};
// What the app-version check and the download of the first room need.
inline StepSlots earlyTableSteps{"EarlyTables",
                                 {"Locale", "GlobalTables", "ScrewGlobalTables", "RoomTables", "RoomChapter"}};
// At every load of a profile, within one frame.
inline StepSlots loadConfigSteps{
    "LoadConfig",
    {"HotPatches",       "ClearCaches", "ConfigHub",       "UserGroupManager", "Locale",         "RoomTables",
     "GlobalTables",     "IAP",         "LevelTables",     "ChallengeTables",  "LevelDataModel", "SkinDataModel",
     "LevelGroupSystem", "NativeSound", "ReplaceRoomNode", "MatchLanguage",    "ItemModel",      "GameConfigModel",
     "RcModel",          "TaskSystem",  "CtlCenterModel",  "PlayerInfo",       "ClaimInitItem",  "TMGoldenPass",
     "TodayFirstLogin"}};
// After loading, after the login, and after a change of account.
inline StepSlots initManagerSteps{
    "InitManager",
    {"RoomManager", "UserGroupManager", "AdSubSystem", "PlayerPropertiesManager", "EmailAccount", "ItemStoreSales"}};

}  // namespace velmora
