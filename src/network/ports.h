#pragma once

#include <string>

#include "engine/core/wiring.h"

// What the connection needs from the layers above it.
namespace velmora {

struct NetworkAttributionPort {
  virtual ~NetworkAttributionPort() = default;

  virtual void TrackEvent(const std::string& name, const std::string& json) {}
};
inline Port<NetworkAttributionPort> networkAttribution{"NetworkAttribution"};

// The outside remote-config service, which predicts whether a player will pay.
struct NetworkRemoteConfigPort {
  virtual ~NetworkRemoteConfigPort() = default;

  virtual bool IsInitialized() const { return false; }
  virtual void FetchDataAsync() {}
  virtual bool GetBool(const std::string& key) const { return false; }
};
inline Port<NetworkRemoteConfigPort> networkRemoteConfig{"NetworkRemoteConfig"};

}  // namespace velmora
