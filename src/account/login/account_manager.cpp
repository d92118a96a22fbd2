#include "account/login/account_manager.h"

#include <charconv>

#include "account/login/apple_login_manager.h"
#include "account/login/facebook_manager.h"
#include "engine/data/preferences.h"
#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "framework/crypto/hashes.h"
#include "framework/device/device_helper.h"
#include "framework/events/sdk_events.h"
#include "framework/settings/configuration_controller.h"
#include "framework/utils/time_utils.h"
#include "liveops/core/ab_test_manager.h"
#include "liveops/core/config_hub/config_hub_manager.h"
#include "network/analytics/bi_manager.h"
#include "network/api_manager.h"
#include "network/player/ab_test_manager.h"
#include "network/remote/changeable_config.h"
#include "proto/account.pb.h"
#include "sdk/plugins/core/native_bridge.h"
#include "storage/device_id.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

StorageCommon* FindCommon() { return StorageManager::FindStorage<StorageCommon>(); }

void Report(CommonGameEventType type, const std::vector<std::string>& params = {}) {
  BIManager::Instance().SendCommonGameEvent(type, params);
}

template <class Event>
void Fire() {
  EventManager::Instance().Trigger<Event>().Trigger();
}

Action<bool> ThenStartABTests(Action<bool> callback) {
  return [callback](bool success) {
    callback(success);
    ABTestManager::Instance().Init();
    ABTest::ABTestManager::Instance().Init();
  };
}

// An empty text is not written to the wire.
void DescribeDevice(proto::CLogin& request) {
  if (const StorageCommon* common = FindCommon()) {
    request.set_adjust_id(common->AdjustId());
    request.set_invite_code(common->InviteCode());
    request.set_idfa(common->Idfa());
    request.set_idfv(common->Idfv());
    request.set_gps_adid(common->Gaid());
    request.set_firebase_instance_id(common->FirebaseInstanceId());
  }
  request.set_group_id(ChangeableConfig::Instance().GetGroups());
  request.set_device_id(DeviceHelper::GetDeviceId());
  request.set_platform(static_cast<proto::Platform>(DeviceHelper::GetPlatform()));
}

void CountActiveDay(StorageActiveData& active) {
  const uint64_t now = DeviceHelper::CurrentTimeMillis() / 1000;
  const uint64_t today = now / kSecondsPerDay;
  const uint64_t last = active.LastActiveTime() / kSecondsPerDay;
  if (today <= last) return;
  active.SetTotalActiveDays(active.TotalActiveDays() + 1);
  active.SetLastActiveTime(now);
  active.SetContinuousActiveDays(today == last + 1 ? active.ContinuousActiveDays() + 1 : 1);
}

}  // namespace

void AccountManager::Init() {
  if (!_inited) InitImmediately();
}

void AccountManager::InitImmediately() {
  _kept.Load();
  if (IsTokenAlive()) {
    _loginStatus = LoginStatus::LOGIN;
    DebugUtil::Log("loginStatus = alive");
  } else if (!RefreshToken().empty()) {
    _loginStatus = LoginStatus::TOKEN_EXPIRED;
    DebugUtil::Log("loginStatus = Refreshing");
  }
  // The profile was loaded before there was a status to ask for. Only a login can give it its player.
  if (const StorageCommon* common = FindCommon(); common && common->PlayerId() == 0 && HasLogin()) OnTokenExpire();
  _inited = true;
}

bool AccountManager::IsTokenAlive() const {
  if (Token().empty()) return false;
  if (!_kept.tokenExpire) return true;
  const std::string& text = *_kept.tokenExpire;
  uint64_t expiry = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), expiry);
  return parsed.ptr == text.data() + text.size() && DeviceHelper::CurrentTimeMillis() < expiry;
}

bool AccountManager::HasBindFacebook() const { return !GetFacebookId().empty(); }

bool AccountManager::HasBindApple() const {
  return AppleLoginManager::IsCurrentPlatformSupported() && FindCommon() && !FindCommon()->AppleAccountId().empty();
}

bool AccountManager::HasBindEmail() const { return FindCommon() && !FindCommon()->Email().value_or("").empty(); }

std::string AccountManager::GetFacebookId() const { return FindCommon() ? FindCommon()->FacebookId() : ""; }

void AccountManager::Login(Action<bool> callback, Action<> cancelCallback) {
  _loginCalled = true;
  if (HasLogin()) {
    if (Preferences::GetInt(kReauthKey) == 1) {
      LoginAfterReauth(ThenStartABTests(callback));
    } else {
      ThenStartABTests(callback)(true);
    }
    ConfigHubManager::Instance().OnLoginSuccess();
  } else if (!RefreshToken().empty()) {
    Relogin(RefreshToken(), callback);
  } else {
    LoginByIdentity(ThenStartABTests(callback), cancelCallback);
  }
}

