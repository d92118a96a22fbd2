/*
 * Runs RC4 over bytes, and over text that is first turned into UTF-16 little-endian bytes. The
 * text forms add Base64 on the outside, so decryption undoes the steps in reverse: Base64, cipher,
 * UTF-16.
 */
#include "framework/crypto/rc4.h"

#include <array>
#include <cstdint>
#include <numeric>
#include <stdexcept>

#include "engine/core/utf8.h"
#include "framework/crypto/encoding.h"

namespace velmora::RC4 {
namespace {

constexpr char32_t kFirstAstral = 0x10000;
constexpr char32_t kHighSurrogate = 0xD800;
constexpr char32_t kLowSurrogate = 0xDC00;
constexpr char32_t kSurrogateMask = 0x3FF;
constexpr int kSurrogateBits = 10;

std::string ToUtf16Bytes(std::string_view text) {
  std::string bytes;
  // Low byte first, which makes the order little-endian whatever the machine.
  const auto append = [&bytes](char32_t unit) { bytes += {static_cast<char>(unit), static_cast<char>(unit >> 8)}; };
  for (const char32_t character : Utf8::Decode(text)) {
    if (character < kFirstAstral) {
      append(character);
    } else {
      // U+1F600 less 0x10000 is 0xF600; its upper bits give 0xD83D and its low ten bits 0xDE00.
      append(kHighSurrogate + ((character - kFirstAstral) >> kSurrogateBits));
      append(kLowSurrogate + (character & kSurrogateMask));
    }
  }
  return bytes;
}

std::string FromUtf16Bytes(std::string_view bytes) {
  const auto unitAt = [bytes](size_t at) -> char32_t {
    // Past the end the unit reads as 0, so a high surrogate that comes last finds no partner and
    // is replaced.
    return at + 1 < bytes.size() ? static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 : 0;
  };
  const auto isA = [](char32_t unit, char32_t surrogate) { return (unit & ~kSurrogateMask) == surrogate; };

  std::string text;
  // An odd byte at the end is ignored.
  for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
    char32_t character = unitAt(at);
    if (isA(character, kHighSurrogate) && isA(unitAt(at + 2), kLowSurrogate)) {
      at += 2;
      // Here `character` still holds the high half, while `at` has already moved on to the low
      // one.
      character = kFirstAstral + ((character & kSurrogateMask) << kSurrogateBits) + (unitAt(at) & kSurrogateMask);
    } else if (isA(character, kHighSurrogate) || isA(character, kLowSurrogate)) {
      character = Utf8::kReplacement;
    }
    Utf8::Append(text, character);
  }
  return text;
}

}  // namespace

std::string Encrypt(std::string_view key, std::string_view data) {
  if (key.empty()) throw std::invalid_argument("The RC4 key is empty");

  std::array<uint8_t, 256> state;
  std::iota(state.begin(), state.end(), 0);
  uint8_t j = 0;
  for (size_t i = 0; i < state.size(); ++i) {
    // The sum wraps at 256 by the type of `j`, which keeps it a valid index into the state.
    j += state[i] + static_cast<uint8_t>(key[i % key.size()]);
    std::swap(state[i], state[j]);
  }

  std::string output(data);
  uint8_t i = 0;
  j = 0;
  for (char& byte : output) {
    // The index is raised before use, so the key stream starts from state[1]; after 255 it wraps
    // to 0.
    j += state[++i];
    std::swap(state[i], state[j]);
    byte ^= static_cast<char>(state[static_cast<uint8_t>(state[i] + state[j])]);
  }
  return output;
}

// The key stream is combined by XOR, so applying it a second time restores the data.
std::string Decrypt(std::string_view key, std::string_view data) { return Encrypt(key, data); }

std::string EncryptText(std::string_view key, std::string_view text) {
  return Base64::Encode(Encrypt(ToUtf16Bytes(key), ToUtf16Bytes(text)));
}

std::string DecryptText(std::string_view key, std::string_view base64) {
  const std::optional<std::string> cipher = Base64::Decode(base64);
  if (!cipher) throw std::invalid_argument("The cipher text is not Base64");
  return FromUtf16Bytes(Decrypt(ToUtf16Bytes(key), *cipher));
}

}  // namespace velmora::RC4
