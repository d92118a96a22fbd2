#pragma once

#include <filesystem>
#include <vector>

namespace velmora {

struct ScrewLevelsCheck {
  // The rows to check; all by default.
  std::vector<int> levelIds;
  int deals = 20;
  // Whether each row's own file is also played by taps.
  bool taps = true;
  // Where the game keeps its saved game and its bundles: a new temporary folder by default.
  std::filesystem::path data;
};

// Every file that a screw level row names, checked and solved; the row's own file is then played by taps in the
// headless game, with its physics, and must be won. The content is the game's own, exported afresh into the data
// folder, so a damaged bundle fails the check. A line for each file; true when all pass.
bool CheckScrewLevels(const ScrewLevelsCheck& check);

}  // namespace velmora
