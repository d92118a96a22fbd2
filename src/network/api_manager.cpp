/*
 * Sends each request by socket or HTTP and brings the outcome back on the main thread. A request
 * passes the pairing check and the route lookup, then becomes a PendingRequest that either the
 * general channel or a new HttpExchange carries. Both put results in the shared queues, which
 * Update empties one entry at a time after it has driven the exchanges and channels. Init must
 * fill the endpoint before it makes the channels, since they are constructed from it.
 */
#include "network/api_manager.h"

#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "framework/services/account_ports.h"
#include "framework/settings/configuration_controller.h"
#include "network/http_exchange.h"
#include "network/ports.h"
#include "network/socket/socket_io_manager.h"
#include "proto/notification_api.pb.h"
#include "proto/others.pb.h"

namespace velmora {

template class Manager<APIManager>;

// Reads the network state at once, so HasNetwork gives a real answer before the first poll a
// second later.
APIManager::APIManager()
    : _networkStatus(thisDevice->InternetReachability()), _endpoint(std::make_unique<Endpoint>()) {}

// Defined here because the header only declares the classes behind its unique_ptr members, and
// destroying those needs the full types.
APIManager::~APIManager() = default;

void APIManager::InitImmediately() {
  if (!_inited) Init();
}

void APIManager::Init() {
  const auto& configuration = ConfigurationController::Instance();
  _endpoint->host = configuration.APIServerURL();
  _endpoint->secret = configuration.APIServerSecret();
  _endpoint->timeout = configuration.APIServerTimeout();
  DebugUtil::Log("api server host = {0}", _endpoint->host);

  // A repeated Init refreshes the endpoint but keeps a channel that exists, and with it the
  // subscriptions made on it.
  if (configuration.SocketIOEnabled() && !_generalChannel) {
    _generalChannel = std::make_unique<SocketIOManager>(*_endpoint, "/socket.io/");
  }
  if (configuration.ServerNotificationEnabled() && !_notificationChannel) {
    _notificationChannel = std::make_unique<SocketIOManager>(*_endpoint, "/api/notification/socket.io/");
    _notificationChannel->RegisterPushCallbacks<proto::PNotificationMessage>(Bind(this, &APIManager::OnNotification));
  }
  _inited = true;
}

void APIManager::Update() {
  RunTimers();

  // A list, because what an exchange tells the account may send another request.
  for (const auto& exchange : _exchanges) exchange->Update();
  // Finished exchanges go only after the loop, so none is destroyed while its own Update is still
  // running.
  _exchanges.remove_if([](const auto& exchange) { return exchange->IsFinished(); });

  if (_generalChannel) _generalChannel->Update();
  if (_notificationChannel) _notificationChannel->Update();

  // Three replies that arrive together therefore reach their callbacks over three frames, oldest
  // first, while an error may be delivered alongside each.
  _results.replies.DeliverOne();
  _results.errors.DeliverOne();
  _notifications.DeliverOne();
}

void APIManager::RunTimers() {
  constexpr float kNetworkPollSeconds = 1;

  _networkTimer += Time::DeltaTime();
  if (_networkTimer >= kNetworkPollSeconds) {
    // The timer restarts from zero and drops the excess, so a frame of 2.5 seconds causes one poll
    // and not two.
    _networkTimer = 0;
    _networkStatus = thisDevice->InternetReachability();
  }

  _heartBeatTimer += Time::DeltaTime();
  if (_heartBeatTimer > HEART_BEAT_INTERVAL) {
    _heartBeatTimer = 0;
    HeartBeat();
  }
}

void APIManager::SendFor(const std::string& replyName, const IMessage& request, ReplyCallback<IMessage> onResponse,
                         ErrorCallback<IMessage> onError, std::string claimId) {
  const std::string& name = Wire::NameOf(request);
  // The typed callbacks in the header static_cast the reply to the class the caller named. This
  // check is what makes that cast valid: CHeartBeat may be paired with SHeartBeat and with nothing
  // else. A mismatch calls onError directly, before Send returns, and sends nothing.
  if (!name.starts_with('C') || Wire::ReplyNameOf(name) != replyName) {
    DebugUtil::LogError("request type {0} response type {1} not match", name, replyName);
    return onError(ErrorCode::ParameterError, "request and response type not match", nullptr);
  }
  Route(request, std::move(onResponse), std::move(onError), std::move(claimId));
}

void APIManager::SendForAnyReply(const IMessage& request, ReplyCallback<IMessage> onResponse,
                                 ErrorCallback<IMessage> onError) {
  DebugUtil::LogWarning(
      "TarnwellCore.Network.API.APIManager.Send is deprecated, please use "
      "TarnwellCore.Network.API.APIManager.Send<T1,T2> instead.");
  Route(request, std::move(onResponse), std::move(onError));
}

void APIManager::SendUntyped(const IMessage& request, ReplyCallback<IMessage> onResponse,
                             ErrorCallback<IMessage> onError) {
  DebugUtil::LogError(
      "不要在用这个接口了，使用楼下的那个↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓，显示的指定一下Req和Resp的类型，谢谢↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓↓"
      "↓");
  StartExchange({request, std::move(onResponse), std::move(onError), _results});
}

void APIManager::Route(const IMessage& request, ReplyCallback<IMessage> onResponse, ErrorCallback<IMessage> onError,
                       std::string claimId) {
  const APIEntry* route = APIConfig::Find(Wire::NameOf(request));
  if (!route) return onError(ErrorCode::ApiNotExistsError, NoRouteText(Wire::NameOf(request)), nullptr);

  PendingRequest pending(request, std::move(onResponse), std::move(onError), _results);
  pending.SetClaimId(std::move(claimId));
  const bool prefersSocket = route->scheme == "ws" || route->scheme == "wss";
  // The socket needs a ws or wss route, no claim id and a connected general channel. Anything else
  // falls back to HTTP, so a claim on a wss route still gets its own exchange while the channel is
  // open.
  if (prefersSocket && pending.ClaimId().empty() && _generalChannel && _generalChannel->Connected()) {
    _generalChannel->Send(std::move(pending));
  } else {
    StartExchange(std::move(pending));
  }
}

void APIManager::StartExchange(PendingRequest request) {
  // The exchange is in the list before it starts. The network state it is given can be up to a
  // second old.
  _exchanges.emplace_back(std::make_unique<HttpExchange>(std::move(request), *_endpoint, _clock))->Start(HasNetwork());
}

// A reply without a timestamp still counts as success and reports true, but leaves the clock as it
// was. The tracked event marks the attempt: it is sent without waiting for the reply.
void APIManager::HeartBeatWithCallback(Action<bool> onFinish) {
  Send<proto::SHeartBeat>(
      proto::CHeartBeat(),
      [this, onFinish](const proto::SHeartBeat& reply) {
        // A reply with no time reads as 1970.
        if (reply.timestamp() != 0) SaveServerTime(static_cast<int64_t>(reply.timestamp()));
        onFinish(true);
      },
      [onFinish](ErrorCode code, const std::string& text, const proto::SHeartBeat*) {
        onFinish(false);
        DebugUtil::LogWarning("heart beat errno = {0} errmsg = {1}", EnumName(code), text);
      });
  networkAttribution->TrackEvent("heart_beat", "{}");
}

bool APIManager::HasLogin() const { return networkAccount->Status() == LoginStatus::LOGIN; }

void APIManager::Clear() { networkAccount->Clear(); }

void APIManager::OnNotification(const proto::PNotificationMessage& message) {
  const std::string& type = message.notification_type();
  // Queue looks the handler up with at(), which throws for an unknown name, so messages without a
  // subscriber are dropped here first.
  if (!_notifications.Has(type)) return DebugUtil::Log("notification callback for " + type + " not found");
  try {
    // Queue parses the data at once. Data that cannot be parsed is reported and dropped here, and
    // the exception does not reach the channel that delivered the message.
    _notifications.Queue(type, message.notification_data());
  } catch (const std::exception& error) {
    networkAnalytics->SendException(error, Wire::NameOf(message));
  }
}

Subscriptions* APIManager::GeneralPushes() { return _generalChannel ? &_generalChannel->Pushes() : nullptr; }

void APIManager::JoinNotificationChannel(const std::string& channelId) {
  // There is no HTTP fallback and no later retry here: without a connected channel the join is
  // only logged, and the caller has to ask again.
  if (!_notificationChannel || !_notificationChannel->Connected()) {
    return DebugUtil::LogError("serverNotificaitonManager null or disconnected");
  }
  proto::CJoinNotificationChannel request;
  request.set_channel_id(channelId);
  _notificationChannel->Send({request, [channelId] { DebugUtil::Log("joined channel " + channelId); },
                              [channelId] { DebugUtil::LogError("failed to join channel " + channelId); }, _results});
}

void APIManager::CloseWebsockets() {
  if (_generalChannel) _generalChannel->Disconnect();
  if (_notificationChannel) _notificationChannel->Disconnect();
}

}  // namespace velmora
