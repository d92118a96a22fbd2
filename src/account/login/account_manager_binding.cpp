#include "account/login/account_manager.h"
#include "account/login/apple_login_manager.h"
#include "account/login/facebook_manager.h"
#include "framework/core/debug_util.h"
#include "framework/device/device_helper.h"
#include "network/api_manager.h"
#include "proto/account.pb.h"
#include "storage/device_id.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

StorageCommon& Common() { return *StorageManager::GetStorage<StorageCommon>(); }

template <class Request, class Reply>
void Unbind(Action<> onUnbound, Action<bool> callback) {
  Request request;
  request.set_device_id(DeviceHelper::GetDeviceId());
  APIManager::Instance().Send<Reply>(request, onUnbound, [callback] { callback(false); });
}

void SignOut(SignInProvider& provider, Action<> forgetId, Action<bool> callback) {
  provider.LogOut([=](const std::string&, const Nexlet::UserInfo*, const Nexlet::SDKError& error) {
    if (!error.Failed()) forgetId();
    callback(!error.Failed());
  });
}

}  // namespace

void AccountManager::BindFacebook(Action<bool> callback, Action<> cancelCallback) {
  if (HasBindFacebook()) return callback(true);
  const auto bind = [this, callback](const std::string& token, int mode) {
    if (token.empty()) return callback(false);
    HasLogin() ? BindFacebookWithServer(token, mode, callback) : LoginWithFacebook(token, mode, callback);
  };
  GetFacebookToken(Guard(this, bind), cancelCallback);
}

void AccountManager::BindApple(Action<bool> callback, Action<> cancelCallback) {
  if (HasBindApple()) return callback(true);
  const auto bind = [this, callback](const std::string& token, const std::string& code) {
    if (token.empty() || code.empty()) return callback(false);
    HasLogin() ? BindAppleWithServer(token, code, callback) : LoginWithApple(token, code, callback);
  };
  GetAppleToken(Guard(this, bind), cancelCallback);
}

// Forgets this player's tokens, and gives the callback for the login as the other.
Action<bool> AccountManager::BeginAccountSwitch(Action<bool> callback) {
  Clear();
  return Guard(this, [this, callback](bool success) {
    // The server's profile may have replaced what the login wrote.
    if (_loginResult) UpdateStorageAfterLogin(*_loginResult);
    callback(success);
  });
}

void AccountManager::BindFacebookWithServer(const std::string& facebookToken, int facebookMode, Action<bool> callback) {
  proto::CBindFacebook request;
  request.set_facebook_token(facebookToken);
  request.set_is_facebook_limited_mode(facebookMode == kLimitedFacebookMode);

  const auto onReply = [this, callback](const proto::SBindFacebook& reply) {
    UpdateStorageAfterBindFacebook(reply);
    StorageManager::Instance().GetOrCreateProfile(callback);
  };
  const auto onError = [=, this](ErrorCode code, const std::string& message, const proto::SBindFacebook*) {
    if (code == ErrorCode::FacebookAlreadyBindedError)
      return LoginWithFacebook(facebookToken, facebookMode, BeginAccountSwitch(callback));
    DebugUtil::Log("bind facebook failure errno {0} errmsg {1}", EnumName(code), message);
    _lastErrorMessage = message;
    callback(false);
  };
  APIManager::Instance().Send<proto::SBindFacebook>(request, Guard(this, onReply), Guard(this, onError));
}

void AccountManager::BindAppleWithServer(const std::string& appleToken, const std::string& code,
                                         Action<bool> callback) {
  proto::CBindApple request;
  request.set_apple_identity_token(appleToken);
  request.set_apple_authorization_code(code);

  const auto onReply = [this, callback](const proto::SBindApple& reply) {
    UpdateStorageAfterBindApple(reply);
    StorageManager::Instance().GetOrCreateProfile(callback);
  };
  const auto onError = [=, this](ErrorCode error, const std::string& message, const proto::SBindApple*) {
    if (error == ErrorCode::AppleIdAlreadyBindedError)
      return LoginWithApple(appleToken, code, BeginAccountSwitch(callback));
    DebugUtil::Log("bind apple failure errno {0} errmsg {1}", EnumName(error), message);
    _lastErrorMessage = message;
    callback(false);
  };
  APIManager::Instance().Send<proto::SBindApple>(request, Guard(this, onReply), Guard(this, onError));
}

void AccountManager::EmailAccountC2SSendAddress(const std::string& emailAddress, EmailCallback callback) {
  proto::CSendEmailVerify request;
  request.set_email(emailAddress);
  APIManager::Instance().Send<proto::SSendEmailVerify>(
      request, [callback] { callback(true, ErrorCode::Success); },
      [callback](ErrorCode code, const std::string&, const proto::SSendEmailVerify*) { callback(false, code); });
}

void AccountManager::EmailAccountBindEmailVerify(const std::string& emailAddress, const std::string& verifyCode,
                                                 EmailCallback callback) {
  proto::CBindEmailVerify request;
  request.set_email(emailAddress);
  request.set_verify(verifyCode);

  const auto onReply = [this, callback](const proto::SBindEmailVerify& reply) {
    UpdateStorageAfterBindEmailVerify(reply);
    StorageManager::Instance().GetOrCreateProfile([callback](bool fetched) { callback(fetched, ErrorCode::Success); });
  };
  APIManager::Instance().Send<proto::SBindEmailVerify>(
      request, Guard(this, onReply),
      [callback](ErrorCode code, const std::string&, const proto::SBindEmailVerify*) { callback(false, code); });
}

void AccountManager::UpdateStorageAfterBindFacebook(const proto::SBindFacebook& reply) {
  StorageCommon& common = Common();
  if (common.FacebookId().empty()) common.SetFacebookId(reply.facebook_id());
  if (common.FacebookName().empty()) common.SetFacebookName(reply.facebook_name());
  if (common.FacebookEmail().empty()) common.SetFacebookEmail(reply.facebook_email());
}

void AccountManager::UpdateStorageAfterBindApple(const proto::SBindApple& reply) {
  if (Common().AppleAccountId().empty()) Common().SetAppleAccountId(reply.apple_account_id());
}

void AccountManager::UpdateStorageAfterBindEmailVerify(const proto::SBindEmailVerify& reply) {
  if (Common().Email().value_or("").empty()) Common().SetEmail(reply.email());
}

void AccountManager::LogoutWithFacebook(Action<bool> callback) {
  const auto signOut = [callback] {
    SignOut(FacebookManager::Instance(), [] { Common().SetFacebookId(""); }, callback);
  };
  Unbind<proto::CUnbindFacebook, proto::SUnbindFacebook>(signOut, callback);
}

void AccountManager::LogoutWithApple(Action<bool> callback) {
  if (!AppleLoginManager::IsCurrentPlatformSupported()) return callback(false);
  const auto signOut = [callback] {
    SignOut(AppleLoginManager::Instance(), [] { Common().SetAppleAccountId(""); }, callback);
  };
  Unbind<proto::CUnbindApple, proto::SUnbindApple>(signOut, callback);
}

void AccountManager::LogoutWithEmailAccount(Action<bool> callback) {
  const auto forget = [callback] {
    Common().SetEmail("");
    callback(true);
  };
  Unbind<proto::CUnbindEmailVerify, proto::SUnbindEmailVerify>(forget, callback);
}

}  // namespace velmora
