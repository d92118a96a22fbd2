/*
 * Fills the events that carry data. Each Data method stores its arguments in the event and returns
 * that same event, so a publisher can go from Trigger<T>() through Data(...) to the final
 * Trigger() in one expression. Nothing is sent here: handlers are notified only by that last call,
 * so the fields must be set before it.
 */
#include "framework/events/sdk_events.h"

#include "framework/core/debug_util.h"

namespace velmora {

ProfileConflictEvent& ProfileConflictEvent::Data(std::shared_ptr<const proto::Profile> profile) {
  ServerProfile = std::move(profile);
  return *this;
}

ProfileReplacedEvent& ProfileReplacedEvent::Data(bool clear) {
  // The parameter hides the field of the same name, so without `this->` the parameter would be
  // assigned to itself.
  this->clear = clear;
  return *this;
}

ProfileResolvedEvent& ProfileResolvedEvent::Data(bool server) {
  this->server = server;
  return *this;
}

NativeVersionChanged& NativeVersionChanged::Data(std::string oldVersion, std::string newVersion) {
  OldVersion = std::move(oldVersion);
  NewVersion = std::move(newVersion);
  return *this;
}

ABTestRequestFinishEvent& ABTestRequestFinishEvent::Data(bool success) {
  this->success = success;
  return *this;
}

CheckUpdateEvent& CheckUpdateEvent::Data(CheckUpdateEventType type, AppUpdateResult result, std::string errorCode) {
  checkUpdateEventType = type;
  updateResult = result;
  this->errorCode = std::move(errorCode);
  return *this;
}

DownloadFileEvent& DownloadFileEvent::Data(std::string name, std::string stage, int bytesDownloaded, std::string data) {
  this->name = std::move(name);
  this->stage = std::move(stage);
  this->bytesDownloaded = bytesDownloaded;
  this->data = std::move(data);
  return *this;
}

ConfirmWindowEvent& ConfirmWindowEvent::Data(std::optional<ConfirmWindowData> uiData) {
  UiData = std::move(uiData);
  return *this;
}

FirebaseInstanceIdReceived& FirebaseInstanceIdReceived::Data(std::string id) {
  FirebaseInstanceId = std::move(id);
  return *this;
}

FireBaseOnMessageReceivedEvent& FireBaseOnMessageReceivedEvent::Data(FirebaseMessage message) {
  this->message = std::move(message);
  return *this;
}

UnfulfilledPaymentPending& UnfulfilledPaymentPending::Data(std::shared_ptr<UnfulfilledPayment> payment) {
  data = std::move(payment);
  return *this;
}

DeepLinkEvent& DeepLinkEvent::Data(NameValueCollection collection) {
  // The three fields are read before the collection is moved into rawData; after the move its
  // contents could no longer be relied on.
  route = collection.Get("route");
  title = collection.Get("title");
  content = collection.Get("content");
  rawData = std::move(collection);
  return *this;
}

AdsOnCurrencySpend& AdsOnCurrencySpend::Data(std::string name, int cut) {
  // Logs the amount as given, and before the name is moved away.
  DebugUtil::Log("AdsOnCurrencySpend : {0} {1}", name, cut);
  this->name = std::move(name);
  // A negative amount is stored as 0: for -5 the log shows -5 and handlers see 0.
  this->cut = std::max(cut, 0);
  return *this;
}

}  // namespace velmora
