/*
 * Signs the player in through the phone's account service and reports the outcome to the Apple
 * login dispatcher. Login and AttemptQuickLogin both lead to OnCredential on success, which stores
 * the user, or to OnError on failure. The Apple user id is also saved in the preferences, where
 * Initialize checks at the next start whether it is still authorized.
 */
#include "sdk/plugins/services/apple_sign_in_plugin.h"

#include <stdexcept>

#include "engine/data/preferences.h"
#include "sdk/plugins/core/hubs.h"

namespace velmora::Nexlet {
namespace {

using Service = PhoneAccountService;

UserLoginDispatcher& Hub() { return PluginHubs::Instance().AppleLoginDispatcher(); }

}  // namespace

void AppleSignInPlugin::Initialize() {
  pluginDefine = {"", Constants::Apple, "1.0"};
  if (!phoneAccountService->IsSupported() || !Preferences::HasKey(AppleUserIdKey)) return;
  // Any state but Authorized makes the saved id useless, so it is deleted. The handler captures
  // nothing, so it does not depend on this object's lifetime.
  phoneAccountService->GetCredentialState(Preferences::GetString(AppleUserIdKey), [](Service::CredentialState state) {
    if (state != Service::CredentialState::Authorized) Preferences::DeleteKey(AppleUserIdKey);
  });
}

void AppleSignInPlugin::Login(const std::vector<int>&) {
  phoneAccountService->LogIn(Bind(this, &AppleSignInPlugin::OnCredential), Bind(this, &AppleSignInPlugin::OnError));
}

void AppleSignInPlugin::AttemptQuickLogin() {
  // A failed quick attempt is not reported by itself, because the full login that follows reports
  // its own outcome. A cancel must not lead there, or the user would at once be asked again.
  const auto onError = [this](Service::Error error, const std::string& text) {
    error == Service::Error::Canceled ? OnError(error, text) : Login({});
  };
  phoneAccountService->QuickLogIn(Bind(this, &AppleSignInPlugin::OnCredential), Guard(this, onError));
}

void AppleSignInPlugin::OnCredential(const PhoneCredential& credential) {
  UserInfo user{.userId = credential.user, .userToken = credential.user, .status = Constants::kLoginStatusUserLogin};
  // A credential that is not an account id fills only the user id and token. It is not saved
  // either, so Initialize has nothing to check for it.
  if (credential.isAccountId) {
    Preferences::SetString(AppleUserIdKey, credential.user);
    user.userName = credential.fullName;
    user.email = credential.email;
    user.appleIdentityToken = credential.identityToken;
    user.appleAuthorizationCode = credential.authorizationCode;
  }
  // Stored before the dispatch, so a listener that asks for the user finds the new one. The
  // listeners get the address of the local copy, which stays valid even if one of them calls
  // Logout.
  _userInfo = user;
  Hub().ProcessLoginOver(Constants::Apple, &user, {});
}

void AppleSignInPlugin::OnError(Service::Error error, const std::string& text) {
  DebugUtil::Log("AppleSignInPlugin----- errCode {0}", EnumName(error));
  const int code = error == Service::Error::Canceled ? Constants::kErrorUserCanceled : Constants::kErrorUnknown;
  // A failed attempt does not clear an earlier user, so the error may arrive together with a user
  // that is not null.
  Hub().ProcessLoginOver(Constants::Apple, GetUserInfo(), {code, 0, text});
}

void AppleSignInPlugin::Logout() {
  // Only the user in memory is cleared; the id in the preferences stays.
  _userInfo.reset();
  Hub().ProcessLogoutOver(Constants::Apple, nullptr, {});
}

void AppleSignInPlugin::Unsupported() { throw std::logic_error("this sign-in does not offer that"); }

}  // namespace velmora::Nexlet
