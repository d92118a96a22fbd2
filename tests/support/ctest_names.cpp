/*
 * Writes the CMake commands that register a GoogleTest program's tests with CTest, one add_test
 * and its properties for each. WriteCtestScript walks the suites that GoogleTest has registered
 * and asks CtestName for a readable name, led by the folder below tests/. Names and paths are
 * bracketed, so that CMake takes them literally.
 */
#include "support/ctest_names.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace velmora {
namespace {

// A CMake argument that holds the text as it is, whatever it contains.
std::string Bracketed(std::string_view text) {
  // The added bracket stands for the closing one that will follow the text. For "a]" the search
  // finds "]]", so one equals sign is added and the result is [=[a]]=].
  const std::string ended = std::string(text) + "]";
  std::string equals;
  while (ended.find("]" + equals + "]") != std::string::npos) equals += '=';
  return "[" + equals + "[" + std::string(text) + "]" + equals + "]";
}

std::string WithoutDisabled(std::string text) {
  constexpr std::string_view kDisabled = "DISABLED_";
  if (text.starts_with(kDisabled)) text.erase(0, kDisabled.size());
  return text;
}

}  // namespace

std::string TestsFolderOf(std::string_view file) {
  constexpr std::string_view kTests = "tests/";
  size_t start = 0;
  if (!file.starts_with(kTests)) {
    // The last match counts, so a checkout that itself lies below a folder named tests still
    // works: "/tests/app/tests/ui/a.cpp" gives "ui".
    const size_t inner = file.rfind("/" + std::string(kTests));
    if (inner == std::string_view::npos) return "";
    start = inner + 1;
  }
  start += kTests.size();
  const size_t end = file.find('/', start);
  return end == std::string_view::npos ? "" : std::string(file.substr(start, end - start));
}

std::string CtestName(std::string_view file, std::string_view suite, std::string_view name, const char* valueParam) {
  std::string test(name);
  if (valueParam != nullptr) {
    // The index gives way to the value: "Loads/0" with the value 5 becomes "Loads/0  # GetParam()
    // = 5", then "Loads/5".
    test += "  # GetParam() = ";
    test += valueParam;
    test.erase(test.find_last_not_of(" \t\r\n") + 1);
    static const std::regex kIndex(R"(/[0-9]+[ #]+GetParam\(\) = )");
    test = std::regex_replace(test, kIndex, "/");
  }
  return TestsFolderOf(file) + "/" + WithoutDisabled(std::string(suite)) + "." + WithoutDisabled(test);
}

void WriteCtestScript(std::ostream& out, const std::filesystem::path& program,
                      const std::filesystem::path& workingFolder, const std::vector<std::string>& leftOut, int cost) {
  // InitGoogleTest must have run, as it is what registers the value-parameterized tests.
  const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
  for (int i = 0; i < tests.total_test_suite_count(); ++i) {
    const testing::TestSuite& suite = *tests.GetTestSuite(i);
    for (int j = 0; j < suite.total_test_count(); ++j) {
      const testing::TestInfo& test = *suite.GetTestInfo(j);
      const std::string full = fmt::format("{}.{}", suite.name(), test.name());
      // Entries are prefixes of the full name, with any DISABLED_ still in it: "Foo" also leaves
      // out "FooBar.Runs".
      if (std::ranges::any_of(leftOut, [&](const std::string& start) { return full.starts_with(start); })) continue;
      const std::string name = Bracketed(CtestName(test.file(), suite.name(), test.name(), test.value_param()));
      out << "add_test(" << name << " " << Bracketed(program.string()) << " " << Bracketed("--gtest_filter=" + full)
          << " --gtest_also_run_disabled_tests)\n";
      out << "set_tests_properties(" << name << " PROPERTIES WORKING_DIRECTORY " << Bracketed(workingFolder.string())
          << " SKIP_REGULAR_EXPRESSION " << Bracketed(R"(\[  SKIPPED \])");
      if (std::string_view(suite.name()).starts_with("DISABLED_") ||
          std::string_view(test.name()).starts_with("DISABLED_")) {
        out << " DISABLED TRUE";
      }
      if (cost > 0) out << " COST " << cost;
      out << ")\n";
    }
  }
}

}  // namespace velmora
