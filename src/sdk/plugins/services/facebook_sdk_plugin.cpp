/*
 * Signs players in through the social service, keeps the user, and reports outcomes through the
 * login dispatcher. Limited mode works with an identity token that is checked here for its nonce,
 * form and expiry; the classic mode works with an access token and its permissions. Login,
 * ReauthToken and ChangePermission start a request, and their handlers read the token from the
 * service, update `_userInfo` and then call Report. Initialize must come before a limited login,
 * since it loads the configured nonce. App events are sent only once the service is initialized.
 */
#include "sdk/plugins/services/facebook_sdk_plugin.h"

#include <algorithm>

#include "engine/core/strings.h"
#include "engine/timing/clock.h"
#include "framework/crypto/encoding.h"
#include "sdk/plugins/core/collection_extensions.h"
#include "sdk/plugins/core/hubs.h"
#include "sdk/plugins/core/plugin_config.h"

namespace velmora::Nexlet {
namespace {

using namespace Constants;
using IEnumerableExtensions::CheckContains;
using Names = SocialService::Names;

constexpr char kPublishActions[] = "publish_actions";

SocialService& Service() { return *socialService; }

Names DecodePermission(const std::vector<int>& codes) {
  Names names;
  // This line assigns where the next two append, so it has to stay first: further down it would
  // wipe out the names already added. A code that is not listed here is ignored.
  if (CheckContains(codes, kUserPermissionBasicInfo)) names = {"public_profile", "email"};
  if (CheckContains(codes, kUserPermissionPublish)) names.push_back(kPublishActions);
  if (CheckContains(codes, kUserPermissionFriendList)) names.push_back("user_friends");
  return names;
}

std::vector<int> EncodePermission(const Names& granted) {
  for (const std::string& name : granted) DebugUtil::Log("FacebookSDKPlugin ----> permission {0}", name);
  std::vector<int> codes{kUserPermissionPublish};
  if (CheckContains(granted, "public_profile")) codes.push_back(kUserPermissionBasicInfo);
  if (CheckContains(granted, "publish")) codes.push_back(kUserPermissionPublish);
  if (CheckContains(granted, "user_friends")) codes.push_back(kUserPermissionFriendList);
  return codes;
}

void LogInClassic(const Names& names, SocialService::ResultHandler onResult) {
  using Access = SocialService::Access;
  // One publish permission turns the whole request into a publish login, even if read permissions
  // are asked for with it.
  Service().LogIn(CheckContains(names, kPublishActions) ? Access::Publish : Access::Read, names, std::move(onResult));
}

// Base64url writes "-" and "_" for "+" and "/", and may leave out the padding that Base64::Decode
// is given here. "YQ" has 2 characters, so (4 - 2) % 4 adds two "=" and "YQ==" decodes to "a". The
// outer % 4 keeps a text of full length, such as 8, from getting four.
std::string DecodeBase64Url(std::string_view text) {
  std::string standard = Strings::Replace(Strings::Replace(text, "-", "+"), "_", "/");
  standard.append((4 - standard.size() % 4) % 4, '=');
  // A remainder of 1 cannot occur in base64, because even a single byte takes two characters. Such
  // a text is refused before it is decoded.
  const auto bytes = text.size() % 4 == 1 ? std::nullopt : Base64::Decode(standard);
  if (!bytes) throw std::invalid_argument("Illegal base64url string!");
  return *bytes;
}

// The try covers the whole function: an exception while the claims are decoded or read counts as
// an invalid token and does not reach the login. Claims without "exp" are refused too.
bool ClaimsHold(std::string_view encodedClaims) try {
  const Json claims = Json::Parse(DecodeBase64Url(encodedClaims));
  if (!claims.Contains("exp")) return false;
  const int64_t expiration = claims["exp"].AsInt64(), now = Clock::UnixSeconds();
  DebugUtil::Log("facebook limited token, Expiration: {0}, UtcNow: {1}, isE={2}", expiration, now, expiration > now);
  // The moment of expiry is already too late: at time 1000 a token with "exp" 1000 is refused, and
  // one with 1001 holds.
  return expiration > now;
} catch (const std::exception& error) {
  DebugUtil::Log("facebook token error format = {0}", error);
  return false;
}

SDKError ChannelError(const SocialResult& result) { return {kErrorChannelError, -1, result.error}; }

// Why a login, heard by the named handler, left no valid token.
SDKError LoginFailure(const std::string& handler, const SocialResult& result, const char* cancelledText) {
  // Cancelling is tested before the error text, so a result that has both is reported as the
  // user's cancel.
  if (result.cancelled) {
    DebugUtil::Log("FacebookSDKPlugin.{0} ----> login canceled", handler);
    return {kErrorUserCanceled, 0, cancelledText};
  }
  DebugUtil::Log("FacebookSDKPlugin.{0} ----> login error {1}", handler, result.error);
  return ChannelError(result);
}

}  // namespace

void FacebookSDKPlugin::Initialize() {
  pluginDefine = {"", FaceBook, "1.0"};
  const auto config = PluginsInfoManager::Instance().GetPluginConfig<FacebookConfigInfo>(FaceBook);
  if (config) _nonce = config->LimitedLoginNonce;
  // Used both directly and as the callback of the service's own start. It asks again whether the
  // service is initialized, because that callback may also follow a failed start.
  const auto activate = [] {
    if (Service().IsInitialized()) return Service().ActivateApp();
    DebugUtil::LogWarning("FacebookSDKPlugin ----> Failed to Initialize Facebook SDK");
  };
  // An initialized service is only activated, not started a second time.
  if (Service().IsInitialized()) {
    activate();
  } else {
    Service().Initialize(config ? config->AppID : "", activate, Bind(this, &FacebookSDKPlugin::OnHideGame));
  }
  DebugUtil::Log("FacebookSDKPlugin.Initialize ----> the fb appId is {0}", GetAppId());
}

bool FacebookSDKPlugin::IsTokenExists() const {
  if (IsFacebookLimitedLoginMode()) return IsLimitedTokenExists();
  const auto token = GetAccessToken();
  // The expiry is in Unix seconds, and as in ClaimsHold a token that expires right now is no
  // longer valid.
  return token && token->expiration > Clock::UnixSeconds();
}

bool FacebookSDKPlugin::IsLimitedTokenExists() const {
  const auto token = Service().IdentityToken();
  if (!token) return false;
  // StartLogin sends this nonce with the limited request, so a token that carries another one does
  // not belong to such a request and is refused.
  if (token->nonce != _nonce) {
    DebugUtil::Log("facebook token nonce check error!nonce={0}", token->nonce);
    return false;
  }
  // A JWT has three parts divided by dots: header, claims and signature. The expiry is in the
  // claims, hence the middle part.
  const auto parts = Strings::Split(token->text, '.');
  if (parts.size() == 3) return ClaimsHold(parts[1]);
  DebugUtil::Log("facebook Token is not valid JWT");
  return false;
}

// Needs an access token, which it reads without a test; Login calls it only in classic mode and
// after IsTokenExists. An empty list of wanted permissions is always satisfied.
bool FacebookSDKPlugin::HasPermissions(const Names& wanted) const {
  const Names granted = GetAccessToken()->permissions;
  const auto missing = IEnumerableExtensions::Select(wanted, [&](auto& name) { return !CheckContains(granted, name); });
  for (const std::string& name : missing)
    DebugUtil::Log("FacebookSDKPlugin.Login ----> permission {0} requested is not exists", name);
  return missing.empty();
}

void FacebookSDKPlugin::StartLogin(const std::vector<int>& permissions, SocialService::ResultHandler onResult) const {
  if (IsFacebookLimitedLoginMode()) return Service().LogInLimited(DecodePermission(permissions), _nonce, onResult);
  LogInClassic(DecodePermission(permissions), onResult);
}

// The callers must have seen IsTokenExists return true, because value() relies on the token of the
// current mode. The user is built anew, so a name and email from an earlier RefreshUserInfo are
// gone until the next refresh.
void FacebookSDKPlugin::TakeUserFromToken() {
  UserInfo user{.status = kLoginStatusUserLogin, .facebookMode = static_cast<int>(_mode)};
  if (IsFacebookLimitedLoginMode()) {
    const SocialIdentityToken token = Service().IdentityToken().value();
    user.userId = token.userId;
    user.userToken = token.text;
  } else {
    const SocialAccessToken token = GetAccessToken().value();
    user.userId = token.userId;
    user.userToken = token.text;
    user.userPermissions = EncodePermission(token.permissions);
  }
  _userInfo = std::move(user);
}

// Listeners get a copy: one of them may well log out.
void FacebookSDKPlugin::Report(UserLoginDispatcher::Event UserLoginDispatcher::* event, const SDKError& error) const {
  const std::optional<UserInfo> user = _userInfo;
  (PluginHubs::Instance().LoginDispatcher().*event)(FaceBook, user ? &*user : nullptr, error);
}

void FacebookSDKPlugin::Login(const std::vector<int>& allPermission) {
  DebugUtil::Log("FacebookSDKPlugin.Login");
  if (IsTokenExists()) {
    const bool limited = IsFacebookLimitedLoginMode();
    DebugUtil::Log("FacebookSDKPlugin.Login {0}----> there is a existing token", limited ? "LIMITED " : "");
    // In limited mode a valid token is enough, with no comparison of permissions. An empty result
    // sends this shortcut through the same handler as a real login, so listeners are told in the
    // same way. If a classic token lacks "user_friends" and the player cancels the new request,
    // OnLoginResult still reports success, because the old token is valid.
    if (limited || HasPermissions(DecodePermission(allPermission))) return OnLoginResult({});
    DebugUtil::Log("FacebookSDKPlugin.Login ----> because permission not satisfy, we still will login.");
  }
  StartLogin(allPermission, Bind(this, &FacebookSDKPlugin::OnLoginResult));
}

// A valid token is a success, whatever the result says.
void FacebookSDKPlugin::OnLoginResult(const SocialResult& result) {
  if (!IsTokenExists()) {
    const char* handler = IsFacebookLimitedLoginMode() ? "LimitedAuthCallback" : "AuthCallback";
    return Report(&UserLoginDispatcher::onLoginOver, LoginFailure(handler, result, "user canceled"));
  }
  TakeUserFromToken();
  Report(&UserLoginDispatcher::onLoginOver);
}

void FacebookSDKPlugin::ReauthToken(const std::vector<int>& allPermission) {
  DebugUtil::Log("facebooksdk ReauthToken 1");
  StartLogin(allPermission, Bind(this, &FacebookSDKPlugin::OnReauthResult));
}

void FacebookSDKPlugin::OnReauthResult(const SocialResult& result) {
  // Cancelling is tested here as well, unlike in OnLoginResult: the old token is often still
  // valid, and without the test a cancelled renewal would pass for a success.
  if (result.cancelled || !IsTokenExists()) {
    const char* handler = IsFacebookLimitedLoginMode() ? "LimitedReAuthCallback" : "ReAuthCallback";
    return Report(&UserLoginDispatcher::onReauthAccessTokenOver,
                  LoginFailure(handler, result, "ReAuthCallback user canceled"));
  }
  TakeUserFromToken();
  Report(&UserLoginDispatcher::onReauthAccessTokenOver);
}

void FacebookSDKPlugin::ChangePermission(const std::vector<int>& allPermission) {
  DebugUtil::Log("FacebookSDKPlugin.ChangePermission");
  // Permissions belong to the access token, so this takes the classic login in either mode.
  LogInClassic(DecodePermission(allPermission), Bind(this, &FacebookSDKPlugin::OnPermissionResult));
}

void FacebookSDKPlugin::OnPermissionResult(const SocialResult& result) {
  constexpr auto kEvent = &UserLoginDispatcher::onChangePermissionOver;
  // Here the result is judged before the token, because the token from before the request may
  // still be there and says nothing about this one.
  if (result.cancelled) {
    DebugUtil::Log("FacebookSDKPlugin.PermissionCallback ----> permission canceled");
    return Report(kEvent, {kErrorUserCanceled, 0, "user canceled"});
  }
  if (!result.error.empty()) {
    DebugUtil::Log("FacebookSDKPlugin.PermissionCallback ----> permisssion error " + result.error);
    return Report(kEvent, ChannelError(result));
  }
  const auto token = GetAccessToken();
  if (!token) return Report(kEvent, {kErrorUnknown, 0, "result is null, but token is illigal, this shouldn't happen"});
  // A user may be missing when the permissions are granted, so one is made. An existing user is
  // updated in place and keeps the name and email, which TakeUserFromToken would drop.
  if (!_userInfo) _userInfo.emplace();
  _userInfo->userToken = token->text;
  _userInfo->userId = token->userId;
  _userInfo->status = kLoginStatusUserLogin;
  _userInfo->userPermissions = EncodePermission(token->permissions);
  Report(kEvent);
}

void FacebookSDKPlugin::RefreshUserInfo() {
  DebugUtil::Log("FacebookSDKPlugin.Refreshing UserInfo");
  Service().GraphGet("/me?fields=name,id,email,picture", Bind(this, &FacebookSDKPlugin::OnUserInfoResult));
}

void FacebookSDKPlugin::OnUserInfoResult(const SocialResult& result) {
  constexpr auto kEvent = &UserLoginDispatcher::onRefreshUserInfoOver;
  if (result.cancelled) return Report(kEvent, {kErrorUserCanceled, 0, "canceled"});
  if (!result.error.empty()) return Report(kEvent, ChannelError(result));
  // The reply only completes a stored user. There may be none if nobody has logged in, or if
  // Logout ran while the request was under way.
  if (!_userInfo) return Report(kEvent, {kErrorNotLogin, 0, "should login first"});
  // A member that is not a string gives an empty text, so a reply without a usable email still
  // refreshes the name.
  const auto text = [&](const char* name) {
    return result.members[name].IsString() ? result.members[name].AsString() : "";
  };
  _userInfo->userName = text("name");
  _userInfo->email = text("email");
  Report(kEvent);
}

bool FacebookSDKPlugin::CheckLoggedIn() const {
  DebugUtil::Log("FacebookSDKPlugin ----> logged in: {0}, has user: {1}", Service().IsLoggedIn(),
                 _userInfo.has_value());
  // Both are needed: the service may hold a session before a handler here has filled `_userInfo`.
  return Service().IsLoggedIn() && _userInfo;
}

void FacebookSDKPlugin::Logout() {
  Service().LogOut();
  // Cleared before Report, so the logout listeners receive a null user.
  _userInfo.reset();
  Report(&UserLoginDispatcher::onLogoutOver);
}

void FacebookSDKPlugin::LogAppEvent(SocialAppEvent event) {
  // An event that comes before the service is initialized is dropped, not kept for later.
  if (Service().IsInitialized()) Service().LogAppEvent(std::move(event));
}

void FacebookSDKPlugin::LogAdEvent(AD_Type adType, AD_Event_Type eventType) {
  if (adType != AD_Type::Interstitial && adType != AD_Type::RewardVideo)
    return DebugUtil::LogWarning("Ad Type Not Supported");
  // Only Click has a name of its own; any other event type is counted as an impression.
  LogAppEvent({eventType == AD_Event_Type::Click ? "AdClick" : "AdImpression", 1, {{"ad_type", ReportedName(adType)}}});
}

void FacebookSDKPlugin::LogPurchaseEvent(double price, const std::string& currency, const std::string& productID) {
  // Purchases have their own call in the service and bypass LogAppEvent, so the test for
  // initialization is repeated here.
  if (Service().IsInitialized()) Service().LogPurchase(price, currency, {{"product_id", productID}});
}

}  // namespace velmora::Nexlet
