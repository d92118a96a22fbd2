#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::tm {

// What the 3D levels' tables need to hold together: every layout valid against the items, every level row's layouts
// there, design bands over every generated level, target designs for the three difficulties, a group design for each
// level user group in use with shares of at most 1, and special layouts for each group with their easier ones. One
// line for each fault.
std::vector<std::string> FindTableFaults();

struct CheckOptions {
  std::vector<int> groups{100, 300};
  int seeds = 5;
  int designedUpTo = 30;
  int generatedFrom = 31;
  int generatedTo = 100;
  double secondsPerTap = 0.5;
  bool play = true;
  // Where the game keeps its saved game and its bundles.
  std::filesystem::path data;
};

// Checks the tables, then for each group plays its designed levels and generates its later ones with each seed, and
// plays them in the level's physics with a plain player, printing a line for each level. True when the tables hold,
// every designed level is won with every seed, and nine generated levels in ten are.
bool Check(const CheckOptions& options);

}  // namespace velmora::tm
