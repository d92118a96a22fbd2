/*
 * Starts the outside services in a fixed order and holds them for the life of the process. The
 * first Initialize makes the services through InitializeAllServices; a later one goes to
 * StartAgain, which works on the members that the first start filled. Service starts run through
 * StartGuarded, so an exception in one is logged and the next still gets its turn. Whether a
 * member is stored before or after its service's Initialize decides what is left of it when that
 * call throws.
 */
#include "sdk/plugins/sdk.h"

#include "engine/core/strings.h"
#include "engine/net/http_client.h"
#include "framework/device/device_helper.h"
#include "network/analytics/bi_manager.h"
#include "proto/bi.pb.h"
#include "sdk/ads/mediation/ads_manager.h"
#include "sdk/plugins/core/group_providers.h"
#include "sdk/plugins/core/hubs.h"
#include "sdk/plugins/core/native_bridge.h"
#include "sdk/plugins/core/plugin_config.h"
#include "sdk/plugins/core/plugin_log.h"
#include "sdk/plugins/services/adjust_plugin.h"
#include "sdk/plugins/services/apple_sign_in_plugin.h"
#include "sdk/plugins/services/apt_plugin.h"
#include "sdk/plugins/services/deep_link_plugin.h"
#include "sdk/plugins/services/facebook_sdk_plugin.h"
#include "sdk/plugins/services/firebase_plugin.h"
#include "sdk/plugins/services/ump_manager.h"

