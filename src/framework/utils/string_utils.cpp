/*
 * Reads numbers, vectors, colours, reward lists and email addresses out of text, and builds a few
 * strings. The parsers at the top give an empty optional for text they cannot read, and the public
 * functions decide what follows. Those of StringUtils log the text and use a default, the number
 * readers of StringExtension quietly give 0, and HexToColor throws. Choose between them by how a
 * bad value should show itself.
 */
#include "framework/utils/string_utils.h"

#include <glib.h>

#include <charconv>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "engine/core/utf8.h"
#include "framework/core/debug_util.h"

namespace velmora {
namespace {

// The signed parse comes first and covers negatives; the unsigned one is there for values above
// the signed 64-bit maximum, which only uint64_t can hold. The range check refuses a value that
// does not fit T instead of wrapping it, so 300 read as uint8_t gives nothing.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  if (const auto value = Numbers::TryParseInt64(text); value && std::in_range<T>(*value)) return static_cast<T>(*value);
  if (const auto value = Numbers::TryParseUInt64(text); value && std::in_range<T>(*value))
    return static_cast<T>(*value);
  return std::nullopt;
}

std::optional<uint32_t> ParseHex(std::string_view text) {
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
  // from_chars stops quietly at the first character that is not a hex digit, so without the end
  // check "12G4" would pass as 0x12. It takes no "0x" prefix, and empty text or a value beyond 32
  // bits is an error.
  return error == std::errc() && stop == end ? std::optional(value) : std::nullopt;
}

// Commas count as grouping only after the first digit and before the point.
std::string WithoutGroups(std::string_view text) {
  const size_t firstDigit = text.find_first_of("0123456789");
  const size_t point = text.find('.');
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    // A position not found is npos, the largest size_t: without a digit every comma stays, and
    // without a point no comma comes too late. "1,234.5,6" becomes "1234.5,6".
    if (text[i] != ',' || i < firstDigit || i > point) plain += text[i];
  }
  return plain;
}

template <class T>
T ToGroupedWhole(std::string_view text) {
  std::string plain = WithoutGroups(Strings::Trim(text));
  const size_t point = plain.find('.');
  // Cuts off a fraction made of zeros alone, so "1,234.00" becomes "1234" and "12." becomes "12".
  // Any other fraction stays in the text for ParseWhole to judge; nothing is rounded here.
  if (point != std::string::npos && plain.find_first_not_of('0', point + 1) == std::string::npos) plain.resize(point);
  return ParseWhole<T>(plain).value_or(0);
}

template <class T>
T OrLogged(std::optional<T> value, std::string_view text, T fallback = {}) {
  if (!value) DebugUtil::LogError("\"{0}\" is not in the expected format", text);
  return value.value_or(fallback);
}

std::optional<Vec3> ParseVector(std::string_view text) {
  const std::vector<std::string> pieces = Strings::Split(text, ',');
  Vec3 vector(0);
  for (int axis = 0; axis < Vec3::length(); ++axis) {
    // The size check comes before the indexing, so a text with fewer than three pieces gives
    // nothing. Pieces after the third are ignored.
    const auto value = axis < std::ssize(pieces) ? Numbers::TryParseFloat(pieces[axis]) : std::nullopt;
    if (!value) return std::nullopt;
    vector[axis] = *value;
  }
  return vector;
}

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsAsciiAlphanumeric(char32_t c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9'); }

bool IsWordCharacter(char32_t c) {
  const GUnicodeType type = g_unichar_type(c);
  // Digits of other scripts, combining marks and connectors such as the underscore count along
  // with letters. Characters above U+FFFF do not, even when they are letters.
  return c <= 0xFFFF && (g_unichar_isalpha(c) || type == G_UNICODE_DECIMAL_NUMBER ||
                         type == G_UNICODE_NON_SPACING_MARK || type == G_UNICODE_CONNECT_PUNCTUATION);
}

// Begins and ends with an ASCII letter or digit, with word characters, hyphens and points between.
bool IsAddressWord(std::string_view text, size_t minLength) {
  const std::u32string word = Utf8::Decode(text);
  // The length is counted in characters, not bytes. `minLength` has to be at least 1, because this
  // test is what keeps front() and back() away from an empty word.
  return word.size() >= minLength && IsAsciiAlphanumeric(word.front()) && IsAsciiAlphanumeric(word.back()) &&
         std::ranges::all_of(word, [](char32_t c) { return c == '-' || c == '.' || IsWordCharacter(c); });
}

}  // namespace

