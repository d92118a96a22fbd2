/*
 * Converts raw bytes to Base64 or hexadecimal text and back from Base64, with the block functions
 * of OpenSSL doing the Base64 arithmetic.
 */
#include "framework/crypto/encoding.h"

#include <openssl/evp.h>

#include <cctype>

namespace velmora {

std::string Base64::Encode(std::string_view bytes) {
  // The extra byte is for the terminating NUL that EVP_EncodeBlock writes; the resize to its
  // returned length drops it again.
  std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
  text.resize(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                              reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size())));
  return text;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
  constexpr size_t kMaxPadding = 2;

  std::string digits(text);
  std::erase_if(digits, [](unsigned char c) { return std::isspace(c); });
  if (digits.empty()) return std::string();

  // Without a '=' this is the end of the text, which makes the padding 0 and lets the check for
  // digits after the padding pass.
  const size_t firstPad = std::min(digits.find('='), digits.size());
  const size_t padding = digits.size() - firstPad;
  if (digits.size() % 4 != 0 || padding > kMaxPadding) return std::nullopt;
  if (digits.find_first_not_of('=', firstPad) != std::string::npos) return std::nullopt;

  std::string bytes(digits.size() / 4 * 3, '\0');
  const int length =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                      reinterpret_cast<const unsigned char*>(digits.data()), static_cast<int>(digits.size()));
  // EVP_DecodeBlock counts padding as zero bytes, so "QQ==" yields three bytes, of which the next
  // line keeps one.
  if (length != static_cast<int>(bytes.size())) return std::nullopt;
  bytes.resize(bytes.size() - padding);
  return bytes;
}

std::string ToHex(std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";

  std::string text;
  text.reserve(bytes.size() * 2);
  for (const unsigned char byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

}  // namespace velmora
