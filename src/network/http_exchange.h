#pragma once

#include <memory>

#include "network/core/delivery.h"
#include "network/core/endpoint.h"
#include "network/server_clock.h"

namespace velmora {

// One request over HTTP: it waits for a login that is under way, posts its body once, and reads the reply.
class HttpExchange {
 public:
  HttpExchange(PendingRequest request, const Endpoint& endpoint, ServerClock& clock);

  void Start(bool hasNetwork);
  // Once a frame, until it is finished.
  void Update();
  bool IsFinished() const { return _request.IsAnswered(); }

 private:
  void AwaitLogin();
  void Post();
  void Finish(const HttpResponse& response);
  void Read(const HttpResponse& response);

  PendingRequest _request;
  const Endpoint& _endpoint;
  ServerClock& _clock;
  const APIEntry* _route;
  int _frames = 0;
  int _stopFrames = 0;
  std::shared_ptr<HttpCall> _call;
};

}  // namespace velmora
