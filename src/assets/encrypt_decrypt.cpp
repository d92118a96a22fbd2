#include "assets/encrypt_decrypt.h"

#include "framework/crypto/aes.h"
#include "framework/crypto/encoding.h"
#include "framework/settings/asset_config_controller.h"

namespace velmora::EncryptDecrypt {
namespace {

std::string cipherKey;

const std::string& Key() {
  if (cipherKey.empty()) Init(AssetConfigController::Instance().TextAssetKey);
  return cipherKey;
}

}  // namespace

std::optional<std::string> Encrypt(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return Base64::Encode(EncryptBytes(text));
}

std::optional<std::string> Decrypt(std::string_view base64) {
  if (base64.empty()) return std::nullopt;
  const auto bytes = Base64::Decode(base64);
  if (!bytes) throw CryptographicError("the text is not Base64");
  return DecryptBytes(*bytes);
}

std::string EncryptBytes(std::string_view bytes) { return Aes::EncryptEcb(Key(), bytes); }

std::string DecryptBytes(std::string_view bytes) { return Aes::DecryptEcb(Key(), bytes); }

void Init(std::string key) { cipherKey = std::move(key); }

}  // namespace velmora::EncryptDecrypt