void AccountManager::LoginAfterReauth(Action<bool> callback) {
  Report(CommonGameEventType::ReauthFacebookAccessTokenPop);
  Fire<ReauthFacebookAccessTokenPopEvent>();
  ReauthFacebookToken(Guard(this, [this, callback](const std::string& token, int mode) {
    if (token.empty()) {
      Report(CommonGameEventType::ReauthFacebookAccessTokenFailure);
      Fire<ReauthFacebookAccessTokenFailureEvent>();
      return callback(false);
    }
    Report(CommonGameEventType::ReauthFacebookAccessTokenSuccess);
    Fire<ReauthFacebookAccessTokenSuccessEvent>();
    Preferences::SetInt(kReauthKey, 0);
    LoginWithFacebook(token, mode, callback);
  }));
}

void AccountManager::LoginByIdentity(Action<bool> callback, Action<> cancelCallback) {
  if (HasBindFacebook()) {
    const auto logIn = [this, callback](const std::string& token, int mode) {
      token.empty() ? callback(false) : LoginWithFacebook(token, mode, callback);
    };
    GetFacebookToken(Guard(this, logIn), cancelCallback);
  } else if (HasBindApple()) {
    const auto logIn = [this, callback](const std::string& token, const std::string& code) {
      token.empty() || code.empty() ? callback(false) : LoginWithApple(token, code, callback);
    };
    GetAppleToken(Guard(this, logIn), cancelCallback);
  } else {
    LoginWithDeviceId(DeviceHelper::GetDeviceId(), callback);
  }
}

void AccountManager::Relogin(const std::string& refreshToken, Action<bool> callback) {
  proto::CLogin request;
  request.set_refresh_token(refreshToken);
  Login(request, callback);
}

void AccountManager::LoginWithDeviceId(const std::string& deviceId, Action<bool> callback) {
  proto::CLogin request;
  request.set_checksum(Sha1::HashEx(deviceId + ConfigurationController::Instance().APIServerSecret()));
  request.set_old_device_id(TarnwellNativeBridge::getDeivceId());
  Login(request, callback);
}

void AccountManager::LoginWithFacebook(const std::string& facebookToken, int facebookMode, Action<bool> callback) {
  proto::CLogin request;
  request.set_facebook_token(facebookToken);
  request.set_is_facebook_limited_mode(facebookMode == kLimitedFacebookMode);
  Login(request, callback);
}

void AccountManager::LoginWithApple(const std::string& identityToken, const std::string& authorizationCode,
                                    Action<bool> callback) {
  proto::CLogin request;
  request.set_apple_identity_token(identityToken);
  request.set_apple_authorization_code(authorizationCode);
  Login(request, callback);
}

void AccountManager::LoginWithEmailAndPassword(const std::string& email, const std::string& password,
                                               Action<bool> callback) {
  proto::CLogin request;
  request.set_email(email);
  request.set_password(password);
  Login(request, callback);
}

void AccountManager::LoginWithEmailAndVerifyCode(const std::string& email, const std::string& verifyCode,
                                                 Action<bool> callback) {
  proto::CLogin request;
  request.set_email(email);
  request.set_verify(verifyCode);
  Login(request, callback);
}

void AccountManager::Login(proto::CLogin request, Action<bool> callback) {
  if (_loginStatus == LoginStatus::LOGIN_LOCKING) {
    DebugUtil::Log("LOGIN_LOCKING");
    return callback(false);
  }
  _loginStatus = LoginStatus::LOGIN_LOCKING;
  DescribeDevice(request);
  Report(CommonGameEventType::LoginStart);

  const auto onReply = [this, callback](const proto::SLogin& reply) {
    Report(CommonGameEventType::LoginSuccess);
    OnLoginSuccess(reply);
    StorageManager::Instance().GetOrCreateProfile(callback);
  };
  const auto onError = [this, callback](ErrorCode code, const std::string& message, const proto::SLogin*) {
    Report(CommonGameEventType::LoginFailure, {std::string(EnumName(code)), message});
    _loginStatus = LoginStatus::LOGOUT;
    DebugUtil::Log("login failed errno = {0} errmsg = {1}", EnumName(code), message);
    callback(false);
  };
  APIManager::Instance().Send<proto::SLogin>(request, Guard(this, onReply), Guard(this, onError));
}

void AccountManager::GetUser(SignInProvider& provider, const char* noUserMessage,
                             Action<const Nexlet::UserInfo&> callback, Action<> cancelCallback) {
  const auto onAnswer = [=, this](const std::string&, const Nexlet::UserInfo* user, const Nexlet::SDKError& error) {
    if (error.err == Nexlet::Constants::kErrorUserCanceled && cancelCallback) return cancelCallback();
    if (user && !error.Failed()) return callback(*user);
    _lastErrorMessage = error.Failed() ? error.errmsg : noUserMessage;
    callback(Nexlet::UserInfo());
  };
  if (provider.IsLoggedIn()) return onAnswer({}, provider.GetUserInfo(), {});
  provider.Login(Guard(this, onAnswer));
}