namespace StringUtils {

int StringToInt(std::string_view text) { return OrLogged(ParseWhole<int>(text), text); }

uint32_t StringToUInt(std::string_view text) { return OrLogged(ParseWhole<uint32_t>(text), text); }

std::vector<int> StringToIntList(std::string_view text) {
  std::vector<int> numbers;
  // An unreadable piece is logged and becomes 0 instead of being dropped, so the later numbers
  // keep their positions.
  for (const std::string& piece : Strings::Split(text, ',')) numbers.push_back(StringToInt(piece));
  return numbers;
}

Vec3 StringToVector3(std::string_view text) { return OrLogged(ParseVector(text), text, Vec3(0)); }

bool ParsePosAndRot(std::string_view text, Vec3& position, Quat& rotation, float& fov) {
  constexpr float kDefaultFov = 55;

  const std::vector<std::string> pieces = Strings::Split(text, ';');
  // The angle decides for the whole text. "1,2,3;0,90,0;60" gives that position and rotation, a
  // view of 60 and true. Without exactly three pieces and a readable angle, the position is (1, 1,
  // 1), there is no rotation, the view is 55 and the result is false. A bad vector beside a good
  // angle is logged and read as zeros, and the result is still true.
  const std::optional<float> angle = pieces.size() == 3 ? Numbers::TryParseFloat(pieces[2]) : std::nullopt;
  position = angle ? StringToVector3(pieces[0]) : Vec3(1);
  rotation = angle ? FromEuler(StringToVector3(pieces[1])) : kNoRotation;
  fov = OrLogged(angle, text, kDefaultFov);
  return angle.has_value();
}

Color StringToColor(std::string_view xBase16) {
  constexpr uint32_t kWhite = 0xFFFFFF;
  return Color::Rgb(OrLogged(ParseHex(Strings::Trim(xBase16)), xBase16, kWhite));
}

std::string UpperSnakeToUpperCamel(std::string_view text) {
  std::string joined;
  // Each piece is lowered first because FirstCharToUpper changes nothing after the first
  // character: "MAX_HP_UP" becomes "MaxHpUp".
  for (const std::string& piece : Strings::Split(text, '_'))
    joined += CommonUtils::FirstCharToUpper(Utf8::ToLower(piece));
  return joined;
}

// A negative length would turn into a huge size_t, so it is raised to 0.
std::string GetDummyString(int length) { return std::string(std::max(length, 0), ' '); }

}  // namespace StringUtils

