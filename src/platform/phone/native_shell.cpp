/*
 * Answers the phone methods that are called by name, through a table of small functions over the
 * device, the social service and simulated dialogs. A call is noted first, then a scripted answer
 * is looked for, then the table. The privacy popup and the tracking prompt return null and report
 * the user's choice through SendToReceiver instead.
 */
#include "platform/phone/native_shell.h"

#include <algorithm>

#include "engine/canvas/button.h"
#include "engine/canvas/text.h"
#include "platform/desktop/system_screens.h"
#include "platform/device.h"
#include "platform/keep_latest.h"
#include "platform/phone/social_service.h"

namespace velmora {
namespace {

using Arguments = const Json::Array&;

constexpr int kApiLevel = 34;

Json PopupPrivacy(Arguments arguments) {
  enum { kTitle, kMessage, kLinkTitle, kLinkUrl, kAgree, kCancel, kReceiver };
  // Captures a copy of the array, not the reference, so the handlers below do not depend on the
  // caller's arguments staying alive.
  const auto text = [arguments](size_t index) { return arguments.at(index).AsString(); };
  SystemScreens::Ask(
      "SimulatedPrivacy",
      [text](const std::string& answer) {
        SendToReceiver(text(kReceiver), answer == "ButtonAccept" ? "OnPrivacyAccepted" : "OnPrivacyRefused", "");
      },
      [text](Node& dialog) {
        dialog.Child<Text>("Root/Title")->SetText(text(kTitle));
        dialog.Child<Text>("Root/Message")->SetText(text(kMessage));
        dialog.Child<Text>("Root/Link/Text")->SetText(text(kLinkTitle));
        dialog.Child<Text>("Root/Answers/ButtonAccept/Text")->SetText(text(kAgree));
        dialog.Child<Text>("Root/Answers/ButtonRefuse/Text")->SetText(text(kCancel));
        // Following the link sends nothing to the receiver; only an answer does.
        dialog.Child<Button>("Root/Link")->onClick += [url = text(kLinkUrl)] { thisDevice->OpenUrl(url); };
      });
  return {};
}

Json AskToTrack(Arguments arguments) {
  SystemScreens::Ask("SimulatedTracking", [receiver = arguments.at(0).AsString()](const std::string& answer) {
    SendToReceiver(receiver, answer == "ButtonAccept" ? "OnATTAccepted" : "OnATTRefused", "");
  });
  return {};
}

Json OpenStorePage(Arguments) {
  SystemScreens::Ask("SimulatedStorePage", {});
  return true;
}

Json OpenPage(Arguments arguments) {
  thisDevice->OpenUrl(arguments.at(0).AsString());
  return {};
}

Json Copy(Arguments arguments) {
  thisDevice->SetClipboard(arguments.at(0).AsString());
  return {};
}

// Takes the link as its first argument, as Copy does, and counts as shared once it is on the
// clipboard.
Json ShareLink(Arguments arguments) {
  Copy(arguments);
  return true;
}

Json DeviceId(Arguments) { return thisDevice->Info().id; }

const std::map<std::string, Json (*)(Arguments)> kMethods = {
    {"SDK_INT", [](Arguments) -> Json { return kApiLevel; }},
    {"getDeviceId", DeviceId},
    {"getAndroidID", DeviceId},
    {"isUserNotificationEnabled", [](Arguments) -> Json { return true; }},
    {"isFaceBookAccessTokenActive", [](Arguments) -> Json { return socialService->IsLoggedIn(); }},
    {"popupPrivacy", PopupPrivacy},
    {"requestTrackingAuthorization", AskToTrack},
    {"openStorePage", OpenStorePage},
    {"openFacebookPage", OpenPage},
    {"FBMessagerShare", ShareLink},
    {"copy", Copy},
    {"paste", [](Arguments) -> Json { return thisDevice->Clipboard(); }},
};

}  // namespace

Json DesktopNativeShell::Call(const std::string& method, const Json::Array& arguments) {
  KeepLatest(calls, {method, arguments});
  // A scripted answer keeps the table's function from running: with "copy" in answers, the
  // clipboard stays as it was.
  if (const auto scripted = answers.find(method); scripted != answers.end()) return scripted->second;
  const auto known = kMethods.find(method);
  return known == kMethods.end() ? Json() : known->second(arguments);
}

// Counts among the kept calls only: after 300 calls of one method it gives 256, as KeepLatest
// drops the oldest.
int DesktopNativeShell::CountOf(const std::string& method) const {
  return static_cast<int>(std::ranges::count(calls, method, &MethodCall::method));
}

}  // namespace velmora