void AccountManager::GetFacebookToken(FacebookTokenCallback callback, Action<> cancelCallback) {
  const auto onUser = [callback](const Nexlet::UserInfo& user) { callback(user.userToken, user.facebookMode); };
  GetUser(FacebookManager::Instance(), "IsLoggedInAndEmptyFacebookToken", onUser, cancelCallback);
}

void AccountManager::GetAppleToken(AppleTokenCallback callback, Action<> cancelCallback) {
  const auto onUser = [callback](const Nexlet::UserInfo& user) {
    callback(user.appleIdentityToken, user.appleAuthorizationCode);
  };
  GetUser(AppleLoginManager::Instance(), "IsLoggedInAndEmptyAppleToken", onUser, cancelCallback);
}

void AccountManager::ReauthFacebookToken(FacebookTokenCallback callback) {
  const auto onAnswer = [=, this](const std::string&, const Nexlet::UserInfo* user, const Nexlet::SDKError& error) {
    if (user && !error.Failed()) return callback(user->userToken, user->facebookMode);
    _lastErrorMessage = error.errmsg;
    callback("", 0);
  };
  FacebookManager::Instance().ReauthFacebookToken(Guard(this, onAnswer));
}

void AccountManager::OnLoginSuccess(const proto::SLogin& reply) {
  _kept = {reply.token(), reply.refresh_token(), std::to_string(DeviceHelper::CurrentTimeMillis() + reply.expire())};
  _kept.Save();
  _loginStatus = LoginStatus::LOGIN;
  _loginResult = std::make_shared<const proto::SLogin>(reply);
  UpdateStorageAfterLogin(reply);

  Fire<LoginEvent>();
  APIManager::Instance().HeartBeat();
  APIManager::Instance().CloseWebsockets();
  ChangeableConfig::Instance().SetGroupId(reply.group_id());
  ConfigHubManager::Instance().OnLoginSuccess();
}

void AccountManager::UpdateStorageAfterLogin(const proto::SLogin& reply) {
  StorageCommon& common = *StorageManager::GetStorage<StorageCommon>();
  if (common.PlayerId() != reply.player_id()) common.Extensions().Clear();
  common.SetPlayerId(reply.player_id());

  if (!reply.facebook_id().empty()) common.SetFacebookId(reply.facebook_id());
  if (!reply.facebook_name().empty()) common.SetFacebookName(reply.facebook_name());
  if (!reply.facebook_email().empty()) common.SetFacebookEmail(reply.facebook_email());
  if (!reply.email().empty()) common.SetEmail(reply.email());

  if (common.InstalledAt() == 0) common.SetInstalledAt(reply.timestamp());
  if (common.Adid().empty()) common.SetAdid(SystemInfomation::GetADID());
  if (common.Country().empty()) common.SetCountry(reply.region().country_code());
  if (common.Region().empty()) common.SetRegion(reply.region().region_code());
  if (common.TimeZone().empty()) common.SetTimeZone(reply.region().time_zone());
  if (common.AppleAccountId().empty()) common.SetAppleAccountId(reply.apple_account_id());
}

void AccountManager::OnTokenExpire() {
  _kept.token.reset();
  _kept.tokenExpire.reset();
  _kept.Save();
  // With nothing to refresh it with, only a new login helps.
  if (HasLogin()) _loginStatus = RefreshToken().empty() ? LoginStatus::LOGOUT : LoginStatus::TOKEN_EXPIRED;
}

void AccountManager::OnRefreshTokenExpire() {
  _kept.refreshToken.reset();
  _kept.Save();
  _loginStatus = LoginStatus::LOGOUT;
  Fire<AccountLoginOtherDeviceEvent>();
  Report(CommonGameEventType::AccountLoginOtherDevice);
}

void AccountManager::Clear() {
  _kept = {};
  _kept.Save();
  _loginStatus = LoginStatus::LOGOUT;
}

void AccountManager::Update() {
  LogInAgainWhenDue();
  if (_loginStatus == LoginStatus::TOKEN_EXPIRED)
    Relogin(RefreshToken(), [](bool success) { DebugUtil::Log("relogin result = {0}", success); });
  CountActiveDayWhenDue();
}

void AccountManager::LogInAgainWhenDue() {
  if (!_loginCalled || _loginStatus != LoginStatus::LOGOUT) return;
  _autoLoginTimer += Time::DeltaTime();
  if (_autoLoginTimer <= AUTO_LOGIN_INTERVAL || !APIManager::Instance().HasNetwork()) return;
  _autoLoginTimer = 0;
  Login([](bool success) { DebugUtil::Log("AutoLogin result = {0}", success); });
}

void AccountManager::CountActiveDayWhenDue() {
  constexpr float kCheckSeconds = 20;
  _refreshActiveTimer += Time::DeltaTime();
  if (_refreshActiveTimer <= kCheckSeconds) return;
  _refreshActiveTimer = 0;
  if (StorageCommon* common = FindCommon()) CountActiveDay(common->ActiveData());
}

}  // namespace velmora
