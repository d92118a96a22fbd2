#pragma once

#include <string>
#include <string_view>

// Texts are UTF-8 throughout. A malformed byte reads as U+FFFD.
namespace velmora::Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Reads the character at `position`, which must be inside the text, and moves past it.
char32_t Next(std::string_view text, size_t& position);
void Append(std::string& text, char32_t character);
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view characters);
bool IsValid(std::string_view text);

// These count characters, and stop at the end of the text.
size_t Length(std::string_view text);
std::string Substring(std::string_view text, size_t start, size_t count = std::string::npos);
// Characters beyond U+FFFF count twice, as the server counts them.
size_t Utf16Length(std::string_view text);

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

}  // namespace velmora::Utf8
