/*
 * Declares the events that the service layer sends to the game, each one both a message and the
 * list of its handlers. An event derives from Subject of itself, which lets handlers receive the
 * concrete type and lets the registry keep one list per type. Trigger<T>() on the registry returns
 * a new event with the current handlers and default fields; Data fills it and returns it, and its
 * own Trigger() delivers it. Each type must therefore be default-constructible, and copyable for
 * TriggerInMainThread, which sends a copy.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "framework/collections/name_value_collection.h"
#include "framework/events/subject.h"

namespace velmora {

namespace proto {
// A declaration is enough here, since the events hold only a shared_ptr to it; code that reads the
// profile needs the full type.
class Profile;
}
struct UnfulfilledPayment;

// The profile

struct ProfileConflictEvent : Subject<ProfileConflictEvent> {
  // Handlers share this one profile rather than getting copies, and const keeps them from changing
  // it for each other.
  std::shared_ptr<const proto::Profile> ServerProfile;

  ProfileConflictEvent& Data(std::shared_ptr<const proto::Profile> profile);
};

struct ProfileReplacedEvent : Subject<ProfileReplacedEvent> {
  bool clear = false;

  ProfileReplacedEvent& Data(bool clear);
};

// `server` says that the server's copy was chosen.
struct ProfileResolvedEvent : Subject<ProfileResolvedEvent> {
  bool server = false;

  ProfileResolvedEvent& Data(bool server);
};

// Events without fields need no Data step: Trigger<ProfileCreatedEvent>().Trigger() sends one.
struct ProfileCreatedEvent : Subject<ProfileCreatedEvent> {};
struct ProfileFetchedEvent : Subject<ProfileFetchedEvent> {};

struct NativeVersionChanged : Subject<NativeVersionChanged> {
  std::string OldVersion;
  std::string NewVersion;

  NativeVersionChanged& Data(std::string oldVersion, std::string newVersion);
};

// The account and the connection

struct LoginEvent : Subject<LoginEvent> {};

struct AccountLoginOtherDeviceEvent : Subject<AccountLoginOtherDeviceEvent> {
  // Has nothing to store; it lets publishers write the same chain as for events with data.
  AccountLoginOtherDeviceEvent& Data() { return *this; }
};

// Each outcome is a type of its own with its own handler list, so a handler interested in several
// has to subscribe to each.
struct ReauthFacebookDataAccessPopEvent : Subject<ReauthFacebookDataAccessPopEvent> {};
struct ReauthFacebookDataAccessSuccessEvent : Subject<ReauthFacebookDataAccessSuccessEvent> {};
struct ReauthFacebookDataAccessFailureEvent : Subject<ReauthFacebookDataAccessFailureEvent> {};
struct ReauthFacebookAccessTokenComfirmEvent : Subject<ReauthFacebookAccessTokenComfirmEvent> {};
struct ReauthFacebookAccessTokenPopEvent : Subject<ReauthFacebookAccessTokenPopEvent> {};
struct ReauthFacebookAccessTokenSuccessEvent : Subject<ReauthFacebookAccessTokenSuccessEvent> {};
struct ReauthFacebookAccessTokenFailureEvent : Subject<ReauthFacebookAccessTokenFailureEvent> {};

struct ABTestRequestFinishEvent : Subject<ABTestRequestFinishEvent> {
  bool success = false;

  ABTestRequestFinishEvent& Data(bool success);
};

struct SocketIOConnected : Subject<SocketIOConnected> {};
struct SocketIODisconnected : Subject<SocketIODisconnected> {};
struct SocketIOError : Subject<SocketIOError> {};
struct ConfigHubUpdatedEvent : Subject<ConfigHubUpdatedEvent> {};

// Versions and downloads

enum class CheckUpdateEventType {
  CHECK_UPDATE_EVENT_TYPE_START,
  CHECK_UPDATE_EVENT_TYPE_FINISH,
  CHECK_UPDATE_EVENT_TYPE_FAILURE,
};

// Newest is the zero value, so an event whose Data was never called reads as Newest.
enum class AppUpdateResult { Newest, Suggested, Force };

struct CheckUpdateEvent : Subject<CheckUpdateEvent> {
  // Empty braces set the zero value, CHECK_UPDATE_EVENT_TYPE_START.
  CheckUpdateEventType checkUpdateEventType{};
  AppUpdateResult updateResult{};
  std::string errorCode;

  CheckUpdateEvent& Data(CheckUpdateEventType type, AppUpdateResult result, std::string errorCode);
};

// `stage` is "finish", "DiskFullException" or "IOException".
struct DownloadFileEvent : Subject<DownloadFileEvent> {
  std::string name;
  std::string stage;
  int bytesDownloaded = 0;
  std::string data;

  DownloadFileEvent& Data(std::string name, std::string stage, int bytesDownloaded, std::string data);
};

struct AssetCheckClearEvent : Subject<AssetCheckClearEvent> {};
struct DiskFullEvent : Subject<DiskFullEvent> {};

// By default the flags ask for an OK and a close button but no cancel button, so a caller who sets
// CancelCallback must also set HasCancelButton.
struct ConfirmWindowData {
  std::string DescString;
  Action<> OKCallback;
  std::string OKButtonText;
  bool HasCancelButton = false;
  Action<> CancelCallback;
  std::string CancelButtonText;
  bool HasCloseButton = true;
  bool HasOkButton = true;
};

struct ConfirmWindowEvent : Subject<ConfirmWindowEvent> {
  using UIData = ConfirmWindowData;

  // May be empty, so handlers have to test it before reading the window's contents.
  std::optional<ConfirmWindowData> UiData;

  ConfirmWindowEvent& Data(std::optional<ConfirmWindowData> uiData);
};

// Outside services

struct DeepLinkEvent : Subject<DeepLinkEvent> {
  std::string route;
  std::string title;
  std::string content;
  // The whole collection, including entries other than the three copied into the fields above.
  NameValueCollection rawData;

  DeepLinkEvent& Data(NameValueCollection collection);
};

struct FirebaseInstanceIdReceived : Subject<FirebaseInstanceIdReceived> {
  std::string FirebaseInstanceId;

  FirebaseInstanceIdReceived& Data(std::string id);
};

struct FirebaseMessage {
  std::string From;
  std::string MessageId;
  // A plain map, unrelated to the Data methods by which events are filled.
  std::map<std::string, std::string> Data;
};

struct FireBaseOnMessageReceivedEvent : Subject<FireBaseOnMessageReceivedEvent> {
  FirebaseMessage message;

  FireBaseOnMessageReceivedEvent& Data(FirebaseMessage message);
};

struct AdjustIdUpdatedEvent : Subject<AdjustIdUpdatedEvent> {};

struct AdsLoadFailEvent : Subject<AdsLoadFailEvent> {
  AdsLoadFailEvent& Data() { return *this; }
};

struct AdsCloseEvent : Subject<AdsCloseEvent> {
  AdsCloseEvent& Data() { return *this; }
};

struct AdsOnCurrencySpend : Subject<AdsOnCurrencySpend> {
  std::string name;
  // Not negative when set through Data, which raises lower values to 0.
  int cut = 0;

  AdsOnCurrencySpend& Data(std::string name, int cut);
};

struct IAPInitialized : Subject<IAPInitialized> {};

struct UnfulfilledPaymentPending : Subject<UnfulfilledPaymentPending> {
  // Not const: handlers get the same payment object, and a change made by one is seen by the next.
  // A copy sent by TriggerInMainThread shares it too.
  std::shared_ptr<UnfulfilledPayment> data;

  UnfulfilledPaymentPending& Data(std::shared_ptr<UnfulfilledPayment> payment);
};

}  // namespace velmora
