#include "app/systems/network_sub_system.h"

#include "assets/version/version_manager.h"
#include "framework/core/debug_util.h"
#include "network/api_manager.h"
#include "platform/device.h"

namespace velmora {

void NetworkSubSystem::Init() {
  APIManager::Instance();
  _useNetwork = thisDevice->IsOnline();
  DebugUtil::Log("use network : {0}", _useNetwork);
  // Not on the shared host, whose routines are all stopped on the way into the home.
  if (!_useNetwork) _polling = StartGlobalRoutine(AwaitNetwork());
}

Routine NetworkSubSystem::AwaitNetwork() {
  constexpr float kUpdateInterval = 3;
  do {
    co_await Seconds(kUpdateInterval);
  } while (!APIManager::Instance().HasNetwork());
  co_await VersionManager::Instance().LoadRemoteVersionFile(Bind(this, &NetworkSubSystem::OnVersionFileLoaded));
}

void NetworkSubSystem::OnVersionFileLoaded(bool success) {
  DebugUtil::Log(" {0}, Online LoadVersionFile result : {1}", "NetworkSubSystem", success);
  _useNetwork = success;
}

}  // namespace velmora
