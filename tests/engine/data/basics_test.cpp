/*
 * Checks the small parts that the rest builds on: formatting and parsing numbers, UTF-8 text,
 * random draws, an ordered map, and the ports and slots through which implementations are plugged
 * in. Most tests run tables of inputs or a short sequence on local objects. The wiring tests also
 * read Socket::Unwired, a list not tied to one object, so they ask whether it contains certain
 * names rather than compare it whole.
 */
#include <gmock/gmock.h>

#include <functional>
#include <set>
#include <string>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/ordered_map.h"
#include "engine/core/random.h"
#include "engine/core/utf8.h"
#include "engine/core/wiring.h"
#include "engine/data/format.h"

namespace velmora {
namespace {

using testing::Contains;
using testing::ElementsAre;

// Halves round away from zero here: 0.25 gives 0.3, and 0.125 gives 13%. The double nearest to
// 2.675 lies slightly below it, yet 2.68 is expected, so rounding must follow the decimal digits
// as written. A negative number that rounds to zero loses its sign, D3 does not count the minus
// among its digits, and padding counts characters, so the two bytes of é still get two spaces in a
// width of three.
TEST(Format, WritesNumbersInEachStyle) {
  const struct {
    std::string_view pattern;
    FormatArgument value;
    std::string_view text;
  } cases[] = {
      {"{0}", 2.5f, "2.5"},
      {"{0}", true, "True"},
      {"{0:D2}", 7, "07"},
      {"{0:D3}", -7, "-007"},
      {"{0:N0}", 1234567, "1,234,567"},
      {"{0:N0}", 999.5, "1,000"},
      {"{0:F1}", 0.25f, "0.3"},
      {"{0:F2}", 2.675, "2.68"},
      {"{0:F1}", -0.01, "0.0"},
      {"{0:F0}", 1e20, "100000000000000000000"},
      {"{0:C2}", 1999.9, "$1,999.90"},
      {"{0:P0}", 0.125, "13%"},
      {"{0:X2}", 10, "0A"},
      {"{0:#0.00}", 0.5, "0.50"},
      {"{0:0.#}K", 12.0, "12K"},
      {"{0:0.###}", 1e-7, "0"},
      {"{0:00}", 5, "05"},
      {"{0:#,##0}", 12345, "12,345"},
      {"[{0,3}|{0,-3}]", "é", "[  é|é  ]"},
      {"{{{0}}}", 1, "{1}"},
      {"{0:mm\\:ss}", TimeSpan(0, 3, 9), "03:09"},
  };
  for (const auto& [pattern, value, text] : cases) EXPECT_EQ(Format(pattern, value), text) << pattern;
}

TEST(Format, RefusesABadPattern) {
  // One argument is passed, so {1} points past the end. The last pattern is well formed and is
  // refused for its width alone.
  for (const char* pattern : {"{1}", "{", "}", "{0", "{name}", "{-1}", "{0:Q}", "{0,99999999}"}) {
    EXPECT_THROW(Format(pattern, 1), FormatError) << pattern;
  }
}

TEST(Numbers, RoundHalvesToEvenAndNeverOverflow) {
  // Unlike Format, this takes halves to the even neighbour: 1.5 and 2.5 both give 2. Values beyond
  // an int stop at its limits, and NaN gives 0.
  const std::pair<double, int> cases[] = {{0.5, 0},        {1.5, 2},         {2.5, 2}, {-1.5, -2},
                                          {1e30, INT_MAX}, {-1e30, INT_MIN}, {NAN, 0}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(Numbers::RoundToInt(value), rounded) << value;
  EXPECT_EQ(Numbers::TryParseInt(" +12 "), 12);
  // The last text is one more than the largest int.
  for (const char* text : {"", "1.5", "12a", "+-1", "2147483648"}) EXPECT_FALSE(Numbers::TryParseInt(text)) << text;
}

TEST(Utf8, CountsCharactersAndSurvivesBadBytes) {
  EXPECT_EQ(Utf8::Substring("añ日😀z", 2, 2), "日😀");
  // The emoji lies outside the basic plane and takes two UTF-16 units, so five characters make
  // six.
  EXPECT_EQ(Utf8::Utf16Length("añ日😀z"), 6);
  EXPECT_EQ(Utf8::ToUpper("éя"), "ÉЯ");
  // Each bad byte gives a replacement character of its own: two for the overlong pair, and two for
  // the three-byte sequence cut short after its second byte.
  EXPECT_EQ(Utf8::Decode("\xC0\x80z\xE6\x97"), U"\uFFFD\uFFFDz\uFFFD\uFFFD");
  // These bytes would encode a surrogate, which UTF-8 does not allow.
  EXPECT_FALSE(Utf8::IsValid("\xED\xA0\x80"));
}

TEST(Random, StaysInRangeAndResumesFromItsState) {
  RandomGenerator generator(7);
  std::set<int> drawn;
  for (int i = 0; i < 200; ++i) drawn.insert(generator.Range(-1, 3));
  // The upper bound is left out: 3 is never drawn. An empty range, as below, gives its lower
  // bound.
  EXPECT_THAT(drawn, ElementsAre(-1, 0, 1, 2));
  EXPECT_EQ(generator.Range(4, 4), 4);

  RandomGenerator resumed;
  ASSERT_TRUE(resumed.RestoreState(generator.SaveState()));
  // A refused state must leave the generator as it was, since the next line still expects both to
  // draw the same numbers.
  for (const char* state : {"", "1-2-3", "0-0-0-0", "1-2-3-x"}) EXPECT_FALSE(resumed.RestoreState(state));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(resumed.Range(INT_MIN, INT_MAX), generator.Range(INT_MIN, INT_MAX));
}

TEST(OrderedMap, KeepsItsOrderThroughRemovalAndCopying) {
  OrderedMap<int, char> map = {{9, 'a'}, {1, 'b'}, {5, 'c'}};
  map.erase(9);
  // A key that was erased comes back at the end, while assigning to a key still present keeps its
  // place: 9, 1, 5 becomes 1, 5, 9.
  map[9] = 'd';
  map.insert_or_assign(1, 'e');
  OrderedMap<int, char> copy;
  copy = map;
  // Clearing the source after the copy shows that the copy has entries and an order of its own.
  map.clear();
  EXPECT_THAT(copy.Keys(), ElementsAre(1, 5, 9));
  EXPECT_EQ(copy.at(1), 'e');
  EXPECT_THROW(copy.Add(5, 'f'), std::invalid_argument);
}

TEST(Wiring, ListsWhatIsStillUnwired) {
  struct Bell {
    virtual ~Bell() = default;
  };
  Port<Bell> bell("Bell");
  Slots<int> popups("Popups", {"First", "Second", "Third"});
  // Filled out of order on purpose: Filled goes by the order in which the names were declared.
  popups.Fill("Third", 3);
  popups.Fill("First", 1);
  EXPECT_THAT(popups.Filled(), ElementsAre(1, 3));
  EXPECT_THROW(popups.Fill("Fourth", 4), EngineError);
  EXPECT_THAT(Socket::Unwired(), testing::IsSupersetOf({"Bell", "Popups/Second"}));

  bell.Emplace<Bell>();
  EXPECT_THAT(Socket::Unwired(), Contains(testing::AnyOf("Bell", "Popups/First")).Times(0));
}

// A port to an outside service answers with its stand-in until another is set, and a test scripts whichever stand-in
// is in use.
TEST(Wiring, APortWithAStandInAnswersWithItAndNeverWaitsToBeWired) {
  struct Shell {
    virtual ~Shell() = default;
    virtual std::string Name() const { return "none"; }
  };
  struct DesktopShell final : Shell {
    std::string Name() const override { return name; }
    std::string name = "desktop";
  };
  struct PhoneShell final : Shell {
    std::string Name() const override { return "phone"; }
  };
  Port<Shell, DesktopShell> shell("Shell");
  EXPECT_EQ(shell->Name(), "desktop");
  EXPECT_THAT(Socket::Unwired(), Contains("Shell").Times(0));
  // StandIn gives the very object that the port answers with, so a change to it shows at once.
  shell.StandIn().name = "scripted";
  EXPECT_EQ(shell->Name(), "scripted");

  // Puts a new object in place, so the scripted name is gone, and StandIn then reaches the new
  // one.
  shell.Emplace<DesktopShell>();
  EXPECT_EQ(shell->Name(), "desktop");
  shell.StandIn().name = "fresh";
  EXPECT_EQ(shell->Name(), "fresh");
  shell.Emplace<PhoneShell>();
  EXPECT_EQ(shell->Name(), "phone");
  EXPECT_THROW(shell.StandIn(), std::bad_cast);
}

// A step may refill its own slot while the steps run; it runs as it was, and the new value runs the next time.
TEST(Wiring, RunsFilledSlotsInOrderWhileOneRefillsItself) {
  Slots<std::function<void()>> steps("Steps", {"First", "Second", "Third"});
  std::string ran;
  steps.Fill("Third", [&] { ran += 'c'; });
  steps.Fill("First", [&] {
    ran += 'a';
    steps.Fill("First", [&] { ran += 'A'; });
  });
  const auto run = [](const std::function<void()>& step) { step(); };
  steps.ForEachFilled(run);
  steps.ForEachFilled(run);
  // The first run gives "ac" and the second "Ac"; the empty second slot is passed over in both.
  EXPECT_EQ(ran, "acAc");
}

}  // namespace
}  // namespace velmora
