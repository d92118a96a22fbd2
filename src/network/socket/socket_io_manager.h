#pragma once

#include <map>
#include <memory>
#include <string>

#include "network/core/delivery.h"
#include "network/core/endpoint.h"
#include "network/socket/socket_io_client.h"

namespace velmora {

// One channel for the server's pushes and for requests with acknowledgements. While the player is logged in it keeps
// itself connected, waiting twice as long after each attempt.
class SocketIOManager {
 public:
  static constexpr float INITIAL_RECONNECT_DELAY = 8;
  static constexpr float MAX_RECONNECT_DELAY = 256;

  SocketIOManager(const Endpoint& endpoint, std::string path);

  void Connect();
  void Disconnect();
  bool Connected() const { return _socket && _socket->IsOpen(); }
  bool Connecting() const { return _connecting; }
  // Once a frame. Delivers at most one push.
  void Update();

  void Send(PendingRequest request);

  template <class T>
  void RegisterPushCallbacks(std::type_identity_t<Action<const T&>> handler) {
    _pushes.Set<T>(std::move(handler));
  }
  Subscriptions& Pushes() { return _pushes; }

 private:
  using Packet = SocketIOClient::Packet;

  struct Unacknowledged {
    PendingRequest request;
    double deadline;
  };

  void OnPacket(const Packet& packet);
  void OnConnected();
  void OnDisconnected();
  void OnError();
  void OnEvent(const Packet& packet);
  void OnPush(const Packet& packet);
  void OnAck(const Packet& packet);
  void RunTimers();

  const Endpoint& _endpoint;
  const std::string _path;
  std::unique_ptr<SocketIOClient> _socket;
  bool _connecting = false;
  float _reconnectTimer = 0;
  float _reconnectDelay = INITIAL_RECONNECT_DELAY;
  float _pingTimer = 0;
  Subscriptions _pushes;
  int _nextAckId = 0;
  std::map<int, Unacknowledged> _unacknowledged;
};

}  // namespace velmora
