#pragma once

#include <memory>
#include <optional>
#include <string>

#include "network/core/url.h"

namespace velmora {

// A WebSocket client. It starts to connect when made, works on a thread of its own and is polled for what happened.
// A secure address is reached over TLS, with the server's certificate and name verified.
class WebSocket {
 public:
  struct Event {
    // Closed is the last event, also when the connection never opened; its data says why.
    enum class Kind { Text, Binary, Closed } kind;
    std::string data;
  };

  explicit WebSocket(const Url& url);
  // Gives what is still queued a moment to leave.
  ~WebSocket();

  void SendText(std::string text);
  void SendBinary(std::string bytes);
  std::optional<Event> Poll();

  class Connection;

 private:
  std::unique_ptr<Connection> _connection;
};

}  // namespace velmora
