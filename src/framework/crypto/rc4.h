#pragma once

#include <string>
#include <string_view>

// The stream cipher of the server's message bodies. Every call starts at the beginning of the key stream.
// An empty key throws std::invalid_argument.
namespace velmora::RC4 {

std::string Encrypt(std::string_view key, std::string_view data);
std::string Decrypt(std::string_view key, std::string_view data);

// The text forms work on the UTF-16 little-endian bytes of key and text, and carry the result as Base64.
std::string EncryptText(std::string_view key, std::string_view text);
std::string DecryptText(std::string_view key, std::string_view base64);

}  // namespace velmora::RC4
