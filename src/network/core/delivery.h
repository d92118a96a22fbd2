#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/callback.h"
#include "network/core/wire.h"
#include "proto/error_code.enums.h"

namespace velmora {

template <class Reply>
using ReplyCallback = Action<const Reply&>;
// The reply is there only when the error is the server's own.
template <class Reply>
using ErrorCallback = Action<ErrorCode, const std::string&, const Reply*>;

// Whether a failure is of a reply that came but could not be read: the server was reached, but not understood. Such a
// failure has UNKNOWN_ERROR, as a request that ended in its error state has, and its text begins so.
inline constexpr std::string_view kUnreadableReply = "unreadable reply: ";
bool IsUnreadableReply(ErrorCode code, std::string_view text);

// A claim of something that the server hands out once carries the game's id for it, unique to the claim and the same
// each time it is sent. The server answers that id again with what it gave the first time, and marks the answer so.
inline constexpr char kClaimIdHeader[] = "x-claim-id";
inline constexpr char kAnsweredAgainHeader[] = "x-claim-answered-again";

// Callbacks that wait for their frame.
class CallbackQueue {
 public:
  void Add(std::string messageName, std::function<void()> call);
  // What the callback throws is reported under its message's name and goes no further.
  void DeliverOne();

 private:
  std::deque<std::pair<std::string, std::function<void()>>> _waiting;
};

struct ResultQueues {
  CallbackQueue replies;
  CallbackQueue errors;
};

// One request, however it travels. Its first result is queued for the caller, and any later one is dropped.
class PendingRequest {
 public:
  PendingRequest(const IMessage& request, ReplyCallback<IMessage> onResponse, ErrorCallback<IMessage> onError,
                 ResultQueues& queues);

  const std::string& Name() const { return _name; }
  bool IsAnswered() const { return _answered; }
  // Empty for a request that claims nothing.
  const std::string& ClaimId() const { return _claimId; }
  void SetClaimId(std::string id) { _claimId = std::move(id); }

  Wire::Body Seal(const std::string& secret, bool mayCompress) const;
  std::shared_ptr<IMessage> OpenReply(const Wire::Body& body, const std::string& secret) const;

  void Succeed(std::shared_ptr<IMessage> reply);
  void Fail(ErrorCode code, std::string text, std::shared_ptr<IMessage> reply = nullptr);
  // An error that the server named. The account hears of an expired token before the caller does.
  void Refuse(ErrorCode code, std::string text, std::shared_ptr<IMessage> reply);
  // Something was thrown while the request was prepared.
  void FailWith(const std::exception& error);
  // Something was thrown while its reply was read.
  void FailToRead(const std::exception& error);

 private:
  std::string _name;
  std::string _encoded;
  std::string _claimId;
  ReplyCallback<IMessage> _onResponse;
  ErrorCallback<IMessage> _onError;
  ResultQueues* _queues;
  bool _answered = false;
};

// One handler for each kind of message that the server sends unasked.
class Subscriptions {
 public:
  template <class T>
  void Set(Action<const T&> handler) {
    Set(T::descriptor()->name(), [handler](const IMessage& message) { handler(static_cast<const T&>(message)); });
  }

  bool Has(const std::string& name) const { return _handlers.contains(name); }
  // Throws if the bytes are not a message of that name.
  void Queue(const std::string& name, const std::string& encoded);
  void DeliverOne() { _queue.DeliverOne(); }

 private:
  void Set(const std::string& name, Action<const IMessage&> handler);

  std::map<std::string, Action<const IMessage&>> _handlers;
  CallbackQueue _queue;
};

}  // namespace velmora
