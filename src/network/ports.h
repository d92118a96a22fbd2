#pragma once

#include <exception>
#include <string>
#include <vector>

#include "engine/core/wiring.h"
#include "engine/data/enum_names.h"
#include "proto/bi.enums.h"

// What the connection needs from the layers above it.
namespace velmora {

// LOGIN_LOCKING: a login is under way. TOKEN_EXPIRED: one with the refresh token is due.
NAMED_ENUM(LoginStatus, LOGOUT, LOGIN_LOCKING, LOGIN, TOKEN_EXPIRED);

struct NetworkAccountPort {
  virtual ~NetworkAccountPort() = default;

  virtual LoginStatus Status() const { return LoginStatus::LOGOUT; }
  virtual std::string Token() const { return {}; }
  virtual bool HasBindFacebook() const { return false; }
  virtual void OnTokenExpire() {}
  virtual void OnRefreshTokenExpire() {}
  virtual void OnFacebookAuthExpire() {}
  virtual void Clear() {}
};
inline Port<NetworkAccountPort> networkAccount{"NetworkAccount"};

struct NetworkAnalyticsPort {
  virtual ~NetworkAnalyticsPort() = default;

  // `protocol` names the message in whose handling the error arose.
  virtual void SendException(const std::exception& error, const std::string& protocol) {}
  virtual void SendCommonGameEvent(CommonGameEventType type, const std::vector<std::string>& params) {}
};
inline Port<NetworkAnalyticsPort> networkAnalytics{"NetworkAnalytics"};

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
