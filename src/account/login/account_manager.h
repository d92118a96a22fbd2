#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "account/login/token_store.h"
#include "framework/core/manager.h"
#include "framework/services/account_ports.h"
#include "proto/error_code.enums.h"

namespace velmora {

namespace proto {
class CLogin;
class SBindApple;
class SBindEmailVerify;
class SBindFacebook;
class SLogin;
}  // namespace proto
namespace Nexlet {
struct UserInfo;
}
class SignInProvider;

// Knows whether the player is logged in, keeps the tokens, and binds other identities to the account.
//
// A callback runs once, with true when the login or binding stands and the profile is in place. Where the player
// cancels a provider's sign-in and there is a cancel callback, that runs instead.
class AccountManager : public Manager<AccountManager> {
 public:
  using FacebookTokenCallback = Action<const std::string& /*token*/, int /*facebookMode*/>;
  using AppleTokenCallback = Action<const std::string& /*identityToken*/, const std::string& /*authorizationCode*/>;
  using EmailCallback = Action<bool, ErrorCode>;

  static constexpr float AUTO_LOGIN_INTERVAL = 30;
  // The platform sets this preference to 1 when the Facebook token has to be authorised again.
  static constexpr char kReauthKey[] = "FBAccessTokenReauth";

  void Init();
  bool Inited() const { return _inited; }

  LoginStatus Status() const { return _loginStatus; }
  bool HasLogin() const { return _loginStatus == LoginStatus::LOGIN; }
  std::string Token() const { return _kept.token.value_or(""); }
  std::string RefreshToken() const { return _kept.refreshToken.value_or(""); }
  // Null before the first successful login of this run.
  std::shared_ptr<const proto::SLogin> LoginResult() const { return _loginResult; }
  const std::string& LastErrorMessage() const { return _lastErrorMessage; }

  bool HasBindFacebook() const;
  bool HasBindApple() const;
  bool HasBindEmail() const;
  std::string GetFacebookId() const;

  // By the first means that there is: a live token, the refresh token, Facebook, Apple, the device's id.
  void Login(Action<bool> callback, Action<> cancelCallback = {});
  void Relogin(const std::string& refreshToken, Action<bool> callback);
  void LoginWithDeviceId(const std::string& deviceId, Action<bool> callback);
  void LoginWithFacebook(const std::string& facebookToken, int facebookMode, Action<bool> callback);
  void LoginWithApple(const std::string& identityToken, const std::string& authorizationCode, Action<bool> callback);
  void LoginWithEmailAndPassword(const std::string& email, const std::string& password, Action<bool> callback);
  void LoginWithEmailAndVerifyCode(const std::string& email, const std::string& verifyCode, Action<bool> callback);
  // Answers false at once while another login is in flight.
  void Login(proto::CLogin request, Action<bool> callback);

  // A failure gives an empty token.
  void GetFacebookToken(FacebookTokenCallback callback, Action<> cancelCallback = {});
  void GetAppleToken(AppleTokenCallback callback, Action<> cancelCallback = {});
  void ReauthFacebookToken(FacebookTokenCallback callback);

  void OnLoginSuccess(const proto::SLogin& reply);
  void UpdateStorageAfterLogin(const proto::SLogin& reply);
  void OnTokenExpire();
  // The account has logged in on another device.
  void OnRefreshTokenExpire();
  void Clear();

  // With no login these log in with the identity. One that belongs to another player leads to that player's account.
  void BindFacebook(Action<bool> callback, Action<> cancelCallback = {});
  void BindApple(Action<bool> callback, Action<> cancelCallback = {});
  void BindFacebookWithServer(const std::string& facebookToken, int facebookMode, Action<bool> callback);
  void BindAppleWithServer(const std::string& appleToken, const std::string& code, Action<bool> callback);
  void EmailAccountC2SSendAddress(const std::string& emailAddress, EmailCallback callback);
  void EmailAccountBindEmailVerify(const std::string& emailAddress, const std::string& verifyCode,
                                   EmailCallback callback);

  void UpdateStorageAfterBindFacebook(const proto::SBindFacebook& reply);
  void UpdateStorageAfterBindApple(const proto::SBindApple& reply);
  void UpdateStorageAfterBindEmailVerify(const proto::SBindEmailVerify& reply);

  void LogoutWithFacebook(Action<bool> callback);
  void LogoutWithApple(Action<bool> callback);
  void LogoutWithEmailAccount(Action<bool> callback);

 protected:
  void InitImmediately() override;
  void Update() override;

 private:
  static constexpr int kLimitedFacebookMode = 1;

  bool IsTokenAlive() const;
  void LoginAfterReauth(Action<bool> callback);
  void LoginByIdentity(Action<bool> callback, Action<> cancelCallback);
  // A failure gives a user with no tokens.
  void GetUser(SignInProvider& provider, const char* noUserMessage, Action<const Nexlet::UserInfo&> callback,
               Action<> cancelCallback);
  Action<bool> BeginAccountSwitch(Action<bool> callback);
  void LogInAgainWhenDue();
  void CountActiveDayWhenDue();

  bool _inited = false;
  bool _loginCalled = false;
  LoginStatus _loginStatus = LoginStatus::LOGOUT;
  TokenStore _kept;
  std::shared_ptr<const proto::SLogin> _loginResult;
  std::string _lastErrorMessage;
  float _autoLoginTimer = 0;
  float _refreshActiveTimer = 0;
};

}  // namespace velmora
