#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The folder below tests/ that holds a source file, "" for a file outside it: "screw" for tests/screw/home_test.cpp.
std::string TestsFolderOf(std::string_view file);

// The name by which ctest knows a test: the folder of its source, then its suite and name as the test list shows them,
// with a parameter's index replaced by its value ("screw/Boards.Fit/Tall", "journeys/Kills.Start/Care  # GetParam() =
// Care" where the name is the value's own). valueParam is null for a test without a value.
std::string CtestName(std::string_view file, std::string_view suite, std::string_view name, const char* valueParam);

// Writes what ctest needs to run each of this program's tests in a process of its own, named by CtestName, from the
// given working folder. Several folders' tests share one program, and this lets each folder's keep its name. Tests
// whose SUITE.TEST begins with one of leftOut are not written: another script runs them. A cost above 0 is ctest's
// guess of each test's seconds until it has timed them, which it starts the costlier first by.
void WriteCtestScript(std::ostream& out, const std::filesystem::path& program,
                      const std::filesystem::path& workingFolder, const std::vector<std::string>& leftOut = {},
                      int cost = 0);

}  // namespace velmora
