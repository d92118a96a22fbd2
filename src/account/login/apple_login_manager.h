#pragma once

#include "account/login/sign_in_provider.h"
#include "framework/core/singleton.h"

namespace velmora {

// Sign in with Apple, on a platform that offers it.
class AppleLoginManager : public SignInProvider, public Singleton<AppleLoginManager> {
 public:
  AppleLoginManager();

  static bool IsCurrentPlatformSupported();
  static bool CanShowAppleLogin();

 private:
  Nexlet::IUserLogin* Service() const override;
};

}  // namespace velmora
