#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/core/wiring.h"
#include "engine/data/json.h"

namespace velmora {

struct SocialAccessToken {
  std::string text;
  std::string userId;
  // Unix seconds.
  int64_t expiration = 0;
  std::vector<std::string> permissions;
};

// What a limited login gives: a signed identity, bound to the nonce that was asked with.
struct SocialIdentityToken {
  std::string text;
  std::string nonce;
  std::string userId;
};

struct SocialResult {
  bool cancelled = false;
  std::string error;
  // The answer to a graph request.
  Json members;
};

struct SocialLink {
  std::string url;
  std::string title;
  std::string description;
  std::string photo;
};

struct SocialAppEvent {
  std::string name;
  std::optional<double> value = {};
  std::map<std::string, std::string> parameters = {};
};

// The outside social network: sign-in, the user's details, and app events. It answers on the main thread.
class SocialService : public std::enable_shared_from_this<SocialService> {
 public:
  using Names = std::vector<std::string>;
  using ResultHandler = Action<const SocialResult&>;
  enum class Access { Read, Publish };

  // `onHideGame` is given true while the service covers the game.
  virtual void Initialize(const std::string& appId, Action<> onComplete, Action<bool> onHideGame) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ActivateApp() {}
  virtual std::string AppId() const = 0;

  virtual void LogIn(Access access, Names permissions, ResultHandler onResult) = 0;
  virtual void LogInLimited(Names permissions, std::string nonce, ResultHandler onResult) = 0;
  virtual void LogOut() = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual std::optional<SocialAccessToken> AccessToken() const = 0;
  virtual std::optional<SocialIdentityToken> IdentityToken() const = 0;
  virtual void RefreshAccessToken(Action<> onAnswered) = 0;
  virtual void GraphGet(const std::string& path, ResultHandler onResult) = 0;
  virtual void GraphPost(const std::string& path, std::map<std::string, std::string> form, ResultHandler onResult) = 0;
  virtual void AppRequest(const std::string& message, ResultHandler onResult) = 0;
  virtual void ShareLink(const SocialLink& link) = 0;

  virtual void LogAppEvent(SocialAppEvent event) = 0;
  virtual void LogPurchase(double price, const std::string& currency,
                           std::map<std::string, std::string> parameters) = 0;
};

// Signs in as one of two made-up people, chosen in a simulated dialog, and stays signed in between runs.
class DesktopSocialService final : public SocialService {
 public:
  struct Person {
    std::string id, name, email;
  };
  // Any but Ask answers without a dialog; Accept signs in as the first person.
  enum class Answer { Ask, Accept, Cancel, Fail };

  void Initialize(const std::string& appId, Action<> onComplete, Action<bool> onHideGame) override;
  bool IsInitialized() const override { return _initialized; }
  std::string AppId() const override { return _appId; }

  void LogIn(Access access, Names permissions, ResultHandler onResult) override;
  void LogInLimited(Names permissions, std::string nonce, ResultHandler onResult) override;
  void LogOut() override;
  bool IsLoggedIn() const override { return accessToken || identityToken; }
  std::optional<SocialAccessToken> AccessToken() const override { return accessToken; }
  std::optional<SocialIdentityToken> IdentityToken() const override { return identityToken; }
  void RefreshAccessToken(Action<> onAnswered) override;
  void GraphGet(const std::string& path, ResultHandler onResult) override;
  // The made-up people have no friends to reach: a request is only noted, and a link goes to the clipboard.
  void GraphPost(const std::string& path, std::map<std::string, std::string> form, ResultHandler onResult) override;
  void AppRequest(const std::string& message, ResultHandler onResult) override;
  void ShareLink(const SocialLink& link) override;

  void LogAppEvent(SocialAppEvent event) override;
  void LogPurchase(double price, const std::string& currency, std::map<std::string, std::string> parameters) override;

  Answer answer = Answer::Ask;
  std::vector<Person> people = {{"1001", "Robin Maple", "robin@velmora.example"},
                                {"1002", "Sam Willow", "sam@velmora.example"}};
  std::optional<SocialAccessToken> accessToken;
  std::optional<SocialIdentityToken> identityToken;
  // Given to the next graph request in place of the person's details.
  std::optional<SocialResult> nextGraphResult;
  std::deque<Access> logIns;
  std::deque<std::string> posts;
  std::deque<SocialAppEvent> events;

 private:
  void ChoosePerson(Action<const Person&> onChosen, ResultHandler onResult);
  void Grant(const Person& person, Names permissions);
  const Person* FindPerson(const std::string& id) const;

  bool _initialized = false;
  std::string _appId;
  Action<bool> _onHideGame;
};

// The desktop's, until another is set. Never destroyed: a service may still answer while the program ends.
inline auto& socialService = *new Port<SocialService, DesktopSocialService>("SocialService");

}  // namespace velmora
