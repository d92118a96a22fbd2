/*
 * Packs bytes into a message that carries its own random vector in its first block, so that the
 * configured key is enough to open it. CFB does not pad, so AESEncrypt adds padding by hand and
 * AESDecrypt removes it, while AESDecryptBytes leaves it on. A CryptographicError becomes a log
 * line and an empty result.
 */
#include "framework/crypto/aes_utils.h"

#include "framework/core/debug_util.h"
#include "framework/crypto/aes.h"
#include "framework/settings/configuration_controller.h"

namespace velmora::AESUtils {

std::optional<std::string> AESEncrypt(std::string_view bytes) {
  try {
    const std::string iv = Aes::RandomIv();
    // From 1 to 16: 5 bytes get 11 more of value 11, and 16 bytes get a whole block.
    const size_t padding = Aes::kBlockSize - bytes.size() % Aes::kBlockSize;
    // The vector is enciphered as the first block, which in this mode is the vector of the rest.
    const std::string plain = iv + std::string(bytes) + std::string(padding, static_cast<char>(padding));
    return Aes::EncryptCfb(ConfigurationController::Instance()._AesKey, iv, plain);
  } catch (const CryptographicError& error) {
    DebugUtil::Log(error.what());
    return std::nullopt;
  }
}

std::optional<std::string> AESDecryptBytes(std::string_view cipher) {
  try {
    // A message shorter than a block gives a short vector, which DecryptCfb rejects by throwing.
    const std::string_view iv = cipher.substr(0, Aes::kBlockSize);
    return Aes::DecryptCfb(ConfigurationController::Instance()._AesKey, iv, cipher.substr(iv.size()));
  } catch (const CryptographicError& error) {
    DebugUtil::Log(error.what());
    return std::nullopt;
  }
}

std::optional<std::string> AESDecrypt(std::string_view cipher) {
  std::optional<std::string> plain = AESDecryptBytes(cipher);
  if (!plain || plain->empty()) return std::nullopt;

  const size_t padding = static_cast<unsigned char>(plain->back());
  // Otherwise the subtraction below would wrap round.
  if (padding > plain->size()) return std::nullopt;
  plain->resize(plain->size() - padding);
  return plain;
}

}  // namespace velmora::AESUtils
