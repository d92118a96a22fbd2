/*
 * Turns numbers, texts and times into what a reader sees, by short style codes, digit pictures or
 * whole patterns with numbered slots. A pattern is scanned once; its slots are split into index,
 * width and style, and the argument's own kind decides what the style means. Most styled numbers
 * pass through a string of decimal digits, which is scaled, rounded and padded before marks and
 * sign are added. The marks and the plural rule are process-wide atomics read at the moment of
 * formatting, so a change shows only in texts made afterwards.
 */
#include "engine/data/format.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "engine/core/utf8.h"

namespace velmora {
namespace {

constexpr int kMaxWidth = 1000;

constexpr NumberMarks kEnglishMarks;
// Holds an address, not a copy, so switching the language is one atomic store and each load gets a
// whole set of marks.
std::atomic<const NumberMarks*> currentMarks = &kEnglishMarks;
std::atomic<PluralRule> currentPlurals = PluralRule::OneOther;

// A number as its decimal digits, so that rounding goes by what a reader sees: 2.675 to two places is 2.68.
struct Decimal {
  bool negative = false;
  std::string whole;  // Without leading zeros, so empty below one.
  std::string fraction;

  template <class Number>
  static Decimal Of(Number number) {
    const std::string shortest = fmt::format("{}", number);
    std::string_view text = shortest;
    Decimal decimal{.negative = text.starts_with('-')};
    if (decimal.negative) text.remove_prefix(1);
    const size_t exponent = text.find('e');
    const std::vector<std::string> parts = Strings::Split(text.substr(0, exponent), '.');
    decimal.whole = parts[0];
    if (parts.size() > 1) decimal.fraction = parts[1];
    // Called even for a shift of zero, since MovePoint is also what strips the "0" of "0.5" and so
    // sets up the empty `whole` that the other methods count on.
    decimal.MovePoint(exponent == std::string_view::npos ? 0 : Numbers::ParseInt(text.substr(exponent + 1)));
    return decimal;
  }

  // Joins all digits and cuts them again `places` further right, filling with zeros on whichever
  // side runs short. For 1.5e-07 the cut would fall at 1 - 7 = -6, so six zeros go in front and
  // the fraction becomes 00000015.
  void MovePoint(int places) {
    std::string digits = whole + fraction;
    const int point = static_cast<int>(whole.size()) + places;
    if (point < 0) digits.insert(0, -point, '0');
    const size_t split = std::max(point, 0);
    if (digits.size() < split) digits.resize(split, '0');
    whole = digits.substr(0, split);
    fraction = digits.substr(split);
    whole.erase(0, whole.find_first_not_of('0'));
  }

