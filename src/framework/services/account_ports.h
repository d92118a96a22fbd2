#pragma once

#include <exception>
#include <string>
#include <vector>

#include "engine/core/wiring.h"
#include "engine/data/enum_names.h"
#include "proto/bi.enums.h"

// The player's account and the analytics, which the profile and the connection both reach from below them.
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

}  // namespace velmora
