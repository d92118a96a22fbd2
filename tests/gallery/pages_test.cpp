#include "gallery/pages.h"

#include <fmt/format.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/files.h"
#include "engine/data/preferences.h"
#include "support/engine_test.h"

namespace velmora {
namespace {

// Pages that run from one start, as in a batch: each finds the data folder as the start left it, whatever the page
// before changed, and fails, crashes or leaks on its own.
class PagesFromOneStart : public testing::Test {
 protected:
  static constexpr const char* kExhibit = "kit-Sampler";

  PagesFromOneStart() { setenv("VELMORA_PAGE_RESULTS", (TestFolder() / "results").c_str(), 1); }
  ~PagesFromOneStart() override {
    unsetenv("VELMORA_PAGE_RESULTS");
    LetGoOfTheHeldGame();
  }
};

TEST_F(PagesFromOneStart, EachFindsTheStartsDataFolderAndKeepsItsOwnFailures) {
  CheckPage(kExhibit, {}, [](Driver&) {
    Files::Write(Files::DataFolder() / "left-behind", "by the first page");
    Preferences::SetInt("left-behind", 1);
    Preferences::Close();
  });
  CheckPage(kExhibit, {}, [](Driver&) {
    EXPECT_FALSE(std::filesystem::exists(Files::DataFolder() / "left-behind"));
    EXPECT_EQ(Preferences::GetInt("left-behind", 0), 0);
  });

  EXPECT_NONFATAL_FAILURE(CheckPage(kExhibit, {}, [](Driver&) { ADD_FAILURE() << "a word is cut"; }), "a word is cut");
  EXPECT_NONFATAL_FAILURE(CheckPage(kExhibit, {}, [](Driver&) { std::abort(); }), "was ended by signal 6");
  EXPECT_NONFATAL_FAILURE(CheckPage(kExhibit, {},
                                    [](Driver&) {
                                      // Overwritten, so that no copy of the address is left for the leak check to find.
                                      int* volatile lost = new int[64];
                                      lost[0] = 1;
                                      lost = nullptr;
                                    }),
                          "detected memory leaks");
  // The start is the same for all of them, and whole still.
  CheckPage(kExhibit, {}, [](Driver& game) { EXPECT_TRUE(game.Sees("=The kit")); });
}

// Each loses a block made on the line after its first, for the leak check at its page's end to find. The address is
// overwritten, so that no copy of it is left.
constexpr int kFirstLoss = __LINE__ + 2;
void LoseABlock(Driver&) {
  int* volatile lost = new int[64];
  lost[0] = 1;
  lost = nullptr;
}
constexpr int kSecondLoss = __LINE__ + 2;
void LoseAnotherBlock(Driver&) {
  char* volatile lost = new char[256];
  lost[0] = 1;
  lost = nullptr;
}

// The pages of a batch share its symbolizer: each leak report still names the line of its own page's block.
TEST_F(PagesFromOneStart, EachLeakIsReportedWhereItsBlockWasMade) {
  EXPECT_NONFATAL_FAILURE(CheckPage(kExhibit, {}, LoseABlock), fmt::format("pages_test.cpp:{}:", kFirstLoss));
  EXPECT_NONFATAL_FAILURE(CheckPage(kExhibit, {}, LoseAnotherBlock), fmt::format("pages_test.cpp:{}:", kSecondLoss));
  CheckPage(kExhibit, {}, [](Driver& game) { EXPECT_TRUE(game.Sees("=The kit")); });
}

// The failures that `run` reports.
int FailuresOf(const std::function<void()>& run) {
  testing::TestPartResultArray parts;
  {
    const testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &parts);
    run();
  }
  return parts.size();
}

// A batch of one start checks the pages of the tests whose first page has it, those of other starts too, and leaves
// every page of the other tests to the batches of theirs.
class PagesOfOneStart : public PagesFromOneStart {
 protected:
  PagesOfOneStart() { setenv("VELMORA_PAGE_START", "de/Interface", 1); }
  ~PagesOfOneStart() override { unsetenv("VELMORA_PAGE_START"); }

  static int FailuresOfAPageIn(std::string locale) {
    return FailuresOf([&] { CheckPage(kExhibit, {.locale = locale}, [](Driver&) { ADD_FAILURE() << "checked"; }); });
  }
};

TEST_F(PagesOfOneStart, LeaveATestThatBeginsWithAnother) {
  EXPECT_EQ(FailuresOfAPageIn("en"), 0);
  EXPECT_EQ(FailuresOfAPageIn("de"), 0);
}

TEST_F(PagesOfOneStart, CheckEveryPageOfATestThatBeginsWithTheirs) {
  EXPECT_EQ(FailuresOfAPageIn("de"), 1);
  EXPECT_EQ(FailuresOfAPageIn("en"), 1);
}

// A test that plays on from a setting is batched as one that checks a page there.
TEST_F(PagesOfOneStart, CheckATestThatPlaysOnFromTheirSetting) {
  const auto failuresFrom = [](std::string locale) {
    return FailuresOf([&] {
      CheckFrom(Exhibit::Setting::Interface, {.locale = locale}, [](Driver&) { ADD_FAILURE() << "checked"; });
    });
  };
  EXPECT_EQ(failuresFrom("de"), 1);
  EXPECT_EQ(failuresFrom("en"), 1);
}

}  // namespace
}  // namespace velmora
