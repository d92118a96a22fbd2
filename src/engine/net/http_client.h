#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

enum class HttpMethod { Get, Post, Head };

// In order; a name may come more than once.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

enum class HttpFailure { None, Connection, TimedOut, Aborted };

struct HttpResponse {
  // None whenever a whole answer came, whatever its status.
  HttpFailure failure = HttpFailure::None;
  // Why it failed, or the status line of an answer of 400 and above. Empty otherwise.
  std::string error;
  int status = 0;
  HttpHeaders headers;
  std::string body;

  bool IsNetworkError() const { return failure != HttpFailure::None; }
  bool IsHttpError() const { return !IsNetworkError() && status >= 400; }
  bool Succeeded() const { return !IsNetworkError() && !IsHttpError(); }
  // Names ignore case. Header gives the first of that name.
  std::optional<std::string> Header(std::string_view name) const;
  std::vector<std::string> Headers(std::string_view name) const;
};

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  // http or https; certificates are always verified.
  std::string url;
  HttpHeaders headers;
  std::string body;
  // For the whole exchange, in the machine's own seconds. Zero is no limit.
  double timeoutSeconds = 0;
  double connectTimeoutSeconds = 0;
  // Asks for the bytes from this one on, with a Range header.
  std::optional<int64_t> rangeStart;
  // Goes out on a connection of its own. On one kept from an earlier request that the far end has closed, a request
  // that had no answer yet would be sent again, unasked: wrong for one that must reach the server once.
  bool freshConnection = false;
  // When set, the body is handed over piece by piece on the main thread instead of being kept. The response already
  // has its status and headers.
  std::function<void(const HttpResponse& response, std::string_view piece)> onData;
};

// A request under way. What it shows changes only in Http::Pump. A routine waits for it with `co_await call`.
class HttpCall {
 public:
  virtual ~HttpCall() = default;

  virtual bool IsDone() const = 0;
  virtual const HttpResponse& Response() const = 0;
  virtual int64_t ReceivedBytes() const = 0;
  // From 0 to 1; 0 until the end when the server gave no length.
  virtual float Progress() const = 0;
  // No more data is handed over, and the call ends as Aborted at the next pump. Does nothing once it is done.
  virtual void Abort() = 0;
};

// Requests run on a thread of their own and answer on the main thread, always in a later pump.
namespace Http {

// A body that is kept rather than handed over is at most this long; a longer one ends the call as a Connection failure.
// It is far beyond any reply, picture or ad of the game: what is larger, as a bundle, goes piece by piece to a file.
inline constexpr int64_t kMostKeptBytes = int64_t{64} << 20;

// The request goes on whether or not the result is kept.
std::shared_ptr<HttpCall> Send(HttpRequest request, std::function<void(const HttpResponse&)> onDone = {});

// Hands over what has arrived, in the order in which the requests were sent. The frame loop calls it.
void Pump();

// The requests still waiting for the network.
int InFlight();
// The requests whose answers Pump has yet to hand over, those still in flight among them.
int Undelivered();
// Lets a hand-stepped run keep pace with loopback traffic. False if some were still in flight at the limit.
bool WaitUntilIdle(double maxSeconds);
// Drops every request without answering it.
void Reset();

// Percent-encodes a text for use in a URL.
std::string Escape(std::string_view text);
std::string Unescape(std::string_view text);

// For every later request that names none itself.
void SetUserAgent(std::string userAgent);

}  // namespace Http

}  // namespace velmora
