#pragma once

#include <optional>
#include <string>
#include <string_view>

// Bytes as text. Throughout this folder a std::string holds raw bytes as readily as UTF-8.
namespace velmora {

namespace Base64 {
std::string Encode(std::string_view bytes);
// White space is ignored; anything else that is not Base64 gives no result.
std::optional<std::string> Decode(std::string_view text);
}  // namespace Base64

// Two lower-case digits a byte.
std::string ToHex(std::string_view bytes);

}  // namespace velmora
