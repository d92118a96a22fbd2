#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "sdk/plugins/core/dispatchers.h"

namespace velmora {

namespace Nexlet {
class IUserLogin;
}

// The account's adapter to an outside sign-in service. It has one pending handler: a request with a handler takes the
// place of the one before, and the next answer of any kind goes to it.
class SignInProvider : public Object {
 public:
  bool IsLoggedIn() const;
  // Starts a sign-in when nobody is signed in. May be null.
  const Nexlet::UserInfo* GetUserInfo();
  // Gives the user who is signed in already, and then never calls the handler.
  const Nexlet::UserInfo* Login(Nexlet::UserLoginCallback callback = {});
  void LogOut(Nexlet::UserLoginCallback callback = {});

 protected:
  // Null where the service has not started.
  virtual Nexlet::IUserLogin* Service() const = 0;
  virtual std::vector<int> Permissions() const { return {}; }

  void ListenTo(Nexlet::UserLoginDispatcher::Event& answers);
  // Gives the service to ask. Where there is none, the handler has been told so.
  Nexlet::IUserLogin* BeginRequest(Nexlet::UserLoginCallback callback);

 private:
  void OnAnswer(const std::string& pluginId, const Nexlet::UserInfo* user, const Nexlet::SDKError& error);

  Nexlet::UserLoginCallback _callback;
};

// Tells the attribution service of a login or a binding.
void ReportSocialLogin();

}  // namespace velmora
