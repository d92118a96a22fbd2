#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <type_traits>

#include "framework/core/manager.h"
#include "network/core/delivery.h"
#include "network/server_clock.h"
#include "platform/device.h"

namespace velmora {

namespace proto {
class PNotificationMessage;
}
struct Endpoint;
class HttpExchange;
class SocketIOManager;

// The connection to the game server: requests, the heartbeat, the server's clock and the socket channels.
// Main thread only. Each frame delivers at most one reply, one error and one notification.
class APIManager : public Manager<APIManager> {
 public:
  static constexpr float HEART_BEAT_INTERVAL = 60;

  APIManager();
  ~APIManager() override;

  // Exactly one of the callbacks runs, in a later frame; only a reply class that is not the request's, or a request
  // with no route, fails inside the call.
  //   Send<proto::SListMail>(proto::CListMail(), Bind(this, &Mailbox::OnList), Bind(this, &Mailbox::OnError));
  template <class Reply>
  void Send(const IMessage& request, std::type_identity_t<ReplyCallback<Reply>> onResponse,
            std::type_identity_t<ErrorCallback<Reply>> onError = {}) {
    if constexpr (std::is_same_v<Reply, IMessage>) {
      SendForAnyReply(request, onResponse, onError);
    } else {
      SendFor(
          Reply::descriptor()->name(), request,
          [onResponse](const IMessage& reply) { onResponse(static_cast<const Reply&>(reply)); },
          [onError](ErrorCode code, const std::string& text, const IMessage* reply) {
            onError(code, text, static_cast<const Reply*>(reply));
          });
    }
  }
  // As Send, for a claim of something that the server hands out once (a mail's rewards, a coupon). The request carries
  // the claim's id, and goes over HTTP on a connection of its own: the network never sends it a second time, and the
  // game sends it again only under the same id, which the server answers with what it gave the first time.
  template <class Reply>
  void SendClaim(const IMessage& request, std::string claimId, std::type_identity_t<ReplyCallback<Reply>> onResponse,
                 std::type_identity_t<ErrorCallback<Reply>> onError) {
    SendFor(
        Reply::descriptor()->name(), request,
        [onResponse](const IMessage& reply) { onResponse(static_cast<const Reply&>(reply)); },
        [onError](ErrorCode code, const std::string& text, const IMessage* reply) {
          onError(code, text, static_cast<const Reply*>(reply));
        },
        std::move(claimId));
  }
  // Always over HTTP, and with every failure queued.
  void SendUntyped(const IMessage& request, ReplyCallback<IMessage> onResponse, ErrorCallback<IMessage> onError);

  void HeartBeat() { HeartBeatWithCallback({}); }
  void HeartBeatWithCallback(Action<bool> onFinish);

  // Milliseconds since 1970. The two moments of the last sync are zero before the first.
  int64_t GetServerTime() const { return _clock.Now(); }
  // False before the first reply, and while the device's clock is behind the last reply or long past it.
  bool IsServerTimeKnown() const { return _clock.Known(); }
  void SaveServerTime(int64_t serverTime) { _clock.Save(serverTime); }
  int64_t GetLastSyncServerTime() const { return _clock.LastSyncServerTime(); }
  int64_t GetLastSyncLocalTime() const { return _clock.LastSyncLocalTime(); }
  int64_t GetServerTimeOffset() const { return _clock.Offset(); }

  // As of the last poll, which is once a second.
  bool HasNetwork() const { return _networkStatus != Reachability::NotReachable; }
  Reachability GetNetworkStatus() const { return _networkStatus; }
  bool HasLogin() const;
  void Clear();

  // Reads the configuration and makes the channels. The manager's creation does it once.
  void Init();
  bool Inited() const { return _inited; }

  // A second subscription to a class replaces the first.
  template <class T>
  void RegisterNotification(std::type_identity_t<Action<const T&>> callback) {
    _notifications.Set<T>(std::move(callback));
  }
  // Does nothing unless the configuration enables the general channel.
  template <class T>
  void OnPush(std::type_identity_t<Action<const T&>> callback) {
    if (Subscriptions* pushes = GeneralPushes()) pushes->Set<T>(std::move(callback));
  }
  void JoinNotificationChannel(const std::string& channelId);
  // The channels open again by themselves, with the token of that moment.
  void CloseWebsockets();

 protected:
  void InitImmediately() override;
  void Update() override;

 private:
  void SendFor(const std::string& replyName, const IMessage& request, ReplyCallback<IMessage> onResponse,
               ErrorCallback<IMessage> onError, std::string claimId = {});
  void SendForAnyReply(const IMessage& request, ReplyCallback<IMessage> onResponse, ErrorCallback<IMessage> onError);
  void Route(const IMessage& request, ReplyCallback<IMessage> onResponse, ErrorCallback<IMessage> onError,
             std::string claimId = {});
  void StartExchange(PendingRequest request);
  void OnNotification(const proto::PNotificationMessage& message);
  Subscriptions* GeneralPushes();
  void RunTimers();

  bool _inited = false;
  Reachability _networkStatus;
  float _networkTimer = 0;
  float _heartBeatTimer = 0;
  ServerClock _clock;
  ResultQueues _results;
  Subscriptions _notifications;
  std::unique_ptr<Endpoint> _endpoint;
  std::list<std::unique_ptr<HttpExchange>> _exchanges;
  std::unique_ptr<SocketIOManager> _generalChannel;
  std::unique_ptr<SocketIOManager> _notificationChannel;
};
extern template class Manager<APIManager>;

}  // namespace velmora
