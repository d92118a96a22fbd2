/*
 * Checks where requests may go and gathers the headers that describe the client. PrivateUrl joins
 * host and path as plain text before parsing, so the host must bring its scheme.
 */
#include "network/endpoint.h"

#include <stdexcept>

#include "platform/device.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {

Url Endpoint::PrivateUrl(const std::string& path) const {
  const auto url = Url::Parse(host + path);
  if (!url) throw std::runtime_error("the server's address is not valid");
  // Plain http or ws passes only for a loopback host, since a token would otherwise cross the
  // network in the clear.
  if (!url->IsPrivate()) throw std::runtime_error("a server on another machine needs an https address");
  return *url;
}

std::string NoRouteText(const std::string& requestName) { return "api mapping dosen't contain the " + requestName; }

HttpHeaders ClientIdentity() {
  // TODO(framework): take these from DeviceHelper.
  HttpHeaders identity = {{"x-platform", "Google"},
                          {"x-client-version-name", VELMORA_VERSION},
                          {"x-client-version-code", "1"},
                          {"User-Agent", "Velmora/Google/" VELMORA_VERSION},
                          {"x-device-id", Device::Current().Info().id}};
  // Without a StorageCommon the group header is left out, not sent empty.
  if (const auto* common = StorageManager::FindStorage<StorageCommon>()) {
    identity.emplace_back("x-user-group", std::to_string(common->AdsPredictUserGroup()));
  }
  return identity;
}

}  // namespace velmora
