/*
 * Simulates a social network with a few people, one of whom the player signs in as. LogIn and
 * LogInLimited both go through ChoosePerson, which asks in a dialog or answers as scripted, and
 * they differ in the token that they set. Grant also writes the person and the permissions to the
 * preferences, from which Initialize signs in again. Graph calls, events and shared links stay on
 * the device.
 */
#include "platform/phone/social_service.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/canvas/text.h"
#include "engine/core/strings.h"
#include "engine/data/preferences.h"
#include "engine/timing/clock.h"
#include "platform/desktop/system_screens.h"
#include "platform/device.h"
#include "platform/keep_latest.h"

namespace velmora {
namespace {

constexpr char kPersonKey[] = "SimulatedSignIn/person";
constexpr char kPermissionsKey[] = "SimulatedSignIn/permissions";
// Sixty days, or 5,184,000 seconds.
constexpr int64_t kTokenSeconds = 60 * 24 * 60 * 60;
constexpr char kNoNetwork[] = "the network cannot be reached";
// {"exp":4102444800}, which is the year 2100, as Base64url.
constexpr char kLastingClaims[] = "eyJleHAiOjQxMDI0NDQ4MDB9";

}  // namespace

void DesktopSocialService::Initialize(const std::string& appId, Action<> onComplete, Action<bool> onHideGame) {
  _appId = appId;
  _onHideGame = std::move(onHideGame);
  // Restores the sign-in before completion is told, so onComplete already finds the token. Grant
  // dates it anew, so its sixty days start over here. A stored id that is not among people
  // restores nothing.
  if (const Person* person = FindPerson(Preferences::GetString(kPersonKey)))
    Grant(*person, Strings::SplitNonEmpty(Preferences::GetString(kPermissionsKey), ','));
  AnswerLater(Guard(this, [this, onComplete] {
    _initialized = true;
    onComplete();
  }));
}

const DesktopSocialService::Person* DesktopSocialService::FindPerson(const std::string& id) const {
  const auto found = std::ranges::find(people, id, &Person::id);
  return found == people.end() ? nullptr : &*found;
}

// The token is in the form that the local server reads.
void DesktopSocialService::Grant(const Person& person, Names permissions) {
  Preferences::SetString(kPersonKey, person.id);
  Preferences::SetString(kPermissionsKey, Strings::Join(permissions, ","));
  accessToken = {.text = fmt::format("{}:{}:{}", person.id, person.name, person.email),
                 .userId = person.id,
                 .expiration = Clock::UnixSeconds() + kTokenSeconds,
                 .permissions = std::move(permissions)};
}

void DesktopSocialService::LogIn(Access access, Names permissions, ResultHandler onResult) {
  KeepLatest(logIns, access);
  // A bare this is enough, as onChosen runs only inside the guarded conclude.
  ChoosePerson([this, permissions](const Person& person) { Grant(person, permissions); }, std::move(onResult));
}

void DesktopSocialService::LogInLimited(Names, std::string nonce, ResultHandler onResult) {
  const auto identify = [this, nonce](const Person& person) {
    // Nothing is written to the preferences, so unlike the access token this one is not restored
    // by Initialize.
    identityToken = {fmt::format("simulated.{}.{}", kLastingClaims, person.id), nonce, person.id};
  };
  ChoosePerson(identify, std::move(onResult));
}

void DesktopSocialService::ChoosePerson(Action<const Person&> onChosen, ResultHandler onResult) {
  // A scripted failure and a missing network give the same error, and both leave the tokens as
  // they were.
  if (answer == Answer::Fail || !thisDevice->IsOnline())
    return AnswerLater([onResult] { onResult({.error = kNoNetwork}); });

  const Action<const std::string&> conclude = Guard(this, [this, onChosen, onResult](const std::string& button) {
    const bool cancelled = button == "ButtonCancel";
    // Sets the token before onResult, which may read it. Any button but ButtonCancel and
    // ButtonPerson1 means the second person.
    if (!cancelled) onChosen(people.at(button == "ButtonPerson1" ? 0 : 1));
    onResult({.cancelled = cancelled});
  });
  if (answer != Answer::Ask)
    return AnswerLater(
        [conclude, accepted = answer == Answer::Accept] { conclude(accepted ? "ButtonPerson1" : "ButtonCancel"); });

  // Holds its own copy of the hide handler, outside the Guard, so the game is shown again even if
  // the service is replaced while the dialog is open; only conclude is dropped then.
  const auto onAnswer = [conclude, hideGame = _onHideGame](const std::string& button) {
    hideGame(false);
    conclude(button);
  };
  SystemScreens::Ask("SimulatedSignIn", onAnswer, Guard(this, [this](Node& dialog) {
                       _onHideGame(true);
                       for (size_t i = 0; i < 2; ++i) {
                         const Ref<Node> row = dialog.Child(fmt::format("Root/Answers/ButtonPerson{}", i + 1));
                         row->Child<Text>("Name")->SetText(people.at(i).name);
                         row->Child<Text>("Email")->SetText(people.at(i).email);
                       }
                     }));
}

void DesktopSocialService::LogOut() {
  accessToken.reset();
  identityToken.reset();
  // With the keys left in place, the next Initialize would sign the person in again.
  Preferences::DeleteKey(kPersonKey);
  Preferences::DeleteKey(kPermissionsKey);
}

void DesktopSocialService::RefreshAccessToken(Action<> onAnswered) {
  // Signed out or offline, the expiration is left alone; onAnswered is called either way and is
  // not told which.
  if (accessToken && thisDevice->IsOnline()) accessToken->expiration = Clock::UnixSeconds() + kTokenSeconds;
  AnswerLater(std::move(onAnswered));
}

void DesktopSocialService::GraphGet(const std::string&, ResultHandler onResult) {
  SocialResult result;
  // A scripted result serves one call, and wins even offline.
  if (nextGraphResult) {
    result = *std::exchange(nextGraphResult, std::nullopt);
  } else if (!thisDevice->IsOnline()) {
    result.error = kNoNetwork;
  } else if (const Person* person = accessToken ? FindPerson(accessToken->userId) : nullptr) {
    // The path is ignored, so the signed-in person is the answer whatever is asked. Without a
    // token the result goes out as constructed.
    result.members = Json::Object{{"id", person->id}, {"name", person->name}, {"email", person->email}};
  }
  AnswerLater([onResult, result] { onResult(result); });
}

void DesktopSocialService::GraphPost(const std::string& path, std::map<std::string, std::string>,
                                     ResultHandler onResult) {
  // Keeps the path only, so the message of an AppRequest is not recorded.
  KeepLatest(posts, path);
  // The network is looked at when the answer runs, not at the time of the call as in GraphGet.
  AnswerLater([onResult] { onResult({.error = thisDevice->IsOnline() ? "" : kNoNetwork}); });
}

void DesktopSocialService::AppRequest(const std::string& message, ResultHandler onResult) {
  GraphPost("me/apprequests", {{"message", message}}, std::move(onResult));
}

void DesktopSocialService::ShareLink(const SocialLink& link) { thisDevice->SetClipboard(link.url); }

void DesktopSocialService::LogAppEvent(SocialAppEvent event) { KeepLatest(events, std::move(event)); }

void DesktopSocialService::LogPurchase(double price, const std::string& currency,
                                       std::map<std::string, std::string> parameters) {
  // Replaces a "currency" that the caller put among the parameters.
  parameters["currency"] = currency;
  LogAppEvent({"Purchase", price, std::move(parameters)});
}

}  // namespace velmora
