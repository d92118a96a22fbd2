#pragma once

#include <string>

#include "sdk/plugins/core/dispatchers.h"
#include "sdk/plugins/core/providers.h"

namespace velmora::Nexlet {

// Where the outside services and the ads meet without knowing one another: the sign-ins and the ads tell their
// listeners here, and the events that they count go here to the services that count them, which the SDK names as it
// starts them.
class PluginHubs {
 public:
  static PluginHubs& Instance();

  UserLoginDispatcher& LoginDispatcher() { return _loginDispatcher; }
  UserLoginDispatcher& AppleLoginDispatcher() { return _appleLoginDispatcher; }
  AdsEventDispatcher& AdsDispather() { return _adsDispather; }
  // Null until the service has started.
  IDataStatProvider* DataProvider() const { return _dataProvider; }

  // These two do nothing without their service. `json` is an object.
  void TrackAdjustEvent(const std::string& name, const std::string& json = "{}") const;
  void LogAdEvent(AD_Type adType, AD_Event_Type eventType) const;

  void SetDataProvider(IDataStatProvider* provider) { _dataProvider = provider; }
  void SetLoginService(IUserLogin* service) { _loginService = service; }

 private:
  PluginHubs() = default;

  UserLoginDispatcher _loginDispatcher;
  UserLoginDispatcher _appleLoginDispatcher;
  AdsEventDispatcher _adsDispather;
  IDataStatProvider* _dataProvider = nullptr;
  IUserLogin* _loginService = nullptr;
};

}  // namespace velmora::Nexlet
