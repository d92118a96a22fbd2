/*
 * Converts between UTF-8 and code points, with GLib doing the checking. TryNext is the one reader:
 * Next turns its failures into U+FFFD, IsValid stops at the first, and the rest reach it through
 * Next. Append is the one writer, so whatever is built through it is valid UTF-8.
 */
#include "engine/core/utf8.h"

#include <glib.h>

#include <algorithm>

namespace velmora::Utf8 {
namespace {

constexpr size_t kMaxSequenceBytes = 4;

// Moves past the character or the one bad byte at `position`.
bool TryNext(std::string_view text, size_t& position, char32_t& character) {
  // Reads a byte without a check, so the position must be below the text's size.
  const auto lead = static_cast<unsigned char>(text[position]);
  // For a broken or cut-off sequence GLib returns (gunichar)-1 or -2. Neither is a valid code
  // point, so the check below catches both.
  character =
      lead < 0x80 ? lead : g_utf8_get_char_validated(&text[position], static_cast<gssize>(text.size() - position));
  const bool valid = g_unichar_validate(character);
  // A bad byte advances by one alone, so reading resumes at the very next byte and a loop over the
  // text always ends.
  position += valid ? g_unichar_to_utf8(character, nullptr) : 1;
  return valid;
}

size_t Skip(std::string_view text, size_t position, size_t count) {
  for (; count > 0 && position < text.size(); --count) Next(text, position);
  return position;
}

// Maps one character to one, so the count of characters stays the same. Malformed bytes come out
// as U+FFFD.
std::string MapCharacters(std::string_view text, gunichar (*map)(gunichar)) {
  std::string result;
  for (size_t position = 0; position < text.size();) Append(result, map(Next(text, position)));
  return result;
}

}  // namespace

char32_t Next(std::string_view text, size_t& position) {
  char32_t character = 0;
  return TryNext(text, position, character) ? character : kReplacement;
}

void Append(std::string& text, char32_t character) {
  char bytes[kMaxSequenceBytes];
  // Surrogates and values above U+10FFFF have no valid UTF-8 form and are replaced.
  text.append(bytes, g_unichar_to_utf8(g_unichar_validate(character) ? character : kReplacement, bytes));
}

std::u32string Decode(std::string_view text) {
  std::u32string characters;
  for (size_t position = 0; position < text.size();) characters += Next(text, position);
  return characters;
}

std::string Encode(std::u32string_view characters) {
  std::string text;
  for (const char32_t character : characters) Append(text, character);
  return text;
}

bool IsValid(std::string_view text) {
  char32_t character = 0;
  for (size_t position = 0; position < text.size();) {
    if (!TryNext(text, position, character)) return false;
  }
  return true;
}

size_t Length(std::string_view text) { return Decode(text).size(); }

std::string Substring(std::string_view text, size_t start, size_t count) {
  const size_t first = Skip(text, 0, start);
  // Skip stops at the text's size, so substr never gets a start beyond the end, and a start past
  // the last character gives an empty string.
  return std::string(text.substr(first, Skip(text, first, count) - first));
}

size_t Utf16Length(std::string_view text) {
  const std::u32string characters = Decode(text);
  return characters.size() + std::ranges::count_if(characters, [](char32_t c) { return c > 0xFFFF; });
}

std::string ToUpper(std::string_view text) { return MapCharacters(text, g_unichar_toupper); }
std::string ToLower(std::string_view text) { return MapCharacters(text, g_unichar_tolower); }

}  // namespace velmora::Utf8
