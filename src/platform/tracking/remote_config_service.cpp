/*
 * Serves config values in two steps: Fetch copies `published` aside, and Activate makes that copy
 * readable through GetString. Both call back through the engine's queue.
 */
#include "platform/tracking/remote_config_service.h"

#include "engine/core/strings.h"
#include "engine/scene/engine.h"
#include "engine/timing/clock.h"
#include "platform/device.h"

namespace velmora {
DesktopRemoteConfigService& DesktopRemoteConfigService::Use() {
  return remoteConfigService.Emplace<DesktopRemoteConfigService>();
}

// "1" and "true" in any case are true. Everything else is false, including "yes" and the empty
// text of an unknown key.
bool RemoteConfigService::GetBool(const std::string& key) const {
  const std::string value = GetString(key);
  return value == "1" || Strings::EqualsIgnoreCase(value, "true");
}

void DesktopRemoteConfigService::Fetch(TimeSpan, std::function<void(RemoteFetchInfo)> onEnded) {
  using Info = RemoteFetchInfo;
  Info info =
      thisDevice->IsOnline() ? outcome : Info{Info::Ending::Faulted, Info::Status::Failure, Info::FailureReason::Error};
  // A failed fetch leaves the earlier fetched values in place for Activate.
  if (info.status == Info::Status::Success) {
    _fetched = published;
    info.fetchTime = Clock::UtcNow();
  }
  Engine::Instance().Post([onEnded, info] { onEnded(info); });
}

void DesktopRemoteConfigService::Activate(std::function<void()> onActivated) {
  // The values are copied at the call, so a later Fetch does not alter this activation. Sharing
  // the map keeps it alive even if the service is replaced first.
  Engine::Instance().Post([active = _active, fetched = _fetched, onActivated] {
    *active = fetched;
    onActivated();
  });
}

std::string DesktopRemoteConfigService::GetString(const std::string& key) const {
  const auto found = _active->find(key);
  return found == _active->end() ? std::string() : found->second;
}

}  // namespace velmora
