#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "engine/data/enum_names.h"
#include "engine/timing/date_time.h"

namespace velmora {

// A malformed pattern, or one that asks for an argument that is not there.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One value on its way into a text.
class FormatArgument {
 public:
  template <std::signed_integral T>
  FormatArgument(T value) : _value(static_cast<int64_t>(value)) {}
  template <std::unsigned_integral T>
  FormatArgument(T value) : _value(static_cast<uint64_t>(value)) {}
  template <NamedEnum E>
  FormatArgument(E value) : _value(EnumName(value)) {}
  FormatArgument(bool value) : _value(std::string(value ? "True" : "False")) {}
  FormatArgument(char value) : _value(std::string(1, value)) {}
  FormatArgument(float value) : _value(value) {}
  FormatArgument(double value) : _value(value) {}
  FormatArgument(std::string value) : _value(std::move(value)) {}
  FormatArgument(std::string_view value) : _value(std::string(value)) {}
  FormatArgument(const char* value) : _value(std::string(value)) {}
  FormatArgument(DateTime value) : _value(value) {}
  FormatArgument(TimeSpan value) : _value(value) {}

  std::string ToString(std::string_view style = {}) const;
  // The number that it holds, or that its text spells in the reader's marks ("1,000", "12,5"); nothing for other text.
  std::optional<double> AsNumber() const;

 private:
  std::variant<int64_t, uint64_t, float, double, std::string, DateTime, TimeSpan> _value;
};

// The marks that a reader's language writes in a number: between groups of thousands, before the fraction, and after
// a percentage.
struct NumberMarks {
  std::string_view group = ",";
  std::string_view decimal = ".";
  std::string_view percent = "%";
};

// The marks of the styles and pictures below, for every thread; English ones until the game's language sets others.
// They are kept by reference, so they must outlive their use: a table's entry, not a local.
void SetNumberMarks(const NumberMarks& marks);
const NumberMarks& CurrentNumberMarks();

// How a language chooses the form of a word by the count before it. A text writes a word's forms in this order, as
// "{0} {0:plural:level/levels}" in English and "{0} {0:plural:уровень/уровня/уровней}" in Russian; a text with
// fewer forms than its language has takes its last one for the rest.
enum class PluralRule {
  Invariable,    // One form for every count: Japanese, Korean, Chinese.
  OneOther,      // 1 | 0, 2, 3, 1.5: English, German, Spanish, Italian.
  UpToOneOther,  // 0, 1 and 1.5 | 2, 3: French, Brazilian Portuguese.
  OneFewMany,    // 1, 21, 101 | 2-4, 22-24, 1.5 | 0, 5-20, 25-30, 111: Russian.
};
inline constexpr std::string_view kPluralStyle = "plural:";

// How many forms a word has under a rule.
int PluralForms(PluralRule rule);
// The form, from 0, that a count takes under a rule; a negative count takes the form of its size.
int PluralForm(PluralRule rule, double count);

// The rule of the game's language, for every thread; the English rule until the game's language sets another.
void SetPluralRule(PluralRule rule);
PluralRule CurrentPluralRule();

// Fills a pattern of the kind that tables and translations hold: "{0}", "{1:D2}", "{0,5:N0}", with "{{" for a brace,
// and "{0:plural:…}" for the form of a word that value 0 counts. The machine's locale plays no part; the game's
// language gives the marks of grouped and fractional numbers and the rule of a word's forms. Patterns written in code
// are better served by fmt.
std::string FormatWith(std::string_view pattern, std::span<const FormatArgument> arguments);

template <class... Arguments>
std::string Format(std::string_view pattern, const Arguments&... arguments) {
  const std::array<FormatArgument, sizeof...(Arguments)> list{FormatArgument(arguments)...};
  return FormatWith(pattern, list);
}

// One value in a style: D2, N0, F1, C2, P0, X4, G, or a picture such as "00", "#0.00", "0.#" and "#,##0". Halves round
// away from zero.
inline std::string FormatValue(const FormatArgument& value, std::string_view style = {}) {
  return value.ToString(style);
}

// A number of percent with `places` digits after the mark, in the reader's marks: "30%", or "12,5 %" where the
// language sets the sign apart. Every percentage that the game shows is written here or by the style P.
std::string FormatPercent(double percent, int places = 0);

}  // namespace velmora