namespace velmora::Nexlet {
namespace {

constexpr bool GetiOSAddSignInWithAppleState() { return RunOSType::IsIOS; }

// A service that fails to start must not keep the others from starting.
void StartGuarded(std::string_view service, const Action<>& start) {
  try {
    start();
  } catch (const std::exception& error) {
    DebugUtil::LogError("{0}初始化失败 原因：{1}", service, error);
  }
}

}  // namespace

SDK& SDK::GetInstance() {
  // Never deleted, so the services are not torn down by static destruction while the process
  // exits.
  static SDK* const instance = new SDK();
  return *instance;
}

void SDK::Initialize(bool isLowPowerDevice) {
  // The flag is set before anything starts, so even a first start that was cut short by an
  // exception counts, and the next call goes to StartAgain.
  if (std::exchange(_initialized, true)) return StartAgain(isLowPowerDevice);
  try {
    InitializeAllServices(isLowPowerDevice);
  } catch (const std::exception& error) {
    DebugUtil::ReportException("exceptions :", error);
  }
}

// The services outlive a start of the game, and a later start in the same process starts each of them again: their
// nodes and timers went with the last start's scene, its outside services may be others, and its player another, to be
// asked for consent. The ads keep their providers and what those have loaded; the purchases start anew, on the payments
// and the store of the data folder now in use. The performance tuner runs on from the first start.
void SDK::StartAgain(bool isLowPowerDevice) {
  DeepLinkPlugin::Instance().Init();
  // The plugin is stored before its first Initialize, so one whose first start threw is tried
  // again here.
  if (_firebasePlugin) StartGuarded("Firebase", Bind(_firebasePlugin, &FirebasePlugin::Initialize));
  // Initialize is not part of IUserLogin, so the concrete class is needed. Casting a null pointer
  // gives null, which also covers a service that never started.
  if (auto* facebook = dynamic_cast<FacebookSDKPlugin*>(_loginService.get()))
    StartGuarded("Facebook", Bind(facebook, &FacebookSDKPlugin::Initialize));
  if (auto* apple = dynamic_cast<AppleSignInPlugin*>(_appleLoginService.get()))
    StartGuarded("AppleSignInPlugin", Bind(apple, &AppleSignInPlugin::Initialize));
  if (_adjustPlugin) StartGuarded("Adjust", Bind(_adjustPlugin, &AdjustPlugin::Initialize));
  if (_adsManager) _adsManager->Initialize(isLowPowerDevice);
  // Skipped while there is no manager, as when the first start threw or found no shop.
  if (_iapManager) StartGuarded("IAP", Bind(this, &SDK::StartPurchases));
  UmpManager::Instance().Init();
  TarnwellNativeBridge::RequestAndLoadInterstitialAd();
}

void SDK::InitializeAllServices(bool isLowPowerDevice) {
  const PluginsInfoManager& plugins = PluginsInfoManager::Instance();
  DeepLinkPlugin::Instance().Init();
  if (plugins.UsePlugin(Constants::FireBase)) StartGuarded("Firebase", Bind(this, &SDK::StartFirebase));
  if (plugins.UsePlugin(Constants::FaceBook)) StartGuarded("Facebook", Bind(this, &SDK::StartFacebook));
  // The platform alone decides here; no entry in the plugin configuration is asked for.
  if (GetiOSAddSignInWithAppleState()) StartGuarded("AppleSignInPlugin", Bind(this, &SDK::StartAppleSignIn));
  if (plugins.UsePlugin(Constants::Adjust)) StartGuarded("Adjust", Bind(this, &SDK::StartAdjust));
  // The ads and the purchases start whichever plugins are listed.
  StartGuarded("广告系统", Bind(this, &SDK::StartAds, isLowPowerDevice));
  _logService = std::make_shared<GroupLogProvider>();
  StartGuarded("IAP", Bind(this, &SDK::StartPurchases));
  if (plugins.UsePlugin(Constants::APT)) StartGuarded("Android Performance Tuner", Bind(this, &SDK::StartTuner));
  UmpManager::Instance().Init();
  Http::SetUserAgent(DeviceHelper::GetUserAgent());
  TarnwellNativeBridge::RequestAndLoadInterstitialAd();
}

void SDK::StartFirebase() {
  _firebasePlugin = std::make_shared<FirebasePlugin>();
  _firebasePlugin->Initialize();
  // Comes last, so that an exception from Initialize leaves it null.
  _firebase = _firebasePlugin.get();
}

void SDK::StartFacebook() {
  const auto plugin = std::make_shared<FacebookSDKPlugin>();
  plugin->Initialize();
  // Stored only after Initialize has returned, so LoginService() stays null if the start throws.
  _loginService = plugin;
  // The hubs get a plain pointer, so _loginService has to go on owning the plugin.
  PluginHubs::Instance().SetLoginService(plugin.get());
}

void SDK::StartAppleSignIn() {
  const auto plugin = std::make_shared<AppleSignInPlugin>();
  plugin->Initialize();
  // Also stored only after a successful start; unlike the Facebook login, it is not announced to
  // the hubs.
  _appleLoginService = plugin;
}

void SDK::StartAdjust() {
  _adjustPlugin = std::make_shared<AdjustPlugin>();
  _adjustPlugin->Initialize();
  // Reached only when Initialize has not thrown, so the hubs are not given a provider that failed
  // to start.
  PluginHubs::Instance().SetDataProvider(_adjustPlugin.get());
}

void SDK::StartAds(bool isLowPowerDevice) {
  // Points to a singleton that the SDK does not own. It is set before Initialize, so a later start
  // tries the ads again even if this one throws.
  _adsManager = &AdsManager::Instance();
  _adsManager->Initialize(isLowPowerDevice);
}

// The new manager replaces the one of an earlier start; if Start throws, the earlier one stays.
void SDK::StartPurchases() { _iapManager = purchases->Start(); }

void SDK::StartTuner() {
  _aptPlugin = std::make_shared<APTPlugin>();
  _aptPlugin->Initialize();
}

// No member is reset here, so the accessors go on returning the same services afterwards.
void SDK::DisposePlugin(const std::string& pluginId) {
  if (_loginService) _loginService->DisposePlugin(pluginId);
  // The id is not passed on: the ads are cleared as a whole, whichever plugin is named.
  if (_adsManager) _adsManager->Clear();
  if (_logService) _logService->DisposePlugin(pluginId);
  PluginLog::Debug("Nexlet.DisposePlugin ----> {0} is disposed!", pluginId);
}

void SDK::LogMessageReceived(const std::string& message, const std::string& stackTrace, LogType type) {
  if (type != LogType::Exception) return;
  proto::BiEventCommon::ErrorEvent event;
  event.set_errmsg(message);
  event.set_log_type("Exception");
  // Each line of the trace becomes an entry of its own, in the order of the trace.
  for (const std::string& line : Strings::Split(stackTrace, '\n')) event.add_stacks(line);
  BIManager::Instance().SendErrorEvent(event);
}

}  // namespace velmora::Nexlet
