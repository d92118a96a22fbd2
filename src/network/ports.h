#pragma once

#include <string>

#include "engine/core/wiring.h"

// What the connection needs from the layers above it.
namespace velmora {

// The plugins of the outside services. One that is missing, or has not started, ignores its calls.
struct TrackingPluginsPort {
  virtual ~TrackingPluginsPort() = default;

  virtual void TrackFirebaseEvent(const std::string& name) {}
  virtual void TrackAdjustEvent(const std::string& name, const std::string& json) {}
  virtual void LogFacebookAppEvent(const std::string& name) {}
  // False when there is no attribution plugin.
  virtual bool SetPartnerParameter(const std::string& key, const std::string& value) { return false; }
};
inline Port<TrackingPluginsPort> trackingPlugins{"TrackingPlugins"};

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
