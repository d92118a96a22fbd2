#pragma once

#include <string>

#include "engine/core/callback.h"
#include "sdk/plugins/core/records.h"

// The hubs through which providers report. Every service answers on the main thread, and so do these.
namespace velmora::Nexlet {

// From the ad providers to the mediation.
class AdsEventDispatcher {
 public:
  void ProcessAdsLoaded(const AdsUnitPtr& unit, const SDKError& error = {}) const { onAdsLoadFinish(unit, error); }
  void ProcessAdsImpression(const AdsUnitPtr& unit) const { onAdsImpression(unit); }
  void ProcessAdsWatched(const AdsUnitPtr& unit) const { onAdsWatched(unit); }
  void ProcessAdsClick(const AdsUnitPtr& unit) const { onAdsClick(unit); }
  void ProcessAdsPlayFinished(const AdsUnitPtr& unit, const SDKError& error = {}) const {
    onAdsPlayFinish(unit, error);
  }
  void ProcessAdsAvailabilityChanged(const AdsUnitPtr& unit, bool newState) const {
    onAdsAvailabilityChanged(unit, newState);
  }

  Multicast<const AdsUnitPtr&, const SDKError&> onAdsLoadFinish;
  Multicast<const AdsUnitPtr&, bool> onAdsAvailabilityChanged;
  Multicast<const AdsUnitPtr&> onAdsImpression;
  // Follows the onAdsPlayFinish of a rewarded video that was shown.
  Multicast<const AdsUnitPtr&> onAdsWatched;
  Multicast<const AdsUnitPtr&, const SDKError&> onAdsPlayFinish;
  Multicast<const AdsUnitPtr&> onAdsClick;
};

// The user is null when nobody is signed in.
using UserLoginCallback = Action<const std::string& /*pluginId*/, const UserInfo*, const SDKError&>;

// From a sign-in service to the account.
class UserLoginDispatcher {
 public:
  using Event = Multicast<const std::string& /*pluginId*/, const UserInfo*, const SDKError&>;

  // A hub of its own: the sign-in services report through those of PluginHubs.
  static UserLoginDispatcher& GetInstance() {
    static UserLoginDispatcher instance;
    return instance;
  }

  void ProcessLoginOver(const std::string& pluginId, const UserInfo* user, const SDKError& error) const {
    onLoginOver(pluginId, user, error);
  }
  void ProcessLogoutOver(const std::string& pluginId, const UserInfo* user, const SDKError& error) const {
    onLogoutOver(pluginId, user, error);
  }
  void ProcessChangePermissionOver(const std::string& pluginId, const UserInfo* user, const SDKError& error) const {
    onChangePermissionOver(pluginId, user, error);
  }
  void ProcessRefreshUserInfoOver(const std::string& pluginId, const UserInfo* user, const SDKError& error) const {
    onRefreshUserInfoOver(pluginId, user, error);
  }
  void ProcessReauthAccessTokenOver(const std::string& pluginId, const UserInfo* user, const SDKError& error) const {
    onReauthAccessTokenOver(pluginId, user, error);
  }

  Event onLoginOver;
  Event onLogoutOver;
  Event onRefreshUserInfoOver;
  Event onChangePermissionOver;
  Event onReauthAccessTokenOver;
};

}  // namespace velmora::Nexlet
