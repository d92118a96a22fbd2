/*
 * Turns the configured host into a checked address, and collects the headers that describe this
 * device and app.
 */
#include "network/core/endpoint.h"

#include <stdexcept>

#include "framework/device/device_helper.h"
#include "storage/device_id.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {

Url Endpoint::PrivateUrl(const std::string& path) const {
  // Host and path are joined as they stand, so the slash between them must come from one of the
  // two. Both failures throw, so callers have to be ready to catch.
  const auto url = Url::Parse(host + path);
  if (!url) throw std::runtime_error("the server's address is not valid");
  if (!url->IsPrivate()) throw std::runtime_error("a server on another machine needs an https address");
  return *url;
}

std::string NoRouteText(const std::string& requestName) { return "api mapping dosen't contain the " + requestName; }

HttpHeaders ClientIdentity() {
  HttpHeaders identity = {{"x-platform", DeviceHelper::GetPlatformString()},
                          {"x-client-version-name", DeviceHelper::GetAppVersion()},
                          {"x-client-version-code", std::to_string(DeviceHelper::GetVersionCode())},
                          {"User-Agent", DeviceHelper::GetUserAgent()},
                          {"x-device-id", DeviceHelper::GetDeviceId()}};
  // Without the common storage the group header is left out, and not sent as zero.
  if (const auto* common = StorageManager::FindStorage<StorageCommon>()) {
    identity.emplace_back("x-user-group", std::to_string(common->AdsPredictUserGroup()));
  }
  return identity;
}

}  // namespace velmora
