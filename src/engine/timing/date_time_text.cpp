// Dates and lengths of time, to and from text.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <vector>

#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "engine/timing/date_time.h"

namespace velmora {
namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"January",   "February", "March",    "April",
                                                          "May",       "June",     "July",     "August",
                                                          "September", "October",  "November", "December"};
// Indexed by DayOfWeek, so Sunday has to come first.
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::string_view kDateLetters = "yMdHhmsft";

// A run of one of a pattern's letters, or with no letter a piece of plain text.
struct Token {
  char letter = 0;
  std::string_view text;
};

// Letters outside the given set count as plain text, so the same letter may be a field for a date
// and plain for a length of time. The tokens are views into the pattern, which must outlive them.
std::vector<Token> Tokenise(std::string_view pattern, std::string_view letters) {
  std::vector<Token> tokens;
  while (!pattern.empty()) {
    const char c = pattern[0];
    size_t length = 1;
    if (letters.find(c) != std::string_view::npos) {
      length = std::min(pattern.find_first_not_of(c), pattern.size());
      tokens.push_back({c, pattern.substr(0, length)});
    } else if (c == '\'' || c == '"') {
      // With no closing quote, find gives npos and substr takes all that is left. The two added to
      // the length below are the quotes themselves.
      tokens.push_back({0, pattern.substr(1, pattern.find(c, 1) - 1)});
      length = tokens.back().text.size() + 2;
    } else if (c == '\\') {
      tokens.push_back({0, pattern.substr(1, 1)});
      length = 2;
    } else {
      tokens.push_back({0, pattern.substr(0, 1)});
    }
    // An unclosed quote or a backslash at the very end makes length run past the pattern, hence
    // the min.
    pattern.remove_prefix(std::min(length, pattern.size()));
  }
  return tokens;
}

// The width is a minimum: 7 in width 2 gives "07", but 2024 in width 1 stays "2024".
std::string Padded(int value, size_t width) { return fmt::format("{:0{}}", value, width); }

// One or two letters give the number, three the first three letters of the name, and more the
// whole name.
std::string NumberOrName(int number, std::string_view name, size_t width) {
  return width <= 2 ? Padded(number, width) : std::string(width == 3 ? name.substr(0, 3) : name);
}

std::string TimeToken(TimeSpan time, const Token& token) {
  const size_t width = token.text.size();
  switch (token.letter) {
    case 'd': return Padded(time.Days(), width);
    case 'h':
    case 'H': return Padded(time.Hours(), width);
    case 'm': return Padded(time.Minutes(), width);
    case 's': return Padded(time.Seconds(), width);
    // All seven digits are written and then cut, never rounded: 1234567 ticks under "fff" give
    // "123". A run longer than seven still gives seven.
    case 'f': return fmt::format("{:07}", time.Ticks() % TimeSpan::kTicksPerSecond).substr(0, width);
    default: return std::string(token.text);
  }
}

std::string DateToken(DateTime date, const Token& token) {
  const size_t width = token.text.size();
  switch (token.letter) {
    case 'y': return Padded(width <= 2 ? date.Year() % 100 : date.Year(), width);
    case 'M': return NumberOrName(date.Month(), kMonthNames[date.Month() - 1], width);
    case 'd': return NumberOrName(date.Day(), kDayNames[static_cast<size_t>(date.DayOfWeek())], width);
    // Hours 0 and 12 both show as 12, and 13 as 1: (13 + 11) % 12 + 1.
    case 'h': return Padded((date.Hour() + 11) % 12 + 1, width);
    case 't': return std::string(date.Hour() < 12 ? "AM" : "PM").substr(0, width);
    // Hours, minutes, seconds, fractions and plain text are written the same way for a date as for
    // a length of time.
    default: return TimeToken(date.TimeOfDay(), token);
  }
}

// Takes numbers and marks off the front of a text, and remembers if one that had to be there was not.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : _text(text) {}

  // A failure is never cleared and does not stop the reading, so the scanning functions need no
  // checks of their own as long as the caller asks this at the end.
  bool ReadWhole() const { return !_failed && _text.empty(); }
  size_t DigitsAhead() const { return std::min(_text.find_first_not_of("0123456789"), _text.size()); }

  bool Skip(std::string_view mark) {
    if (!_text.starts_with(mark)) return false;
    _text.remove_prefix(mark.size());
    return true;
  }

  void Expect(std::string_view mark) { _failed |= !Skip(mark); }

  // Takes no more than maxDigits and leaves further digits for the next read. Too few digits mark
  // the scan as failed, and the value is then whatever was there, or 0.
  int Number(size_t minDigits, size_t maxDigits) {
    const size_t count = std::min(DigitsAhead(), maxDigits);
    _failed |= count < minDigits;
    const int value = Numbers::TryParseInt(_text.substr(0, count)).value_or(0);
    _text.remove_prefix(count);
    return value;
  }

  TimeSpan Fraction() {
    int64_t ticks = 0;
    // The first digit is worth a tenth of a second, so "25" gives 2,000,000 + 500,000 ticks. After
    // the seventh digit unit is 0: further digits are consumed but add nothing.
    for (int64_t unit = TimeSpan::kTicksPerSecond / 10; DigitsAhead() > 0; unit /= 10) ticks += Number(1, 1) * unit;
    return TimeSpan(ticks);
  }

 private:
  std::string_view _text;
  bool _failed = false;
};

