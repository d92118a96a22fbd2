/*
 * Formats and cleans texts: numbers, sizes, player ids, query strings, JSON and hashes. Validate
 * and ValidateEx only choose a pattern, and RemoveEmoji does the work for both. PlayerIdToString
 * and StringToPlayerId are inverses that must share one offset and base.
 */
#include <glib.h>

#include <charconv>
#include <memory>
#include <stdexcept>

#include "engine/core/strings.h"
#include "engine/core/utf8.h"
#include "engine/data/json.h"
#include "framework/crypto/hashes.h"
#include "framework/utils/utils.h"

namespace velmora::CommonUtils {
namespace {

// Keeps the first players from seeing how few they are.
constexpr uint64_t kPlayerIdOffset = 11715540;

}  // namespace

std::string FormatNumber(const FormatArgument& number) { return FormatValue(number, "N0"); }

std::string FormatMoney(double amount) { return FormatValue(amount, "C2"); }

// 50 bytes give "0.1K", since rounding would show "0.0K"; 1536 give "1.5K". M is the largest unit,
// so two gigabytes read "2048.0M".
std::string FormatSize(int64_t bytes) {
  constexpr double kKilobyte = 1024;
  constexpr double kMegabyte = kKilobyte * kKilobyte;

  const auto size = static_cast<double>(bytes);
  if (size <= 0) return "0K";
  if (size < kKilobyte / 10) return "0.1K";
  return size < kMegabyte ? Format("{0:F1}K", size / kKilobyte) : Format("{0:F1}M", size / kMegabyte);
}

// Keeps the last two digits without padding: 1203 gives "3" and 100 gives "0".
std::string GetLevelDisplay(int levelId) { return std::to_string(levelId % 100); }

// Player 0 is shown as "b2c3d4" and player 1 as "b2c3d5".
std::string PlayerIdToString(uint64_t playerId) { return fmt::format("{:x}", playerId + kPlayerIdOffset); }

uint64_t StringToPlayerId(std::string_view text) {
  uint64_t shown = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, shown, 16);
  // Both tests are needed: from_chars stops quietly at the first foreign character, so "12g" would
  // otherwise pass as 12. Empty text and numbers beyond 64 bits set the error.
  if (error != std::errc() || stop != end) throw std::invalid_argument("Not a player id: " + std::string(text));
  return shown - kPlayerIdOffset;
}

// Line breaks and tabs are control characters too, so several lines are joined into one.
std::string Validate(std::string_view text) { return RemoveEmoji(text, R"([\p{C}\x{10000}-\x{10FFFF}])"); }

// U+1F600, a common smiling face, lies outside these ranges and is kept.
std::string ValidateEx(std::string_view text) {
  return RemoveEmoji(text, R"([\x{1F300}-\x{1F5FF}\x{1F910}-\x{1F918}\x{1F980}-\x{1F984}\x{1F9C0}])");
}

std::string RemoveEmoji(std::string_view text, std::string_view pattern) {
  const std::unique_ptr<GRegex, decltype(&g_regex_unref)> regex(
      g_regex_new(std::string(pattern).c_str(), G_REGEX_DEFAULT, G_REGEX_MATCH_DEFAULT, nullptr), g_regex_unref);
  if (!regex) throw std::invalid_argument("Not a regular expression: " + std::string(pattern));

  // GLib expects valid UTF-8, so the text is decoded and encoded again before matching.
  const std::string wellFormed = Utf8::Encode(Utf8::Decode(text));
  const std::unique_ptr<char, decltype(&g_free)> rest(
      g_regex_replace_literal(regex.get(), wellFormed.data(), std::ssize(wellFormed), 0, "", G_REGEX_MATCH_DEFAULT,
                              nullptr),
      g_free);
  // A null result means that the replacement failed, and gives an empty text.
  return rest ? rest.get() : "";
}

// A text without "?" is read whole. "a=1&b" gives a the value "1" and b an empty one.
NameValueCollection ParseQueryString(std::string_view text) {
  if (const size_t mark = text.find('?'); mark != std::string_view::npos) text.remove_prefix(mark + 1);

  NameValueCollection parameters;
  for (const std::string& parameter : Strings::Split(text, '&')) {
    const std::vector<std::string> pieces = Strings::Split(parameter, '=');
    // A value that itself contains "=" makes more than two pieces and is stored as empty. Nothing
    // is percent-decoded here.
    parameters.Add(pieces[0], pieces.size() == 2 ? pieces[1] : "");
  }
  return parameters;
}

std::string ConvertJsonString(std::string_view text) {
  constexpr int kIndent = 4;

  const Json json = Json::Parse(text);
  // A JSON null comes back as the caller wrote it, white space included.
  return json.IsNull() ? std::string(text) : json.Dump(kIndent);
}

std::string GetMD5Hash(std::string_view text) {
  std::string ascii;
  // One "?" stands for a whole character, not for each of its bytes, so texts that differ only in
  // accented letters of the same number and place hash alike.
  for (const char32_t character : Utf8::Decode(text)) ascii += character < 0x80 ? static_cast<char>(character) : '?';
  return Strings::ToUpper(Md5::HashEx(ascii));
}

}  // namespace velmora::CommonUtils
