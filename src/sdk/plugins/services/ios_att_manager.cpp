/*
 * Decides whether to ask for tracking permission and remembers that it has been answered. The
 * state lives in the preferences, so an answer in one session stops AutoTracking from asking in
 * the next. RequestATTState is separate: it only stores what the server sends, and nothing here
 * reads it back.
 */
#include "sdk/plugins/services/ios_att_manager.h"

#include "engine/data/preferences.h"
#include "engine/net/http_client.h"
#include "framework/core/debug_util.h"
#include "framework/settings/configuration_controller.h"
#include "sdk/plugins/core/native_bridge.h"

namespace velmora {

void iOSATTManager::AutoTracking() {
  // Only 1 forbids; a missing key or another number lets the check go on.
  if (Preferences::GetInt(KEY_ATT_FORBID) == 1) return DebugUtil::Log("[iOSATTManager] alrady forbid.");
  if (GetNeedTrackingAuthorizationType() == NeedTrackingType::NEED)
    TarnwellNativeBridge::RequestTrackingAuthorization(OwnNode().Name());
}

NeedTrackingType iOSATTManager::GetNeedTrackingAuthorizationType() const {
  if (!TarnwellNativeBridge::NeedTrackingAuthorization()) return NeedTrackingType::NONE;
  // The key's presence is what counts, not its value. Both answers write the same "1", so a
  // refusal can't be told from a consent here.
  return Preferences::HasKey(KEY_ATT_REQUEST_ALREADY) ? NeedTrackingType::ALREADY : NeedTrackingType::NEED;
}

void iOSATTManager::SetForbidAutoModeState(int state) { Preferences::SetInt(KEY_ATT_FORBID, state); }

void iOSATTManager::RequestATTState() {
  const ConfigurationController& configuration = ConfigurationController::Instance();
  const HttpRequest request{.url = configuration.TrackingVersionURL(),
                            .timeoutSeconds = static_cast<double>(configuration.APIServerTimeout())};
  Log::Info("[iOSATTManager] Star Request {}", request.url);
  // The handler captures nothing, so it doesn't depend on this object when the answer arrives. A
  // failed or empty answer leaves the earlier stored value in place.
  Http::Send(request, [](const HttpResponse& response) {
    if (!response.Succeeded()) return DebugUtil::LogError("[iOSATTManager] Error : " + response.error);
    if (response.body.empty()) return DebugUtil::LogError("[iOSATTManager] text is null");
    Preferences::SetString(KEY_ATT_STATE_VALUE, response.body);
    DebugUtil::Log("[iOSATTManager] State Value : " + response.body);
  });
}

void iOSATTManager::OnATTAccepted() {
  Preferences::SetString(KEY_ATT_REQUEST_ALREADY, "1");
  DebugUtil::Log("[iOSATTManager] OnATTAccepted");
}

void iOSATTManager::OnATTRefused() {
  Preferences::SetString(KEY_ATT_REQUEST_ALREADY, "1");
  DebugUtil::Log("[iOSATTManager] OnATTRefused");
}

}  // namespace velmora