DateTime ScanDate(Scanner& text) {
  // This has to be asked before the first number is consumed. Exactly four digits mean
  // year-month-day.
  const bool yearFirst = text.DigitsAhead() == 4;
  std::array<int, 3> numbers{};
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0 && !text.Skip("/") && !text.Skip(".")) text.Expect("-");
    numbers[i] = text.Number(1, 4);
  }
  const auto [first, second, third] = numbers;
  // "3/5/2024" gives 5 March 2024. A two-digit year is taken as it stands, so "3/5/24" lies in the
  // year 24. Numbers that make no date throw std::out_of_range, which TryParse catches.
  return yearFirst ? DateTime(first, second, third) : DateTime(third, first, second);
}

TimeSpan ScanTime(Scanner& text) {
  int hour = text.Number(1, 2);
  text.Expect(":");
  const int minute = text.Number(1, 2);
  const int second = text.Skip(":") ? text.Number(1, 2) : 0;
  const TimeSpan fraction = text.Skip(".") ? text.Fraction() : TimeSpan();
  // The remainder turns 12 AM into 0 and keeps 12 PM at 12, while 1 PM becomes 13.
  if (text.Skip(" AM")) hour %= 12;
  if (text.Skip(" PM")) hour = hour % 12 + 12;
  // Going through a DateTime on an arbitrary day checks the ranges, so that 25:00 throws instead
  // of spilling into the next day.
  return DateTime(1, 1, 1, hour, minute, second).TimeOfDay() + fraction;
}

TimeSpan ScanOffset(Scanner& text) {
  const bool behind = text.Skip("-");
  // With neither a "Z" nor a sign there is no offset, and the reading is left as it was.
  if (text.Skip("Z") || (!behind && !text.Skip("+"))) return {};
  const int hours = text.Number(2, 2);
  text.Skip(":");
  // The colon and the minutes are both optional: "+0530", "+05:30" and "+05" are all accepted.
  const TimeSpan offset(hours, text.Number(0, 2), 0);
  return behind ? -offset : offset;
}

}  // namespace

std::string TimeSpan::ToString(std::string_view pattern) const {
  const TimeSpan length = _ticks < 0 ? -*this : *this;
  // Only the default form carries the sign; a pattern given by the caller shows the bare length.
  // Minus 26 hours becomes "-1.02:00:00".
  if (pattern.empty()) return (_ticks < 0 ? "-" : "") + ToString(length.Days() > 0 ? "d.hh:mm:ss" : "hh:mm:ss");
  std::string text;
  for (const Token& token : Tokenise(pattern, "dhmsf")) text += TimeToken(length, token);
  return text;
}

std::string DateTime::ToString(std::string_view pattern) const {
  std::string text;
  for (const Token& token : Tokenise(pattern, kDateLetters)) text += DateToken(*this, token);
  return text;
}

DateTime DateTime::Parse(std::string_view text) {
  if (const auto date = TryParse(text)) return *date;
  throw std::invalid_argument(fmt::format("\"{}\" is not a date", text));
}

// The function-level try turns a day or hour that does not exist, such as 30 February, into an
// empty result.
std::optional<DateTime> DateTime::TryParse(std::string_view text) try {
  Scanner scanner(Strings::Trim(text));
  DateTime date = ScanDate(scanner);
  if (scanner.Skip(" ") || scanner.Skip("T")) {
    date = date + ScanTime(scanner);
    // The offset is subtracted to reach universal time: 12:00+02:00 becomes 10:00. It is looked
    // for only after a time, so a date followed directly by "Z" is left unread and refused.
    date = date - ScanOffset(scanner);
  }
  return scanner.ReadWhole() ? std::optional(date) : std::nullopt;
} catch (const std::out_of_range&) {
  return std::nullopt;
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view pattern) try {
  Scanner scanner(text);
  // Fields missing from the pattern fall back to these, and the time fields to the 0 that the map
  // creates on lookup. "14:30" under "HH:mm" gives 14:30 on 1 January of the year 1.
  std::map<char, int> parts = {{'y', 1}, {'M', 1}, {'d', 1}};
  TimeSpan fraction;
  for (const auto& [letter, run] : Tokenise(pattern, kDateLetters)) {
    if (letter == 0) {
      scanner.Expect(run);
    } else if (letter == 'f') {
      // Takes all the digits that follow, however many f the pattern has.
      fraction = scanner.Fraction();
    } else {
      const int century = letter == 'y' && run.size() <= 2 ? 2000 : 0;
      // A single letter accepts one or two digits, while a longer run wants exactly its own
      // length. With the century added, "24" under "yy" is 2024.
      parts[letter == 'h' ? 'H' : letter] = century + scanner.Number(run.size(), std::max<size_t>(run.size(), 2));
    }
  }
  // Checked before the date is built, since a failed read may have left zeros in the parts.
  if (!scanner.ReadWhole()) return std::nullopt;
  return DateTime(parts['y'], parts['M'], parts['d'], parts['H'], parts['m'], parts['s']) + fraction;
} catch (const std::out_of_range&) {
  return std::nullopt;
}

}  // namespace velmora
