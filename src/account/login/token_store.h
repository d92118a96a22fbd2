#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velmora {

// The login's secrets. They are enciphered under a key of this device, in a file that only its owner may read and that
// is no part of the preferences or the profile. A file that cannot be read counts as empty.
class TokenStore {
 public:
  static std::filesystem::path File();

  void Load();
  // A failure is logged: the tokens then last for this run only.
  void Save() const;

  std::optional<std::string> token;
  std::optional<std::string> refreshToken;
  // Milliseconds since 1970, in decimal.
  std::optional<std::string> tokenExpire;
};

}  // namespace velmora
