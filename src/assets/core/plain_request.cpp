/*
 * Sets the limits for small requests and judges and words their answers; a caller with a larger
 * file overwrites the time limit that For gives.
 */
#include "assets/core/plain_request.h"

#include <fmt/format.h>

namespace velmora::PlainRequest {

HttpRequest For(std::string url) { return {.url = std::move(url), .timeoutSeconds = 10, .connectTimeoutSeconds = 5}; }

// Integer division accepts 200 to 299, so a 206 for a ranged request passes.
bool IsOk(const HttpResponse& response) { return !response.IsNetworkError() && response.status / 100 == 2; }

std::string Complaint(const std::string& url, const HttpResponse& response) {
  if (response.IsNetworkError()) return fmt::format("Response null. Server unreachable? Try again later. {}", url);
  return fmt::format("Unexpected response from server: {}, StatusCode = {}", url, response.status);
}

}  // namespace velmora::PlainRequest
