#pragma once

#include <string>
#include <vector>

// Checks of the levels as the game reads them. The level tables must be loaded.
namespace velmora::levels {

// Of every group, in the order of the table and each once.
std::vector<int> AllLevelIds();

// What is wrong with the levels, the track, the faces or the settings.
std::vector<std::string> FindContentFaults();

// How often a level was cleared without props, over all its layouts.
struct Survey {
  int tiles = 0;
  int kinds = 0;
  int deals = 0;
  int greedyWins = 0;
  std::vector<int> unsolvedSeeds;
  // The solver cleared every deal of an opening level, or 95 % of those of a later one.
  bool passes = false;
};
Survey SurveyLevel(int levelId, int deals);

}  // namespace velmora::levels
