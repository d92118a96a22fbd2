/*
 * Turns WebSocket frames into Socket.IO packets and packets back into frames. Poll reads frames
 * until one yields a packet: a frame's first character leads to the handshake, a pong or a
 * message, and a message's own first character to an event or an acknowledgement. A packet that
 * announces attachments is held in _incomplete until the binary frames after it have filled it. A
 * closed socket, a long silence or a malformed frame leads to End, which queues one last packet
 * and stops the reading.
 */
#include "network/socket/socket_io_client.h"

#include <charconv>
#include <stdexcept>

namespace velmora {
namespace {

using Kind = SocketIOClient::Packet::Kind;

// The first character of a frame.
namespace EngineIO {
constexpr char kOpen = '0', kClose = '1', kPing = '2', kPong = '3', kMessage = '4';
}
// The first character of a message.
namespace SocketIO {
constexpr char kConnect = '0', kDisconnect = '1', kEvent = '2', kAck = '3', kConnectError = '4', kBinaryEvent = '5',
               kBinaryAck = '6';
}

Url HandshakeUrl(Url url) {
  url.target += url.target.find('?') == std::string::npos ? '?' : '&';
  url.target += "EIO=4&transport=websocket";
  return url;
}

// Takes the number that the text begins with, if it does.
std::optional<int> TakeNumber(std::string_view& text) {
  int number = 0;
  // The number ends at the first character that is no digit: of 12["a"] it takes 12 and leaves
  // ["a"]. Without a number the text stays as it was.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || number < 0) return std::nullopt;
  text.remove_prefix(end - text.data());
  return number;
}

}  // namespace

SocketIOClient::SocketIOClient(const Url& url) : _socket(HandshakeUrl(url)) {}

Json SocketIOClient::Placeholder(int index) { return Json::Object{{"_placeholder", true}, {"num", index}}; }

void SocketIOClient::Emit(const std::string& name, Json::Array values, std::vector<std::string> attachments,
                          std::optional<int> ackId) {
  // Until the server has answered the connect, and after the end, an event is dropped without a
  // sign to the caller.
  if (!IsOpen()) return;
  // The two type characters stand side by side: an event with one attachment and the ack id 7
  // begins with 451-7, and the array follows.
  std::string text{EngineIO::kMessage, attachments.empty() ? SocketIO::kEvent : SocketIO::kBinaryEvent};
  if (!attachments.empty()) text += std::to_string(attachments.size()) + "-";
  if (ackId) text += std::to_string(*ackId);
  values.insert(values.begin(), name);

  // The text has to leave before its attachments, which carry no id and are matched by their order
  // alone.
  _socket.SendText(text + Json(std::move(values)).Dump());
  for (std::string& bytes : attachments) _socket.SendBinary(std::move(bytes));
}

void SocketIOClient::Disconnect() {
  if (!IsOpen()) return;
  _socket.SendText({EngineIO::kMessage, SocketIO::kDisconnect});
  // The Disconnect packet is only queued here, so the owner learns of the end from its next Poll.
  End("closed by the game");
}

std::optional<SocketIOClient::Packet> SocketIOClient::Poll() {
  while (_ready.empty() && _state != State::Ended) {
    auto frame = _socket.Poll();
    if (!frame) {
      // Silence is judged only when no frame is waiting, so frames that piled up while the game
      // stood still are read first.
      if (SteadyClock::now() - _lastHeard > _longestSilence) End("the server fell silent");
      break;
    }
    _lastHeard = SteadyClock::now();
    try {
      OnFrame(std::move(*frame));
    } catch (const std::exception&) {
      // With a packet lost, attachments can no longer be matched to theirs.
      End("the server broke the protocol");
    }
  }

  if (_ready.empty()) return std::nullopt;
  Packet packet = std::move(_ready.front());
  _ready.pop_front();
  return packet;
}

void SocketIOClient::OnFrame(WebSocket::Event frame) {
  if (frame.kind == WebSocket::Event::Kind::Closed) return End(std::move(frame.data));
  if (frame.kind == WebSocket::Event::Kind::Binary) return OnAttachment(std::move(frame.data));

  // An empty frame makes substr throw, and Poll ends the connection before front() is reached.
  const std::string_view rest = std::string_view(frame.data).substr(1);
  switch (frame.data.front()) {
    case EngineIO::kOpen: return OnHandshake(Json::Parse(rest));
    case EngineIO::kClose: return End("closed by the server");
    case EngineIO::kPing: return _socket.SendText({EngineIO::kPong});
    case EngineIO::kMessage: return OnMessage(rest);
    default: return;
  }
}

void SocketIOClient::OnHandshake(const Json& handshake) {
  // A ping is due once an interval and may be late by the timeout: 25000 and 20000 allow 45
  // seconds. The sum is made in 64 bits so that it cannot overflow an int.
  _longestSilence =
      std::chrono::milliseconds(int64_t{handshake["pingInterval"].AsInt()} + handshake["pingTimeout"].AsInt());
  // The state stays Opening until the server answers this request.
  _socket.SendText({EngineIO::kMessage, SocketIO::kConnect});
}

void SocketIOClient::OnMessage(std::string_view text) {
  const char type = text.at(0);
  text.remove_prefix(1);
  switch (type) {
    case SocketIO::kConnect: _state = State::Open; return _ready.push_back({Kind::Connect});
    case SocketIO::kDisconnect:
    case SocketIO::kConnectError: return End("turned away by the server");
    case SocketIO::kEvent:
    case SocketIO::kBinaryEvent: return OnEventOrAck(Kind::Event, type == SocketIO::kBinaryEvent, text);
    case SocketIO::kAck:
    case SocketIO::kBinaryAck: return OnEventOrAck(Kind::Ack, type == SocketIO::kBinaryAck, text);
    default: throw std::runtime_error("unknown packet");
  }
}

// [<attachments>-][<ack id>]<JSON array>
void SocketIOClient::OnEventOrAck(Kind kind, bool binary, std::string_view text) {
  if (_incomplete) throw std::runtime_error("attachments are still due");
  if (binary) {
    // A missing count throws here. Of 1-7["/a"] this takes the 1 and the dash, which leaves the 7
    // to be read as the ack id.
    _attachmentsDue = TakeNumber(text).value();
    text = text.substr(1);
  }

  Packet packet{.kind = kind, .ackId = TakeNumber(text).value_or(-1)};
  packet.values = Json::Parse(text).Items();
  if (kind == Kind::Event) {
    packet.name = packet.values.at(0).AsString();
    packet.values.erase(packet.values.begin());
  }

  // A binary packet that announces no attachments is complete at once.
  if (_attachmentsDue > 0) {
    _incomplete = std::move(packet);
  } else {
    _ready.push_back(std::move(packet));
  }
}

void SocketIOClient::OnAttachment(std::string bytes) {
  // Bytes that no packet is waiting for make value() throw, which ends the connection.
  _incomplete.value().attachments.push_back(std::move(bytes));
  if (--_attachmentsDue == 0) _ready.push_back(*std::exchange(_incomplete, std::nullopt));
}

void SocketIOClient::End(std::string reason) {
  // The kind depends on the state before the change: Disconnect for a connection that had opened,
  // Error for one that never did.
  _ready.push_back({IsOpen() ? Kind::Disconnect : Kind::Error, std::move(reason)});
  _state = State::Ended;
}

}  // namespace velmora
