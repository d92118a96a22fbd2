#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/phone/phone_account_service.h"
#include "sdk/plugins/core/providers.h"

namespace velmora::Nexlet {

// The sign-in that iOS offers. It can only sign in and out: the rest of the contract throws std::logic_error.
class AppleSignInPlugin final : public IUserLogin {
 public:
  static constexpr char AppleUserIdKey[] = "AppleUserId";

  void Initialize();
  void DisposePlugin(const std::string&) override { pluginDefine = {}; }

  const UserInfo* GetUserInfo() const override { return _userInfo ? &*_userInfo : nullptr; }
  bool CheckLoggedIn() const override { return _userInfo.has_value(); }
  void Login(const std::vector<int>& allPermission) override;
  // Falls back on Login, unless the user has cancelled.
  void AttemptQuickLogin();
  void Logout() override;

  void ReauthToken(const std::vector<int>&) override { Unsupported(); }
  void RefreshUserInfo() override { Unsupported(); }
  void ChangePermission(const std::vector<int>&) override { Unsupported(); }
  void LogAdEvent(AD_Type, AD_Event_Type) override { Unsupported(); }
  void LogPurchaseEvent(double, const std::string&, const std::string&) override { Unsupported(); }

 private:
  [[noreturn]] static void Unsupported();
  void OnCredential(const PhoneCredential& credential);
  void OnError(PhoneAccountService::Error error, const std::string& text);

  std::optional<UserInfo> _userInfo;
};

}  // namespace velmora::Nexlet
