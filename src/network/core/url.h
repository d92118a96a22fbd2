#pragma once

#include <optional>
#include <string>

namespace velmora {

// An http, https, ws or wss address, taken apart.
struct Url {
  bool secure = false;
  std::string host;
  std::string port;
  // The path and the query.
  std::string target;

  static std::optional<Url> Parse(const std::string& text);

  // Whether a login token may travel there: over TLS, or without leaving this machine.
  bool IsPrivate() const;
};

}  // namespace velmora
