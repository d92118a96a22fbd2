/*
 * Enciphers and deciphers strings and byte blocks with one key and vector held by the instance.
 * Each operation passes through the same check for empty values before it reaches the AES
 * functions.
 */
#include "framework/crypto/rijndael_manager.h"

#include <stdexcept>

#include "framework/crypto/encoding.h"
#include "framework/settings/configuration_controller.h"

namespace velmora {

// A setting that is not valid Base64 becomes an empty value here; the constructor does not throw
// for it, but the first operation does.
RijndaelManager::RijndaelManager()
    : _key(Base64::Decode(ConfigurationController::Instance().StorageKey).value_or("")),
      _iv(Base64::Decode(ConfigurationController::Instance().StorageIV).value_or("")) {}

std::string RijndaelManager::EncryptStringToBytes(std::string_view plainText) const {
  Require(plainText, "plainText");
  return Aes::EncryptCbc(_key, _iv, plainText);
}

std::string RijndaelManager::DecryptStringFromBytes(std::string_view cipherText) const {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

  Require(cipherText, "cipherText");
  std::string text = Aes::DecryptCbc(_key, _iv, cipherText);
  // Only the string form drops a leading byte order mark; the byte form returns the content
  // unchanged.
  if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
  return text;
}

std::string RijndaelManager::EncryptBytesToBytes(std::string_view plainBytes) const {
  Require(plainBytes, "plainBytes");
  return Aes::EncryptCbc(_key, _iv, plainBytes);
}

std::string RijndaelManager::DecryptBytesFromBytes(std::string_view cipherBytes) const {
  Require(cipherBytes, "cipherBytes");
  return Aes::DecryptCbc(_key, _iv, cipherBytes);
}

// Names the first empty value in the order input, key, vector. It runs on each call because the
// setters can replace the key and vector at any time.
void RijndaelManager::Require(std::string_view input, const char* name) const {
  const char* missing = input.empty() ? name : _key.empty() ? "Key" : _iv.empty() ? "IV" : nullptr;
  if (missing) throw std::invalid_argument(std::string(missing) + " is empty");
}

}  // namespace velmora
