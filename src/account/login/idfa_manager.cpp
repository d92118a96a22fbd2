/*
 * Requests tracking permission where the system version allows it, passing this node's name to the
 * bridge, and reports acceptance or refusal as "true" or "false" under the same analytics event.
 */
#include "account/login/idfa_manager.h"

#include "network/analytics/game_bi_manager.h"
#include "sdk/plugins/core/native_bridge.h"

namespace velmora {

bool IDFAManager::isVersionSucc() const { return TarnwellNativeBridge::IOSSAvailableFourteenFive(); }

void IDFAManager::RequestIDFA() {
  if (isVersionSucc()) TarnwellNativeBridge::RequestTrackingAuthorization(OwnNode().Name());
}

void IDFAManager::OnATTAccepted() {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventIdfaSuccess, "true");
}

void IDFAManager::OnATTRefused() {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventIdfaSuccess, "false");
}

}  // namespace velmora
