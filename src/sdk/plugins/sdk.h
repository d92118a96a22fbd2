#pragma once

#include <memory>
#include <string>

#include "engine/core/wiring.h"
#include "sdk/plugins/core/providers.h"

namespace velmora {

class IAPManager;

// The store's purchases, which the shop owns.
struct PurchasesPort {
  virtual ~PurchasesPort() = default;
  // Null while there is no shop.
  virtual std::shared_ptr<IAPManager> Start() { return nullptr; }
  // A purchase is under way.
  virtual bool IsPaying() const { return false; }
};
inline Port<PurchasesPort> purchases{"Purchases"};

}  // namespace velmora

namespace velmora::Nexlet {

class AdjustPlugin;
class AdsManager;
class APTPlugin;
class FirebasePlugin;
class GroupLogProvider;

// The root of the plugin layer: it starts the outside services in their order and holds them. A service that is not
// configured, or has failed to start, is null. The services and the ads meet through the hubs (PluginHubs), which
// are always there, and which the SDK tells whom the events that they count go to.
class SDK {
 public:
  enum class LogType { Error, Assert, Warning, Log, Exception };

  static SDK& GetInstance();

  // The first call starts the services; a later one, at a later start of the game, starts them again.
  void Initialize(bool isLowPowerDevice = false);
  void DisposePlugin(const std::string& pluginId);
  void Clear() {}

  IUserLogin* LoginService() const { return _loginService.get(); }
  IUserLogin* AppleLoginService() const { return _appleLoginService.get(); }
  AdsManager* GetAdsManager() const { return _adsManager; }
  GroupLogProvider* LogService() const { return _logService.get(); }
  IAPManager* IapManager() const { return _iapManager.get(); }
  APTPlugin* AptPlugin() const { return _aptPlugin.get(); }
  // Each of these two is there once it has been made, and its twin only once it has started: Firebase() below, and
  // the hubs' DataProvider().
  AdjustPlugin* GetAdjustPlugin() const { return _adjustPlugin.get(); }
  FirebasePlugin* GetFirebasePlugin() const { return _firebasePlugin.get(); }
  IDataStatProvider* Firebase() const { return _firebase; }

  // Sends an exception to the analytics, and ignores any other entry.
  static void LogMessageReceived(const std::string& message, const std::string& stackTrace, LogType type);

 private:
  SDK() = default;

  void InitializeAllServices(bool isLowPowerDevice);
  void StartAgain(bool isLowPowerDevice);
  void StartFirebase();
  void StartFacebook();
  void StartAppleSignIn();
  void StartAdjust();
  void StartAds(bool isLowPowerDevice);
  void StartPurchases();
  void StartTuner();

  bool _initialized = false;
  std::shared_ptr<IUserLogin> _loginService;
  std::shared_ptr<IUserLogin> _appleLoginService;
  std::shared_ptr<GroupLogProvider> _logService;
  std::shared_ptr<IAPManager> _iapManager;
  std::shared_ptr<AdjustPlugin> _adjustPlugin;
  std::shared_ptr<FirebasePlugin> _firebasePlugin;
  std::shared_ptr<APTPlugin> _aptPlugin;
  AdsManager* _adsManager = nullptr;
  IDataStatProvider* _firebase = nullptr;
};

}  // namespace velmora::Nexlet
