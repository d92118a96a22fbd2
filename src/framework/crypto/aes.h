#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora {

// A key of the wrong length, or cipher text that is damaged or was made with another key.
class CryptographicError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// AES under a key of 16, 24 or 32 bytes. Every failure is a CryptographicError.
namespace Aes {

inline constexpr size_t kBlockSize = 16;

// With PKCS#7 padding.
std::string EncryptCbc(std::string_view key, std::string_view iv, std::string_view plain);
std::string DecryptCbc(std::string_view key, std::string_view iv, std::string_view cipher);
std::string EncryptEcb(std::string_view key, std::string_view plain);
std::string DecryptEcb(std::string_view key, std::string_view cipher);

// With 128-bit feedback and no padding.
std::string EncryptCfb(std::string_view key, std::string_view iv, std::string_view plain);
std::string DecryptCfb(std::string_view key, std::string_view iv, std::string_view cipher);

std::string RandomIv();

}  // namespace Aes
}  // namespace velmora
