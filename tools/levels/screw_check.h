#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "modes/screw/core/level/level_data.h"

namespace velmora::levels::screw {

// One level file as the checker found it.
struct FileSurvey {
  int fileId = 0;
  int screws = 0;
  int boxes = 0;
  int layers = 0;
  std::vector<std::string> faults;
  std::optional<std::vector<int>> solution;  // Screw ids to tap.
  int greedyWins = 0;
  int greedyDeals = 0;
};

FileSurvey SurveyFile(int fileId, const std::optional<ScrewScripts::LevelDataNew>& level, int greedyDeals);

}  // namespace velmora::levels::screw
