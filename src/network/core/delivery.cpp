/*
 * Holds the results of requests and the server's unasked messages until a frame delivers them. A
 * PendingRequest keeps the encoded request and its callbacks, and turns its first outcome into an
 * entry in one of the shared queues. Subscriptions does the same for pushed messages with a queue
 * of its own.
 */
#include "network/core/delivery.h"

#include <utility>

#include "engine/core/frame_notes.h"
#include "engine/core/log.h"
#include "framework/core/debug_util.h"
#include "framework/services/account_ports.h"

namespace velmora {

void CallbackQueue::Add(std::string messageName, std::function<void()> call) {
  _waiting.emplace_back(std::move(messageName), std::move(call));
}

void CallbackQueue::DeliverOne() {
  if (_waiting.empty()) return;
  // The entry leaves the queue before it runs, so the callback may queue more, and one that throws
  // is not run again.
  const auto [name, call] = std::move(_waiting.front());
  _waiting.pop_front();
  const FrameNotes::Span note("{} delivered", name);
  try {
    call();
  } catch (const std::exception& error) {
    EngineErrors::ReportCaught("the callback of " + name);
    networkAnalytics->SendException(error, name);
  }
}

// The request is encoded here, so the caller's message may go away at once. The queues are kept by
// pointer and must outlive this object.
PendingRequest::PendingRequest(const IMessage& request, ReplyCallback<IMessage> onResponse,
                               ErrorCallback<IMessage> onError, ResultQueues& queues)
    : _name(Wire::NameOf(request)),
      _encoded(Wire::Encode(request)),
      _onResponse(std::move(onResponse)),
      _onError(std::move(onError)),
      _queues(&queues) {}

Wire::Body PendingRequest::Seal(const std::string& secret, bool mayCompress) const {
  return Wire::Seal(_encoded, secret, mayCompress);
}

std::shared_ptr<IMessage> PendingRequest::OpenReply(const Wire::Body& body, const std::string& secret) const {
  return Wire::Parse(Wire::ReplyNameOf(_name), Wire::Open(body, secret));
}

void PendingRequest::Succeed(std::shared_ptr<IMessage> reply) {
  if (std::exchange(_answered, true)) return;
  // The captured shared_ptr keeps the reply alive until its frame comes.
  _queues->replies.Add(_name, [onResponse = _onResponse, reply] { onResponse(*reply); });
}

void PendingRequest::Fail(ErrorCode code, std::string text, std::shared_ptr<IMessage> reply) {
  if (std::exchange(_answered, true)) return;
  _queues->errors.Add(_name, [onError = _onError, code, text, reply] { onError(code, text, reply.get()); });
}

void PendingRequest::Refuse(ErrorCode code, std::string text, std::shared_ptr<IMessage> reply) {
  // The account is told immediately, even if the request was already answered, because only Fail
  // checks for that.
  if (code == ErrorCode::TokenExpireError) networkAccount->OnTokenExpire();
  if (code == ErrorCode::RefreshTokenExpireError) networkAccount->OnRefreshTokenExpire();
  Fail(code, std::move(text), std::move(reply));
}

void PendingRequest::FailWith(const std::exception& error) {
  Fail(ErrorCode::UnknownError, error.what());
  // Reporting a failed analytics upload would only make another upload.
  if (_name != "CSendEvents") networkAnalytics->SendException(error, _name);
}

void PendingRequest::FailToRead(const std::exception& error) {
  Fail(ErrorCode::UnknownError, std::string(kUnreadableReply) + error.what());
  if (_name != "CSendEvents") networkAnalytics->SendException(error, _name);
}

bool IsUnreadableReply(ErrorCode code, std::string_view text) {
  return code == ErrorCode::UnknownError && text.starts_with(kUnreadableReply);
}

void Subscriptions::Set(const std::string& name, Action<const IMessage&> handler) {
  if (Has(name)) DebugUtil::Log("push callback duplicated, replacing...");
  _handlers[name] = std::move(handler);
}

void Subscriptions::Queue(const std::string& name, const std::string& encoded) {
  // Parsing happens before anything is added, so a throw leaves the queue unchanged. The handler
  // is copied too: replacing the subscription later does not affect messages already waiting.
  _queue.Add(name, [handler = _handlers.at(name), message = Wire::Parse(name, encoded)] { handler(*message); });
}

}  // namespace velmora
