/*
 * Connects the game to Facebook for sign-in, friend lists, requests and shares. Sign-in runs
 * through the base class, which gets the login, logout and reauthorization events of one hub. A
 * friend query first passes RequestFBData, which checks the access token and then the data access;
 * FetchFriends then asks the graph, and OnFriends turns the reply into a list. Graph errors go to
 * analytics and may raise the event that asks for a new token. Requests and shares go out without
 * those checks.
 */
#include "account/login/facebook_manager.h"

#include "account/login/account_manager.h"
#include "engine/core/utf8.h"
#include "engine/scene/engine.h"
#include "framework/events/sdk_events.h"
#include "framework/settings/configuration_controller.h"
#include "network/analytics/bi_manager.h"
#include "platform/phone/social_service.h"
#include "proto/bi.pb.h"
#include "sdk/plugins/core/hubs.h"
#include "sdk/plugins/core/native_bridge.h"
#include "sdk/plugins/sdk.h"

namespace velmora {
namespace {

template <class Event>
void Announce(CommonGameEventType type) {
  EventManager::Instance().Trigger<Event>().Trigger();
  BIManager::Instance().SendCommonGameEvent(type, {});
}

// The graph gives some members now as numbers and now as texts.
std::string TextOf(const Json& value) {
  // Null becomes an empty text, while the number 190 and the text "190" both give "190", so
  // callers can compare codes and flags without knowing which form arrived.
  if (value.IsNull()) return {};
  return value.IsString() ? value.AsString() : value.Dump();
}

FacebookFriendInfoModel ReadFriend(const Json& entry) {
  const Json& picture = entry["picture"]["data"];
  return {.Id = TextOf(entry["id"]),
          .Name = TextOf(entry["name"]),
          .AvatarUrl = TextOf(picture["url"]),
          .AvatarHeight = picture["height"].IsNumber() ? picture["height"].AsInt() : 0,
          .AvatarWidth = picture["width"].IsNumber() ? picture["width"].AsInt() : 0,
          .Is_sihouette = TextOf(picture["is_silhouette"]) == "true"};
}

void LogRawResult(const SocialResult& result) { DebugUtil::Log("{0}", result.members.Dump()); }

}  // namespace

FacebookManager::FacebookManager() {
  Nexlet::UserLoginDispatcher& hub = Nexlet::PluginHubs::Instance().LoginDispatcher();
  ListenTo(hub.onLoginOver);
  ListenTo(hub.onLogoutOver);
  ListenTo(hub.onReauthAccessTokenOver);
}

Nexlet::IUserLogin* FacebookManager::Service() const { return Nexlet::SDK::GetInstance().LoginService(); }

std::vector<int> FacebookManager::Permissions() const {
  return ConfigurationController::Instance().SocialLoginPermissions();
}

void FacebookManager::ReauthFacebookToken(Nexlet::UserLoginCallback callback) {
  if (Nexlet::IUserLogin* service = BeginRequest(std::move(callback))) service->ReauthToken(Permissions());
}

// The token is checked before the data access. Live access answers at once, inside this call, with
// 100; expired access raises the popup event and leaves the answer to the native bridge, so
// callers must cope with both timings.
void FacebookManager::RequestFBData(Action<int> action) {
  if (!TarnwellNativeBridge::isFaceBookAccessTokenActive())
    return Announce<ReauthFacebookAccessTokenComfirmEvent>(CommonGameEventType::ReauthFacebookAccessTokenComfirm);
  if (!TarnwellNativeBridge::isFacebookDataAccessExpired()) return action(kAccessAlive);
  Announce<ReauthFacebookDataAccessPopEvent>(CommonGameEventType::ReauthFacebookDataAccessPop);
  TarnwellNativeBridge::ReauthorizeFacebookDataAccess(action);
}

void FacebookManager::GetFBFriendInGame(Action<const Friends&> action) {
  if (!AccountManager::Instance().HasBindFacebook()) return action(Friends());
  // The list belongs to the code that reports it and is gone once the handler returns, so the
  // posted task captures its own copy. Without a bound account the empty answer comes inside the
  // call instead.
  FetchFriends("me/friends?fields=id,name,picture",
               [action](const Friends& friends) { Engine::Instance().Post([action, friends] { action(friends); }); });
}

// Unlike the in-game list, this one reaches the handler directly and by reference, so a handler
// that wants to keep it must copy it.
void FacebookManager::GetFBFriendInvitable(Action<const Friends&> action) {
  if (AccountManager::Instance().HasBindFacebook())
    FetchFriends("/me/invitable_friends?fields=id,name,picture", action);
}

void FacebookManager::FetchFriends(std::string path, Action<const Friends&> action) {
  RequestFBData(Guard(this, [this, path, action](int access) {
    // Renewed access (1) is announced and then falls through to the query, as live access (100)
    // does without an announcement. Any other value, such as 0, announces the failure and answers
    // with an empty list, and the graph is not asked.
    if (access == kAccessRenewed) {
      Announce<ReauthFacebookDataAccessSuccessEvent>(CommonGameEventType::ReauthFacebookDataAccessSuccess);
    } else if (access != kAccessAlive) {
      Announce<ReauthFacebookDataAccessFailureEvent>(CommonGameEventType::ReauthFacebookDataAccessFailure);
      return action(Friends());
    }
    socialService->GraphGet(path, Bind(this, &FacebookManager::OnFriends, action));
  }));
}

void FacebookManager::OnFriends(Action<const Friends&> action, const SocialResult& result) {
  Friends friends;
  if (!result.error.empty()) {
    DebugUtil::Log("Error fetching friends : {0}", result.error);
    // The caller gets its empty list before the error is examined, so its handler has already run
    // when the event for a new token is raised.
    action(friends);
    return CheckGraphAPIError(result);
  }
  if (const Json& data = result.members["data"]; data.IsArray()) {
    for (const Json& entry : data.Items()) friends.push_back(ReadFriend(entry));
    DebugUtil::Log("Friends Count = {0}", friends.size());
  }
  action(friends);
}

void FacebookManager::CheckGraphAPIError(const SocialResult& result) const {
  proto::BiEventCommon::ErrorEvent report;
  report.set_error_name("FacebookGraphAPIError");
  report.set_errmsg(Format("error : {0} result : {1}", result.error, result.members.Dump()));
  BIManager::Instance().SendErrorEvent(report);
  // The analytics report has gone out by now, so a reply that is no object is still counted; it
  // just has no fields to look into.
  if (!result.members.IsObject()) return DebugUtil::Log("FB.API error json format = {0}", result.members.Dump());

  const Json& error = result.members["error"];
  const std::string code = TextOf(error["code"]);
  if (code.empty() || Utf8::ToLower(TextOf(error["type"])) != "oauthexception") return;
  // Code 190 with subcode 460 and type "OAuthException" raises the event whatever the flag says.
  // Code 190 with another subcode raises it only when ReauthFacebookAccessTokenCareCode is false.
  const bool passwordChanged = code == "190" && TextOf(error["error_subcode"]) == "460";
  if (passwordChanged || !ReauthFacebookAccessTokenCareCode)
    EventManager::Instance().Trigger<ReauthFacebookAccessTokenComfirmEvent>().Trigger();
}

bool FacebookManager::SendRequest(const std::vector<std::string>& facebookIds) {
  // Calling front() on an empty vector is undefined, so this check must stay ahead of the post.
  if (facebookIds.empty()) return false;
  socialService->GraphPost(facebookIds.front() + "/apprequests", {{"action_type", "SEND"}, {"message", "Come play"}},
                           &LogRawResult);
  return false;
}

bool FacebookManager::AppRequest(const std::string& message) {
  socialService->AppRequest(message, &LogRawResult);
  // True means only that the request was handed over; its outcome is just logged later.
  return true;
}

bool FacebookManager::FeedShare(const std::string& link, const std::string& linkName, const std::string&,
                                const std::string& linkDescription, const std::string& picture, const std::string&) {
  // The caption and the media source are accepted but not passed on.
  socialService->ShareLink({.url = link, .title = linkName, .description = linkDescription, .photo = picture});
  return true;
}

bool FacebookManager::MessangerShare(const std::string& linkUrl, const std::string& imageUrl, const std::string& pageId,
                                     const std::string& title, const std::string& subTitle,
                                     const std::string& buttonText) {
  return TarnwellNativeBridge::FBMessagerShare(linkUrl, imageUrl, pageId, title, subTitle, buttonText);
}

}  // namespace velmora
