#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/json.h"
#include "network/socket/web_socket.h"

namespace velmora {

// One Socket.IO connection (protocol 5 over Engine.IO 4) to the root namespace, on the WebSocket transport alone.
// It is polled, and it does not reconnect: after Disconnect or Error it is spent.
class SocketIOClient {
 public:
  struct Packet {
    enum class Kind { Connect, Disconnect, Error, Event, Ack } kind;
    // An event's name, or what went wrong.
    std::string name;
    // The id under which an acknowledgement was asked for.
    int ackId = -1;
    // The arguments. Binary ones stand here as placeholders, and in `attachments` in their order.
    Json::Array values;
    std::vector<std::string> attachments;
  };

  // The address's query, if any, goes into the handshake.
  explicit SocketIOClient(const Url& url);

  // Stands among an event's values for the attachment of that index.
  static Json Placeholder(int index);

  bool IsOpen() const { return _state == State::Open; }
  void Emit(const std::string& name, Json::Array values = {}, std::vector<std::string> attachments = {},
            std::optional<int> ackId = std::nullopt);
  void Disconnect();
  std::optional<Packet> Poll();

 private:
  enum class State { Opening, Open, Ended };
  // The peer's patience is real time, whatever the game's clock does.
  using SteadyClock = std::chrono::steady_clock;

  void OnFrame(WebSocket::Event frame);
  void OnHandshake(const Json& handshake);
  void OnMessage(std::string_view text);
  void OnEventOrAck(Packet::Kind kind, bool binary, std::string_view text);
  void OnAttachment(std::string bytes);
  void End(std::string reason);

  WebSocket _socket;
  State _state = State::Opening;
  std::chrono::milliseconds _longestSilence{20'000};
  SteadyClock::time_point _lastHeard = SteadyClock::now();
  std::optional<Packet> _incomplete;
  size_t _attachmentsDue = 0;
  std::deque<Packet> _ready;
};

}  // namespace velmora