namespace StringExtension {

bool IsEmptyString(std::string_view text) { return text.empty() || text == "none"; }

bool ToBool(std::string_view text) { return Strings::EqualsIgnoreCase(Strings::Trim(text), "true"); }

// The text goes to ParseWhole as it stands, while the other whole-number readers here first trim
// it and drop grouping commas and a zero fraction.
uint8_t ToByte(std::string_view text) { return ParseWhole<uint8_t>(text).value_or(0); }
int8_t ToSbyte(std::string_view text) { return ToGroupedWhole<int8_t>(text); }
int16_t ToShort(std::string_view text) { return ToGroupedWhole<int16_t>(text); }
int ToInt(std::string_view text) { return ToGroupedWhole<int>(text); }
int64_t ToLong(std::string_view text) { return ToGroupedWhole<int64_t>(text); }
uint16_t ToUShort(std::string_view text) { return ToGroupedWhole<uint16_t>(text); }
uint32_t ToUInt(std::string_view text) { return ToGroupedWhole<uint32_t>(text); }
uint64_t ToULong(std::string_view text) { return ToGroupedWhole<uint64_t>(text); }
float ToFloat(std::string_view text) { return Numbers::TryParseFloat(text).value_or(0); }

double ToDouble(std::string_view text) {
  text = Strings::Trim(text);
  // Parentheses mark a negative amount: "(1,234.5)" is read as 1234.5 and then negated.
  const bool negative = text.starts_with('(') && text.ends_with(')');
  if (negative) text = text.substr(1, text.size() - 2);
  const double value = Numbers::TryParseDouble(WithoutGroups(Strings::Replace(text, "¤", ""))).value_or(0);
  return negative ? -value : value;
}

long double ToDecimal(std::string_view text) { return ToDouble(text); }

Color HexToColor(std::string_view hex) {
  const auto channel = [hex](size_t index) {
    // Each channel is two hex digits, and the length is checked before substr, which throws its
    // own exception for a start beyond the end.
    const auto value = hex.size() >= 2 * index + 2 ? ParseHex(hex.substr(2 * index, 2)) : std::nullopt;
    if (!value) throw std::invalid_argument("Not a colour: " + std::string(hex));
    return static_cast<int>(*value);
  };
  // Fewer than six digits throw. Alpha is read only when there are at least eight, so "FF8000" is
  // opaque and "FF800080" has an alpha of 128.
  return Color::Bytes(channel(0), channel(1), channel(2), hex.size() >= 8 ? channel(3) : 255);
}

}  // namespace StringExtension

namespace CommonUtils {

std::string FirstCharToUpper(std::string_view text) {
  return Utf8::ToUpper(Utf8::Substring(text, 0, 1)) + Utf8::Substring(text, 1);
}

std::string NumString(int /*id*/, int num, std::string_view prefix) {
  return std::string(prefix) + std::to_string(num);
}

OrderedMap<int, int> RewardStringToData(std::string_view rewardString, char splitChar1, char splitChar2) {
  constexpr int kNoReward = -1;

  OrderedMap<int, int> rewards;
  for (const std::string& reward : Strings::Split(rewardString, splitChar1)) {
    const std::vector<std::string> numbers = Strings::Split(reward, splitChar2);
    const int key = Numbers::ParseInt(numbers[0]);
    if (key == kNoReward || numbers.size() < 2 || numbers.size() > 3) continue;
    // With two numbers, back() is the amount itself; with three, the smaller of the last two
    // counts. Split at ';' and ':', "1:5;2:10:7" gives 5 for key 1 and 7 for key 2. A repeated key
    // keeps its last amount.
    rewards[key] = std::min(Numbers::ParseInt(numbers[1]), Numbers::ParseInt(numbers.back()));
  }
  return rewards;
}

bool IsEmail(std::string_view email) {
  constexpr size_t kMinLabel = 2;
  constexpr size_t kMaxTopLevel = 9;

  const std::vector<std::string> halves = Strings::Split(Strings::Trim(email), '@');
  if (halves.size() != 2 || !IsAddressWord(halves[0], 1)) return false;

  std::vector<std::string> labels = Strings::Split(halves[1], '.');
  // Copied before pop_back destroys the element. The labels left are the rest of the domain, and a
  // domain without a point leaves none, which the return below refuses.
  const std::string topLevel = labels.back();
  labels.pop_back();
  return !labels.empty() && topLevel.size() >= kMinLabel && topLevel.size() <= kMaxTopLevel &&
         std::ranges::all_of(topLevel, IsAsciiLetter) &&
         std::ranges::all_of(labels, [](const std::string& label) { return IsAddressWord(label, kMinLabel); });
}

}  // namespace CommonUtils
}  // namespace velmora
