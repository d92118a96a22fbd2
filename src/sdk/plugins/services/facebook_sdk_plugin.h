#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/phone/social_service.h"
#include "sdk/plugins/core/dispatchers.h"
#include "sdk/plugins/core/providers.h"
#include "sdk/plugins/core/util.h"

namespace velmora::Nexlet {

// The social sign-in. A failed or cancelled request leaves the user as it was.
class FacebookSDKPlugin final : public IUserLogin, public Util::TimeScaleKeeper {
 public:
  // A limited login gives an identity token and no permissions. The game uses the classic one.
  enum class Mode { Classic, Limited };

  explicit FacebookSDKPlugin(Mode mode = Mode::Classic) : _mode(mode) {}

  // Dropped until the service has started.
  static void LogAppEvent(SocialAppEvent event);

  void Initialize();
  void DisposePlugin(const std::string&) override { pluginDefine = {}; }
  bool IsFacebookLimitedLoginMode() const { return _mode == Mode::Limited; }

  const UserInfo* GetUserInfo() const override { return _userInfo ? &*_userInfo : nullptr; }
  // Ends inside the call when a valid token already grants everything.
  void Login(const std::vector<int>& allPermission) override;
  void ReauthToken(const std::vector<int>& allPermission) override;
  void ChangePermission(const std::vector<int>& allPermission) override;
  void RefreshUserInfo() override;
  bool CheckLoggedIn() const override;
  void Logout() override;
  std::optional<SocialAccessToken> GetAccessToken() const { return socialService->AccessToken(); }
  std::string GetAppId() const { return socialService->AppId(); }

  void LogAdEvent(AD_Type adType, AD_Event_Type eventType) override;
  void LogPurchaseEvent(double price, const std::string& currency, const std::string& productID) override;

 private:
  bool IsTokenExists() const;
  bool IsLimitedTokenExists() const;
  bool HasPermissions(const SocialService::Names& wanted) const;
  void StartLogin(const std::vector<int>& permissions, SocialService::ResultHandler onResult) const;
  void TakeUserFromToken();
  void OnLoginResult(const SocialResult& result);
  void OnReauthResult(const SocialResult& result);
  void OnPermissionResult(const SocialResult& result);
  void OnUserInfoResult(const SocialResult& result);
  void Report(UserLoginDispatcher::Event UserLoginDispatcher::* event, const SDKError& error = {}) const;

  Mode _mode;
  std::string _nonce;
  std::optional<UserInfo> _userInfo;
};

}  // namespace velmora::Nexlet
