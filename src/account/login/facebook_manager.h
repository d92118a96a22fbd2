#pragma once

#include <string>
#include <vector>

#include "account/login/sign_in_provider.h"
#include "framework/core/singleton.h"

namespace velmora {

struct SocialResult;

struct FacebookFriendInfoModel {
  std::string Id;
  std::string Name;
  std::string AvatarUrl;
  int AvatarHeight = 0;
  int AvatarWidth = 0;
  bool Is_sihouette = false;
};

// Facebook: signing in, and for features that want them friend lists, requests and shares.
class FacebookManager : public SignInProvider, public Singleton<FacebookManager> {
 public:
  using Friends = std::vector<FacebookFriendInfoModel>;

  // The answers of RequestFBData. Any other means that the access is lost.
  static constexpr int kAccessAlive = 100, kAccessRenewed = 1;

  FacebookManager();

  void ReauthFacebookToken(Nexlet::UserLoginCallback callback = {});
  // With a token that is not active there is no answer, only the event that asks for a new one.
  void RequestFBData(Action<int> action);
  void CheckGraphAPIError(const SocialResult& result) const;

  // A failure gives an empty list. With no Facebook account bound, the second does not answer.
  void GetFBFriendInGame(Action<const Friends&> action);
  void GetFBFriendInvitable(Action<const Friends&> action);

  // Goes to the first of the ids. Always false, as the outcome is not known yet.
  bool SendRequest(const std::vector<std::string>& facebookIds);
  bool AppRequest(const std::string& message);
  bool FeedShare(const std::string& link, const std::string& linkName, const std::string& linkCaption,
                 const std::string& linkDescription, const std::string& picture, const std::string& mediaSource);
  bool MessangerShare(const std::string& linkUrl, const std::string& imageUrl, const std::string& pageId,
                      const std::string& title, const std::string& subTitle, const std::string& buttonText);

  // The game has no use for these three reports.
  void HandleFacebookDelegate(const SocialResult&) {}
  void HandleFacebookDelegate1(const SocialResult&) {}
  void OnFacebookAuthExpire() {}

  // While set, only the OAuth error of a changed password asks for a new token.
  bool ReauthFacebookAccessTokenCareCode = true;

 private:
  Nexlet::IUserLogin* Service() const override;
  std::vector<int> Permissions() const override;
  void FetchFriends(std::string path, Action<const Friends&> action);
  void OnFriends(Action<const Friends&> action, const SocialResult& result);
};

}  // namespace velmora
