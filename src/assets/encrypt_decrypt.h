#pragma once

#include <optional>
#include <string>
#include <string_view>

// The cipher of enciphered text assets: AES-128 in ECB mode, under the key of the asset settings. Damaged input throws
// CryptographicError.
namespace velmora::EncryptDecrypt {

// To and from Base64. An empty text gives none.
std::optional<std::string> Encrypt(std::string_view text);
std::optional<std::string> Decrypt(std::string_view base64);

std::string EncryptBytes(std::string_view bytes);
std::string DecryptBytes(std::string_view bytes);

// Sets the key, 16 characters long. Without it, the first use takes that of the asset settings.
void Init(std::string key);

}  // namespace velmora::EncryptDecrypt
