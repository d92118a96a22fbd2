/*
 * Checks how tests are named for ctest and how the script that registers them is written. The name
 * is built from plain strings, so a table covers it. The script is built from the tests registered
 * in the running program, so the second test looks for its own entry there and compares line
 * counts with GoogleTest's total; renaming that test means changing the expected text too.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>

#include "support/ctest_names.h"

namespace velmora {
namespace {

// Several folders' tests share a program; each keeps the name that ctest -R 'FOLDER/' selects it by.
TEST(CtestNames, TakeTheFolderOfTheSourceAndTheNamesTheTestListShows) {
  const struct {
    std::string_view file;
    std::string_view suite;
    std::string_view name;
    const char* value;
    // The folder is the one right under tests/, however deep the file lies, and DISABLED_ is
    // dropped from both parts. A parameter's value replaces a numeric index, as in Opens/12, but
    // follows a name that was given in words, as in Plays/WithTheServer.
    std::string_view expected;
  } cases[] = {
      {"tests/screw/home_test.cpp", "ScrewHome", "OpensOnItsTab", nullptr, "screw/ScrewHome.OpensOnItsTab"},
      {"/work/game/tests/liveops/daily/daily_test.cpp", "Daily", "Pays", nullptr, "liveops/Daily.Pays"},
      {"tests/gallery/gallery_test.cpp", "Gallery/Window", "Opens/12", "\"shop-Main\"",
       "gallery/Gallery/Window.Opens/\"shop-Main\""},
      {"tests/journeys/first_week_test.cpp", "FirstWeek", "Plays/WithTheServer", "WithTheServer",
       "journeys/FirstWeek.Plays/WithTheServer  # GetParam() = WithTheServer"},
      {"tests/ui/list_test.cpp", "DISABLED_Lists", "DISABLED_Scroll", nullptr, "ui/Lists.Scroll"},
      {"tests/ui/list_test.cpp", "Lists", "Scroll/3", "4-byte object <03-00 00-00> ",
       "ui/Lists.Scroll/4-byte object <03-00 00-00>"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(CtestName(test.file, test.suite, test.name, test.value), test.expected) << test.file << " " << test.name;
  }
}

TEST(CtestNames, TheScriptRunsEachTestAloneKeepsBracketsInNamesAndLeavesOutWhatItIsTold) {
  std::ostringstream script;
  WriteCtestScript(script, "/game/bin/test-engine", "/game/build");
  const std::string text = script.str();
  // This test itself, by its exact name, with ctest's rule for skipped tests kept whole despite its closing bracket.
  EXPECT_THAT(
      text, testing::HasSubstr(
                "add_test([[engine/CtestNames.TheScriptRunsEachTestAloneKeepsBracketsInNamesAndLeavesOutWhatItIsTold]] "
                "[[/game/bin/test-engine]] "
                "[[--gtest_filter=CtestNames.TheScriptRunsEachTestAloneKeepsBracketsInNamesAndLeavesOutWhatItIsTold]] "
                "--gtest_also_run_disabled_tests)\n"
                "set_tests_properties([[engine/"
                "CtestNames.TheScriptRunsEachTestAloneKeepsBracketsInNamesAndLeavesOutWhatItIsTold]] "
                "PROPERTIES WORKING_DIRECTORY [[/game/build]] SKIP_REGULAR_EXPRESSION [=[\\[  SKIPPED \\]]=])\n"));
  const auto lines = [](const std::string& script) { return std::count(script.begin(), script.end(), '\n'); };
  // Each test takes two lines, add_test and set_tests_properties. The total counts every
  // registered test whatever the filter, so this holds when the test runs alone.
  EXPECT_EQ(lines(text), 2 * static_cast<long>(testing::UnitTest::GetInstance()->total_test_count()));

  std::ostringstream without;
  // Entries match the start of a name, and one that matches nothing changes nothing. Just one test
  // may begin with CtestNames.TheScript, or more than two lines go missing below.
  WriteCtestScript(without, "/game/bin/test-engine", "/game/build", {"CtestNames.TheScript", "NoSuchSuite."});
  EXPECT_THAT(without.str(), testing::Not(testing::HasSubstr("TheScriptRuns")));
  EXPECT_EQ(lines(without.str()), lines(text) - 2);

  std::ostringstream costly;
  WriteCtestScript(costly, "/game/bin/test-engine", "/game/build", {}, 12);
  EXPECT_THAT(costly.str(), testing::HasSubstr("SKIP_REGULAR_EXPRESSION [=[\\[  SKIPPED \\]]=] COST 12)\n"));
  // The cost joins the properties line of each test and adds no line of its own.
  EXPECT_EQ(lines(costly.str()), lines(text));
  EXPECT_THAT(text, testing::Not(testing::HasSubstr(" COST ")));
}

}  // namespace
}  // namespace velmora
