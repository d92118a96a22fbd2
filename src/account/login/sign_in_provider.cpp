/*
 * Runs the requests that the sign-in providers share; each provider supplies its service and may
 * add permissions. Login and LogOut store the handler through BeginRequest and then call the
 * service. The answer returns through an event given to ListenTo and ends in OnAnswer, which
 * passes it to the stored handler.
 */
#include "account/login/sign_in_provider.h"

#include <utility>

#include "sdk/plugins/core/hubs.h"

namespace velmora {

bool SignInProvider::IsLoggedIn() const { return Service() && Service()->CheckLoggedIn(); }

const Nexlet::UserInfo* SignInProvider::GetUserInfo() {
  if (!IsLoggedIn()) Login();
  return Service() ? Service()->GetUserInfo() : nullptr;
}

const Nexlet::UserInfo* SignInProvider::Login(Nexlet::UserLoginCallback callback) {
  if (IsLoggedIn()) return GetUserInfo();
  if (Nexlet::IUserLogin* service = BeginRequest(std::move(callback))) service->Login(Permissions());
  return nullptr;
}

void SignInProvider::LogOut(Nexlet::UserLoginCallback callback) {
  if (Nexlet::IUserLogin* service = BeginRequest(std::move(callback))) service->Logout();
}

void SignInProvider::ListenTo(Nexlet::UserLoginDispatcher::Event& answers) {
  answers += Bind(this, &SignInProvider::OnAnswer);
}

Nexlet::IUserLogin* SignInProvider::BeginRequest(Nexlet::UserLoginCallback callback) {
  // An empty callback does not clear an earlier handler, which then receives the answer to this
  // request.
  if (callback) _callback = std::move(callback);
  // With no service the error takes the same path as a real answer, and the handler runs before
  // this method returns null.
  if (!Service())
    OnAnswer({}, nullptr, {.err = Nexlet::Constants::kErrorNotInitialize, .errmsg = "the service has not started"});
  return Service();
}

void SignInProvider::OnAnswer(const std::string& pluginId, const Nexlet::UserInfo* user,
                              const Nexlet::SDKError& error) {
  if (error.Failed()) {
    DebugUtil::Log("{0} failed: {1}", pluginId, error.errmsg);
  } else {
    DebugUtil::Log("{0} answered: user {1} {2}", pluginId, user ? user->userId : "", user ? user->userName : "");
  }
  // Taken out before it runs: the handler may start the next request.
  std::exchange(_callback, nullptr)(pluginId, user, error);
}

void ReportSocialLogin() { Nexlet::PluginHubs::Instance().TrackAdjustEvent("social_login"); }

}  // namespace velmora
