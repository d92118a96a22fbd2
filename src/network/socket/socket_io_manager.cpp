/*
 * Keeps one SocketIOClient connected and routes what it yields. Update drains the client's
 * packets, delivers one queued push and then runs the timers for reconnecting, pinging and overdue
 * requests. Send seals a request, emits it under a fresh id and keeps it in _unacknowledged, where
 * either OnAck or the deadline settles it. Losing the connection drops the client, but the
 * requests stay until their deadline.
 */
#include "network/socket/socket_io_manager.h"

#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "framework/events/sdk_events.h"
#include "framework/services/account_ports.h"

namespace velmora {
namespace {

// It holds the token, so neither it nor an address with it may be logged.
std::string HandshakeQuery() {
  HttpHeaders parameters = {
      {"x-token", networkAccount->Token()}, {"x-type", "protobuf"}, {"x-encrypted", "true"}, {"x-accept-gzip", "1"}};
  HttpHeaders identity = ClientIdentity();
  // Unlike among the headers, here the user agent comes last.
  const auto agent = std::ranges::find(identity, "User-Agent", &HttpHeaders::value_type::first);
  // The rotation moves this one entry to the end and keeps the order of the others: A, User-Agent,
  // B becomes A, B, User-Agent. It relies on the entry being there.
  std::rotate(agent, agent + 1, identity.end());
  parameters.insert(parameters.end(), identity.begin(), identity.end());

  std::string query;
  for (const auto& [name, value] : parameters) query += (query.empty() ? "?" : "&") + name + "=" + Http::Escape(value);
  return query;
}

std::string FirstAttachment(const SocketIOClient::Packet& packet) {
  return packet.attachments.empty() ? std::string() : packet.attachments.front();
}

template <class Event>
void Announce(CommonGameEventType type) {
  EventManager::Instance().Trigger<Event>().Trigger();
  networkAnalytics->SendCommonGameEvent(type, {});
}

}  // namespace

// The endpoint is held by reference and must outlive the manager.
SocketIOManager::SocketIOManager(const Endpoint& endpoint, std::string path)
    : _endpoint(endpoint), _path(std::move(path)) {}

void SocketIOManager::Connect() {
  // Timers and handlers may call this at any moment, as it does nothing while logged out,
  // connecting or connected.
  if (networkAccount->Status() != LoginStatus::LOGIN || _connecting || Connected()) return;
  try {
    _socket = std::make_unique<SocketIOClient>(_endpoint.PrivateUrl(_path + HandshakeQuery()));
    _connecting = true;
  } catch (const std::exception& error) {
    // The reason names no address: the address holds the token.
    DebugUtil::LogWarning(error.what());
    OnError();
  }
}

void SocketIOManager::Disconnect() {
  // The client is dropped when the next Update polls its Disconnect packet. OnDisconnected then
  // calls Connect, so the channel stays closed only if the account is no longer logged in.
  if (_socket) _socket->Disconnect();
}

void SocketIOManager::Update() {
  // The pointer is tested anew each round because handling a packet can clear or replace the
  // client.
  while (_socket) {
    const auto packet = _socket->Poll();
    if (!packet) break;
    OnPacket(*packet);
  }
  _pushes.DeliverOne();
  RunTimers();
}

void SocketIOManager::RunTimers() {
  constexpr float kPingSeconds = 30;

  if (!Connected()) {
    _reconnectTimer += Time::DeltaTime();
    if (_reconnectTimer > _reconnectDelay) {
      // The waits run 8, 16, 32 seconds and so on up to 256, until OnConnected sets them back.
      // They grow while the player is logged out too, though Connect then does nothing.
      _reconnectDelay = std::min(_reconnectDelay * 2, MAX_RECONNECT_DELAY);
      _reconnectTimer = 0;
      Connect();
    }
  }

  _pingTimer += Time::DeltaTime();
  // The timer runs on without a connection, so after a long break the first ping leaves at once.
  if (_pingTimer > kPingSeconds && Connected()) {
    _pingTimer = 0;
    _socket->Emit("/ping");
  }

  for (auto& [id, waiting] : _unacknowledged) {
    if (Time::NowExact() >= waiting.deadline) waiting.request.Fail(ErrorCode::HttpTimeoutError, "websocket timeout");
  }
  // Erasing waits until the loop is over, since removing the current entry inside it would
  // invalidate the iterator.
  std::erase_if(_unacknowledged, [](const auto& entry) { return entry.second.request.IsAnswered(); });
}

void SocketIOManager::OnPacket(const Packet& packet) {
  switch (packet.kind) {
    case Packet::Kind::Connect: return OnConnected();
    case Packet::Kind::Disconnect: return OnDisconnected();
    case Packet::Kind::Error: return OnError();
    case Packet::Kind::Event: return OnEvent(packet);
    case Packet::Kind::Ack: return OnAck(packet);
  }
}

void SocketIOManager::OnConnected() {
  _connecting = false;
  _reconnectDelay = INITIAL_RECONNECT_DELAY;
  DebugUtil::Log("SocketIO Connected");
  Announce<SocketIOConnected>(CommonGameEventType::SocketIoConnected);
}

void SocketIOManager::OnDisconnected() {
  _connecting = false;
  // The client goes before the announcement, so listeners already find Connected() false.
  _socket = nullptr;
  DebugUtil::Log("SocketIO Disconnect");
  Announce<SocketIODisconnected>(CommonGameEventType::SocketIoDisconnected);
  // A connection that had opened is replaced at once, without the delay.
  Connect();
}

void SocketIOManager::OnError() {
  _connecting = false;
  // No new attempt starts here: the next one waits for the timer, so a server that refuses is not
  // asked again every frame.
  _socket = nullptr;
  DebugUtil::LogError("SocketIO Error");
  Announce<SocketIOError>(CommonGameEventType::SocketIoError);
}

void SocketIOManager::OnEvent(const Packet& packet) {
  if (packet.name == "/push") {
    OnPush(packet);
  } else if (packet.name == "/debug") {
    DebugUtil::Log("websocket debug: {0}", Json(packet.values).Dump());
  } else if (packet.name == "/error") {
    DebugUtil::LogError("websocket error: {0}", Json(packet.values).Dump());
  }
}

// One unreadable push is logged and dropped here; otherwise its exception would leave Update.
void SocketIOManager::OnPush(const Packet& packet) try {
  if (packet.values.empty()) return;
  const std::string name = packet.values.front().AsString();
  if (!_pushes.Has(name)) return DebugUtil::LogError("websocket push {0} no callbacks", name);
  _pushes.Queue(name, Wire::Open({FirstAttachment(packet)}, _endpoint.secret));
} catch (const std::exception& error) {
  DebugUtil::LogError("websocket push dropped: {0}", error.what());
}

void SocketIOManager::Send(PendingRequest request) {
  const APIEntry* route = APIConfig::Find(request.Name());
  if (!route) return request.Fail(ErrorCode::ApiNotExistsError, NoRouteText(request.Name()));

  const int ackId = _nextAckId++;
  try {
    Wire::Body body = request.Seal(_endpoint.secret, route->gzip);
    // Without an open connection nothing is sent, now or after a reconnect, yet the request is
    // still stored and fails at its deadline.
    if (_socket) {
      _socket->Emit(request.Name(), {SocketIOClient::Placeholder(0), body.compressed}, {std::move(body.bytes)}, ackId);
    }
  } catch (const std::exception& error) {
    return request.FailWith(error);
  }
  _unacknowledged.emplace(ackId, Unacknowledged{std::move(request), Time::NowExact() + _endpoint.TimeoutOf(*route)});
}

// The values are the code, the text, the body's placeholder and, optionally, whether the body is compressed.
void SocketIOManager::OnAck(const Packet& packet) {
  constexpr size_t kCompressed = 3;

  // Taking the entry out first means that a request is settled once: an acknowledgement that comes
  // after the timeout finds nothing.
  auto waiting = _unacknowledged.extract(packet.ackId);
  if (!waiting) return;
  PendingRequest& request = waiting.mapped().request;
  try {
    const bool compressed = packet.values.size() > kCompressed && packet.values[kCompressed].AsBool();
    // The body is opened before the code is looked at, because a refusal hands its reply on as
    // well. A body that cannot be opened thus fails the request even under a success code.
    auto reply = request.OpenReply({FirstAttachment(packet), compressed}, _endpoint.secret);
    const auto code = static_cast<ErrorCode>(packet.values.at(0).AsInt());
    const Json& text = packet.values.at(1);

    if (code == ErrorCode::Success) return request.Succeed(std::move(reply));
    if (code == ErrorCode::FacebookAuthExpireError) networkAccount->OnFacebookAuthExpire();
    request.Refuse(code, text.IsNull() ? "" : text.AsString(), std::move(reply));
  } catch (const std::exception& error) {
    DebugUtil::LogError("APIManager Exception {0} ", error.what());
    request.FailToRead(error);
  }
}

}  // namespace velmora
