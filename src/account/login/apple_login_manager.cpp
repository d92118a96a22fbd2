/*
 * Plugs the Apple service and its login and logout events into the shared sign-in flow, and allows
 * the option to show only when the SDK has the service, the phone account service supports it and
 * no Apple account is bound.
 */
#include "account/login/apple_login_manager.h"

#include "account/login/account_manager.h"
#include "platform/phone/phone_account_service.h"
#include "sdk/plugins/core/hubs.h"
#include "sdk/plugins/sdk.h"

namespace velmora {

AppleLoginManager::AppleLoginManager() {
  Nexlet::UserLoginDispatcher& hub = Nexlet::PluginHubs::Instance().AppleLoginDispatcher();
  ListenTo(hub.onLoginOver);
  ListenTo(hub.onLogoutOver);
}

bool AppleLoginManager::IsCurrentPlatformSupported() {
  return Nexlet::SDK::GetInstance().AppleLoginService() && phoneAccountService->IsSupported();
}

bool AppleLoginManager::CanShowAppleLogin() {
  return IsCurrentPlatformSupported() && !AccountManager::Instance().HasBindApple();
}

Nexlet::IUserLogin* AppleLoginManager::Service() const { return Nexlet::SDK::GetInstance().AppleLoginService(); }

}  // namespace velmora
