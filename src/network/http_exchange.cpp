/*
 * Carries one request from the login check to its answer. Start fails it, posts it or leaves it
 * waiting; Update then polls the login while _call is null, and the call once there is one. Finish
 * turns transport and status errors into failures and hands the rest to Read. The endpoint and the
 * clock are held by reference, and must outlive the exchange.
 */
#include "network/http_exchange.h"

#include "engine/core/numbers.h"
#include "engine/timing/time.h"
#include "framework/services/account_ports.h"

namespace velmora {

// The route is looked up through _request, as the parameter has been moved from by then. _request
// must therefore stay declared before _route.
HttpExchange::HttpExchange(PendingRequest request, const Endpoint& endpoint, ServerClock& clock)
    : _request(std::move(request)), _endpoint(endpoint), _clock(clock), _route(APIConfig::Find(_request.Name())) {}

void HttpExchange::Start(bool hasNetwork) {
  if (!hasNetwork) return _request.Fail(ErrorCode::NetworkError, "no network");
  // Past this check _route is not null, on which Post relies.
  if (!_route) return _request.Fail(ErrorCode::ApiNotExistsError, NoRouteText(_request.Name()));

  const LoginStatus status = networkAccount->Status();
  if (_route->ignoreAuth || status == LoginStatus::LOGIN) return Post();
  if (status == LoginStatus::LOGOUT) return _request.Fail(ErrorCode::TokenExpireError, "not login");
  // The wait is counted in frames: 30 frames a second and a timeout of 10 seconds give 300.
  _stopFrames = Time::TargetFrameRate() * _endpoint.TimeoutOf(*_route);
}

void HttpExchange::Update() {
  if (IsFinished()) return;
  if (!_call) return AwaitLogin();
  if (_call->IsDone()) Finish(_call->Response());
}

// A login that fails does not end the wait: another may follow it. The wait ends once the count before this frame's
// check is past the budget, but a login seen on the last frames of the budget comes too late all the same.
void HttpExchange::AwaitLogin() {
  const int checked = _frames++;
  if (checked <= _stopFrames && networkAccount->Status() != LoginStatus::LOGIN) return;
  // With a budget of 300, a login seen at count 298 makes _frames 299 and is posted; one seen at
  // 299 makes it 300 and fails.
  if (_frames >= _stopFrames) return _request.Fail(ErrorCode::HttpTimeoutError, "timeout wating for login lock");
  Post();
}

void HttpExchange::Post() try {
  // Called for its exception alone: an address unfit for a token ends the request before the token
  // is added.
  _endpoint.PrivateUrl(_route->uri);
  Wire::Body body = _request.Seal(_endpoint.secret, _route->gzip);

  HttpHeaders headers = {{"x-type", "protobuf"},
                         {"content-type", "application/octet-stream"},
                         {"x-method", _route->method},
                         {"x-accept-gzip", "1"}};
  std::ranges::move(ClientIdentity(), std::back_inserter(headers));
  if (std::string token = networkAccount->Token(); !token.empty()) headers.emplace_back("x-token", std::move(token));
  if (body.compressed) headers.emplace_back("x-gzip", "1");
  const bool claims = !_request.ClaimId().empty();
  if (claims) headers.emplace_back(kClaimIdHeader, _request.ClaimId());

  _call = Http::Send({.method = HttpMethod::Post,
                      .url = _endpoint.host + _route->uri,
                      .headers = std::move(headers),
                      .body = std::move(body.bytes),
                      .timeoutSeconds = static_cast<double>(_endpoint.TimeoutOf(*_route)),
                      .freshConnection = claims});
} catch (const std::exception& error) {
  // A refused address or a body that cannot be sealed becomes the request's failure, and does not
  // escape into the frame loop.
  _request.FailWith(error);
}

void HttpExchange::Finish(const HttpResponse& response) {
  switch (response.failure) {
    case HttpFailure::TimedOut: return _request.Fail(ErrorCode::HttpTimeoutError, "http request timeout");
    case HttpFailure::Aborted: return _request.Fail(ErrorCode::HttpError, "http request aborted");
    case HttpFailure::Connection:
      return _request.Fail(ErrorCode::UnknownError,
                           response.error.empty() ? "http request error withou exception" : response.error);
    case HttpFailure::None: break;
  }
  // Tested first, as 0 would otherwise be reported like a status that the server sent.
  if (response.status == 0) return _request.Fail(ErrorCode::HttpError, "empty response");
  if (!IsSuccessStatus(response.status)) return _request.Fail(ErrorCode::HttpError, std::to_string(response.status));
  Read(response);
}

void HttpExchange::Read(const HttpResponse& response) try {
  // The header's presence marks gzip, whatever its value. Opening comes first, so a body that
  // cannot be read leaves the clock as it was.
  auto reply = _request.OpenReply({response.body, response.Header("x-gzip").has_value()}, _endpoint.secret);

  for (const std::string& text : response.Headers("x-server-time")) {
    if (const auto time = Numbers::TryParseUInt64(text)) _clock.Save(static_cast<int64_t>(*time));
  }

  // A missing or unreadable number counts as UnknownError, not as success. Zero and below mean
  // success; a refusal still passes the reply on.
  const int number =
      Numbers::TryParseInt(response.Header("x-errno").value_or("")).value_or(static_cast<int>(ErrorCode::UnknownError));
  if (number <= 0) return _request.Succeed(std::move(reply));
  _request.Refuse(static_cast<ErrorCode>(number), response.Header("x-errmsg").value_or("Unknow"), std::move(reply));
} catch (const std::exception& error) {
  _request.FailToRead(error);
}

}  // namespace velmora
