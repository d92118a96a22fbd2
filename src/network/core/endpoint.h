#pragma once

#include <algorithm>
#include <string>

#include "engine/net/http_client.h"
#include "network/core/api_config.h"
#include "network/core/url.h"

namespace velmora {

// The game server, as the configuration describes it.
struct Endpoint {
  std::string host;
  std::string secret;
  int timeout = 0;

  int TimeoutOf(const APIEntry& route) const { return std::max(timeout, route.timeout); }
  // Throws unless the address is one to which a token may be sent.
  Url PrivateUrl(const std::string& path) const;
};

// 200 to 299, and 304: not modified.
inline bool IsSuccessStatus(int status) { return status / 100 == 2 || status == 304; }

std::string NoRouteText(const std::string& requestName);

// What tells the server which app and device are calling: headers over HTTP, the query on a socket.
HttpHeaders ClientIdentity();

}  // namespace velmora
