#pragma once

#include <string>
#include <string_view>

#include "framework/core/singleton.h"
#include "framework/crypto/aes.h"

namespace velmora {

// The cipher of everything the game stores locally: AES-256-CBC under the key and vector of the configuration.
// They are the same for every install, because enciphered values travel inside the synchronised profile.
// Empty input throws std::invalid_argument; cipher text that does not check throws CryptographicError.
class RijndaelManager : public Singleton<RijndaelManager> {
 public:
  RijndaelManager();

  std::string EncryptStringToBytes(std::string_view plainText) const;
  std::string DecryptStringFromBytes(std::string_view cipherText) const;
  std::string EncryptBytesToBytes(std::string_view plainBytes) const;
  std::string DecryptBytesFromBytes(std::string_view cipherBytes) const;

  const std::string& RijndaelKey() const { return _key; }
  void SetRijndaelKey(std::string key) { _key = std::move(key); }
  const std::string& RijndaelIV() const { return _iv; }
  void SetRijndaelIV(std::string iv) { _iv = std::move(iv); }

 private:
  void Require(std::string_view input, const char* name) const;

  std::string _key;
  std::string _iv;
};

}  // namespace velmora