  // Looks only at the first dropped digit, then carries through the fraction into the whole part.
  // 9.996 to two places drops the 6, turns 99 into 00 and 9 into 0, and the last carry puts a 1 in
  // front: 10.00.
  void RoundTo(size_t places) {
    bool carry = fraction.size() > places && fraction[places] >= '5';
    fraction.resize(places, '0');
    for (std::string* digits : {&fraction, &whole}) {
      for (auto digit = digits->rbegin(); carry && digit != digits->rend(); ++digit) {
        carry = *digit == '9';
        *digit = carry ? '0' : static_cast<char>(*digit + 1);
      }
    }
    if (carry) whole.insert(0, "1");
    // A value rounded away to nothing loses its sign: -0.004 to two places is "0.00".
    if (whole.empty() && fraction.find_first_not_of('0') == std::string::npos) negative = false;
  }
};

struct NumberLayout {
  size_t wholeDigits = 1;
  size_t minPlaces = 0;
  size_t maxPlaces = 0;
  bool grouped = false;
  bool percent = false;
  std::string prefix;
  std::string suffix;
};

std::string LayOut(Decimal number, const NumberLayout& layout) {
  if (layout.percent) number.MovePoint(2);
  number.RoundTo(layout.maxPlaces);
  std::string& whole = number.whole;
  std::string& fraction = number.fraction;
  while (fraction.size() > layout.minPlaces && fraction.back() == '0') fraction.pop_back();
  // Padding precedes grouping, so filled zeros are grouped too: 5 under "0,000" gives "0,005".
  if (whole.size() < layout.wholeDigits) whole.insert(0, layout.wholeDigits - whole.size(), '0');
  const NumberMarks& marks = CurrentNumberMarks();
  // Goes from right to left, so that an insertion leaves the positions still to come unchanged:
  // 1234567 is cut at 4, then at 1.
  for (size_t at = whole.size(); layout.grouped && at > 3; at -= 3) whole.insert(at - 3, marks.group);
  return fmt::format("{}{}{}{}{}{}", number.negative ? "-" : "", layout.prefix, whole,
                     fraction.empty() ? "" : marks.decimal, fraction, layout.suffix);
}

// The digit part runs from the first to the last 0 or #; the rest is copied as prefix and suffix.
// "#,##0.0#" asks for at least one whole digit, one or two places and grouping, so 1234.5 becomes
// "1,234.5".
std::string FormatPicture(const Decimal& number, std::string_view picture) {
  size_t first = picture.find_first_of("0#");
  if (first == std::string_view::npos) return std::string(picture);
  if (first > 0 && picture[first - 1] == '.') --first;
  const size_t end = picture.find_last_of("0#") + 1;
  const std::string_view digits = picture.substr(first, end - first);
  const std::string_view whole = digits.substr(0, digits.find('.'));
  const std::string_view fraction = digits.substr(std::min(whole.size() + 1, digits.size()));
  const std::string_view padded = whole.substr(std::min(whole.find('0'), whole.size()));
  return LayOut(number, {.wholeDigits = padded.size() - std::ranges::count(padded, ','),
                         .minPlaces = fraction.rfind('0') + 1,
                         .maxPlaces = fraction.size(),
                         .grouped = Strings::Contains(whole, ","),
                         .percent = Strings::Contains(picture, "%"),
                         .prefix = std::string(picture.substr(0, first)),
                         .suffix = std::string(picture.substr(end))});
}

// A letter with at most two digits; anything else is a picture. Reads `style[0]`, so the caller
// must rule out an empty style first.
bool IsStandardStyle(std::string_view style) {
  return style.size() <= 3 && std::isalpha(static_cast<unsigned char>(style[0])) &&
         style.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

template <class Number>
std::string FormatNumber(Number number, std::string_view style) {
  if constexpr (std::is_floating_point_v<Number>) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number < 0 ? "-Infinity" : "Infinity";
  }
  if (style.empty()) return fmt::format("{}", number);
  if (!IsStandardStyle(style)) return FormatPicture(Decimal::Of(number), style);

  const std::optional<int> precision = Numbers::TryParseInt(style.substr(1));
  const size_t places = precision.value_or(2);
  NumberLayout layout{.minPlaces = places, .maxPlaces = places};
  const char kind = Strings::ToUpper(style)[0];
  if (kind == 'G' || kind == 'R') return fmt::format("{}", number);
  if constexpr (std::is_integral_v<Number>) {
    // At least one digit, even for D0. The sign stands outside the width: -5 in D3 is "-005".
    const size_t width = std::max(precision.value_or(1), 1);
    if (kind == 'D') return LayOut(Decimal::Of(number), {.wholeDigits = width});
    // The cast shows negative numbers as 64-bit two's complement, so -1 is sixteen Fs.
    if (style[0] == 'X') return fmt::format("{:0{}X}", static_cast<uint64_t>(number), width);
    if (style[0] == 'x') return fmt::format("{:0{}x}", static_cast<uint64_t>(number), width);
  }
  if (!Strings::Contains("FNCP", {&kind, 1})) throw FormatError(fmt::format("{} has no style \"{}\"", number, style));
  layout.grouped = kind != 'F';
  layout.percent = kind == 'P';
  if (kind == 'C') layout.prefix = "$";
  if (kind == 'P') layout.suffix = CurrentNumberMarks().percent;
  return LayOut(Decimal::Of(number), layout);
}

// The one of a word's forms, "plural:level/levels", that a value counts.
std::string FormOfWord(std::string_view style, const FormatArgument& value) {
  const std::optional<double> count = value.AsNumber();
  if (!count) throw FormatError(fmt::format("\"{}\" counts \"{}\", which is no number", style, value.ToString()));
  const std::vector<std::string> forms = Strings::Split(style.substr(kPluralStyle.size()), '/');
  const size_t form = static_cast<size_t>(PluralForm(CurrentPluralRule(), *count));
  return forms[std::min(form, forms.size() - 1)];
}

// `item` is what stands between the braces: index[,width][:style]
std::optional<std::string> FormatItem(std::string_view item, std::span<const FormatArgument> arguments) {
  // The colon is found first so that commas in the style stay out of the width: "0,8:#,##0" splits
  // into index 0, width 8 and picture "#,##0".
  const size_t colon = item.find(':');
  const std::string_view head = item.substr(0, colon);
  const size_t comma = head.find(',');
  const auto index = Numbers::TryParseUInt64(head.substr(0, comma));
  const auto width = comma == std::string_view::npos ? 0 : Numbers::TryParseInt(head.substr(comma + 1));
  if (!index || *index >= arguments.size() || !width || *width < -kMaxWidth || *width > kMaxWidth) return std::nullopt;

  const std::string_view style = colon == std::string_view::npos ? "" : item.substr(colon + 1);
  const std::string text =
      style.starts_with(kPluralStyle) ? FormOfWord(style, arguments[*index]) : arguments[*index].ToString(style);
  // Measured with Utf8::Length rather than in bytes, so Cyrillic text lines up too. A text longer
  // than the width is kept whole.
  const std::string padding(std::max(std::abs(*width) - static_cast<int>(Utf8::Length(text)), 0), ' ');
  return *width < 0 ? text + padding : padding + text;
}

}  // namespace

void SetNumberMarks(const NumberMarks& marks) { currentMarks = &marks; }

const NumberMarks& CurrentNumberMarks() { return *currentMarks; }

int PluralForms(PluralRule rule) {
  switch (rule) {
    case PluralRule::Invariable: return 1;
    case PluralRule::OneOther:
    case PluralRule::UpToOneOther: return 2;
    case PluralRule::OneFewMany: return 3;
  }
  return 1;
}

int PluralForm(PluralRule rule, double count) {
  const double size = std::fabs(count);
  if (!std::isfinite(size)) return PluralForms(rule) - 1;
  switch (rule) {
    case PluralRule::Invariable: return 0;
    case PluralRule::OneOther: return size == 1 ? 0 : 1;
    case PluralRule::UpToOneOther: return size < 2 ? 0 : 1;
    case PluralRule::OneFewMany: {
      // A fraction reads as the few: "1,5 минуты".
      if (size != std::floor(size)) return 1;
      // Taking the last two digits as a double first keeps huge counts within int. 21 gives last 1
      // and form 0, while 111 gives lastTwo 11 and 112 gives 12, and both end at form 2.
      const int lastTwo = static_cast<int>(std::fmod(size, 100));
      const int last = lastTwo % 10;
      if (last == 1 && lastTwo != 11) return 0;
      if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return 1;
      return 2;
    }
  }
  return 0;
}

void SetPluralRule(PluralRule rule) { currentPlurals = rule; }

PluralRule CurrentPluralRule() { return currentPlurals; }

// Takes a value already in percent, unlike the style P, which multiplies by 100. The clamp keeps
// the style within three characters; "F100" would be read as a picture.
std::string FormatPercent(double percent, int places) {
  return FormatNumber(percent, fmt::format("F{}", std::clamp(places, 0, 99))) +
         std::string(CurrentNumberMarks().percent);
}

std::string FormatArgument::ToString(std::string_view style) const {
  return std::visit(
      [style]<class T>(const T& value) -> std::string {
        if constexpr (std::is_arithmetic_v<T>) {
          return FormatNumber(value, style);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return value;
        } else {
          return style.empty() ? value.ToString() : value.ToString(style);
        }
      },
      _value);
}

std::optional<double> FormatArgument::AsNumber() const {
  return std::visit(
      []<class T>(const T& value) -> std::optional<double> {
        if constexpr (std::is_arithmetic_v<T>) {
          return static_cast<double>(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
          // Group marks must go before the decimal mark is replaced. With "." for groups and ","
          // for decimals, "1.234,5" becomes "1234,5" and then "1234.5"; the other order would
          // delete the new point as well.
          const NumberMarks& marks = CurrentNumberMarks();
          return Numbers::TryParseDouble(
              Strings::Replace(Strings::Replace(value, marks.group, ""), marks.decimal, "."));
        } else {
          return std::nullopt;
        }
      },
      _value);
}

// Doubled braces are tested before slots, so "{{0}}" gives "{0}". Filled-in text is not scanned
// again, so braces inside an argument stay as they are.
std::string FormatWith(std::string_view pattern, std::span<const FormatArgument> arguments) {
  std::string result;
  for (size_t at = 0; at < pattern.size(); ++at) {
    const char c = pattern[at];
    if (c != '{' && c != '}') {
      result += c;
    } else if (at + 1 < pattern.size() && pattern[at + 1] == c) {
      result += pattern[++at];
    } else {
      const size_t close = c == '{' ? pattern.find('}', at) : std::string_view::npos;
      const auto text = close == std::string_view::npos ? std::nullopt
                                                        : FormatItem(pattern.substr(at + 1, close - at - 1), arguments);
      if (!text) {
        throw FormatError(fmt::format("cannot fill \"{}\" at {} from {} values", pattern, at, arguments.size()));
      }
      result += *text;
      at = close;
    }
  }
  return result;
}

}  // namespace velmora
