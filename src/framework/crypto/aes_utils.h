#pragma once

#include <optional>
#include <string>
#include <string_view>

// AES-CFB under the configuration's `_AesKey`, with a random vector carried in the first block.
// A failure is logged and gives no result.
namespace velmora::AESUtils {

std::optional<std::string> AESEncrypt(std::string_view bytes);
// The plain bytes with their padding still attached.
std::optional<std::string> AESDecryptBytes(std::string_view cipher);
std::optional<std::string> AESDecrypt(std::string_view cipher);

}  // namespace velmora::AESUtils
