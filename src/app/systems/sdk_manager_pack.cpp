/*
 * Builds a node marked to outlive scene loads, puts the SDK component on it, and wakes the
 * resource manager and the tables before anything asks them for data. The advertising id is
 * requested last but one and arrives later through a callback, so readers must cope with an empty
 * one. Start then switches to offline mode if the network is not used.
 */
#include "app/systems/sdk_manager_pack.h"

#include "app/systems/network_sub_system.h"
#include "assets/downloads/download_manager.h"
#include "assets/resources_manager.h"
#include "assets/settings/atlas_config_controller.h"
#include "assets/version/version_manager.h"
#include "configs/config_const.h"
#include "configs/table_manager.h"
#include "engine/core/log.h"
#include "framework/core/debug_util.h"
#include "framework/core/game_object_factory.h"
#include "framework/core/manager_behaviour.h"
#include "framework/utils/utils.h"

namespace velmora {

void SDKManagerPack::Init() {
  DebugUtil::LogEnable = true;
  _node = GameObjectFactory::Create(/*dontDestroyOnLoad=*/true);
  _node->SetName("SDKManagerPack");
  _node->Add<SDKManager>();
  ResourcesManager::Instance();
  TableManager::Instance().InitLocation(TableFolders::kRoom);
  CommonUtils::GetADIDByPlatformAsync(Bind(this, &SDKManagerPack::GetID));
  DownloadManager::Instance().SetMaxDownloadsCount(1);
}

void SDKManagerPack::GetID(const std::string& advertisingId, bool trackingEnabled, const std::string& error) {
  AdvertisingId = advertisingId;
  // The id follows a person from app to app, so it stays out of the log.
  Log::Info("advertisingId {} {}", trackingEnabled, error);
}

void SDKManagerPack::Start() {
  if (!NetworkSubSystem::Instance().UseNetwork()) VersionManager::Instance().StartOfflineMode();
}

void SDKManagerPack::Release() { Destroy(_node); }

void SDKManagerPack::OnLoadAtlas(std::string_view atlasName, const Action<SpriteAtlasPtr>& act) {
  // Both suffixes are variants of one atlas: "Home.HD" and "Home.SD" are both looked up as "Home".
  // The match is case-sensitive, so "Home.hd" keeps its ending.
  if (atlasName.ends_with(".SD") || atlasName.ends_with(".HD")) atlasName = atlasName.substr(0, atlasName.rfind('.'));
  if (AtlasConfigController::Instance().GetAtlasPath(atlasName))
    act(ResourcesManager::Instance().LoadSpriteAtlasVariant(atlasName));
}

}  // namespace velmora
