/*
 * Command line that tests levels and turns the result into the exit code. For the tile game it
 * first runs the game's own start-up without a player, so the tables come from a real export into
 * the data folder; then it looks for content faults and, if there are none, surveys the chosen
 * levels. With --screw the whole job goes to the screw check instead. An exception on either path
 * is printed and counts as failure, and both paths end with the engine shut down and the
 * preferences closed.
 */
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <optional>

#include "assets/version/version_manager.h"
#include "configs/m3_config_manager.h"
#include "drive/scratch_folder.h"
#include "drive/screw_levels_check.h"
#include "engine/core/files.h"
#include "engine/data/preferences.h"
#include "engine/scene/engine.h"
#include "engine/timing/clock.h"
#include "levels/check.h"
#include "main/wiring.h"

namespace velmora::levels {
namespace {

// As the game does at its first start.
void LoadPackedTables(const std::filesystem::path& dataFolder) {
  Files::SetDataFolder(dataFolder);
  Clock::UseManual();
  WireGame();
  // The export is a routine that moves on as the engine steps, so it is stepped here until the
  // handle reports the end; the configs are read after that.
  const RoutineHandle exporting = StartGlobalRoutine(VersionManager::Instance().RunFirstStartCheck());
  while (exporting) Engine::Instance().Step();
  M3ConfigManager::Instance().InitConfigs();
}

// True when the content has no faults and all surveyed levels pass. The ids are taken by value
// because an empty list is replaced by the ids of all levels.
bool Check(std::vector<int> levelIds, int deals) {
  const std::vector<std::string> faults = FindContentFaults();
  for (const std::string& fault : faults) fmt::print(stderr, "{}\n", fault);
  if (!faults.empty()) return false;

  if (levelIds.empty()) levelIds = AllLevelIds();
  int failed = 0;
  fmt::print("level  tiles  kinds  solver  greedy\n");
  for (const int id : levelIds) {
    const Survey survey = SurveyLevel(id, deals);
    // Signed, as std::ssize is. With 20 deals and 3 unsolved seeds this is 17, printed as 85%; the
    // whole-number division rounds down and needs deals above 0, which the option's check ensures.
    const auto solved = survey.deals - std::ssize(survey.unsolvedSeeds);
    fmt::print("{:5}  {:5}  {:5}  {:5}%  {:5}%", id, survey.tiles, survey.kinds, 100 * solved / deals,
               100 * survey.greedyWins / deals);
    if (!survey.passes) fmt::print("  fails, with the seeds [{}]", fmt::join(survey.unsolvedSeeds, ", "));
    fmt::print("\n");
    failed += !survey.passes;
  }
  fmt::print("{} levels, {} deals each: {} too hard for the solver\n", levelIds.size(), deals, failed);
  return failed == 0;
}

}  // namespace
}  // namespace velmora::levels

int main(int argc, char** argv) {
  std::vector<int> levelIds;
  int deals = 20;
  std::filesystem::path dataFolder;
  CLI::App app("Looks after the tile game's levels.");
  CLI::App* check = app.require_subcommand()->add_subcommand("check", "Validates the packed levels and plays them");
  check->add_option("levels", levelIds, "The ids of those to play; all by default");
  check->add_option("--deals", deals, "How often to deal each")->check(CLI::PositiveNumber)->capture_default_str();
  bool screw = false;
  bool screwTaps = true;
  check->add_flag("--screw", screw, "The screw levels instead: their rules, the solver, a greedy player and the taps");
  // The exclamation mark makes the flag store false, so screwTaps stays true unless --no-taps is
  // given.
  check->add_flag("!--no-taps", screwTaps, "With --screw: leave out the play by taps");
  check->add_option("--data", dataFolder, "The data folder to run the game in; a new temporary one by default");
  CLI11_PARSE(app, argc, argv);

  bool passed = false;
  // The game's own content, exported afresh, and never the player's saved game or the bundles that it downloaded.
  std::optional<velmora::ScratchFolder> scratch;
  try {
    if (screw) {
      passed = velmora::CheckScrewLevels({.levelIds = levelIds, .deals = deals, .taps = screwTaps, .data = dataFolder});
    } else {
      if (dataFolder.empty()) dataFolder = scratch.emplace("velmora-levels").Path();
      velmora::levels::LoadPackedTables(dataFolder);
      passed = velmora::levels::Check(levelIds, deals);
    }
  } catch (const std::exception& error) {
    fmt::print(stderr, "velmora-levels: {}\n", error.what());
  }
  velmora::Engine::Instance().Shutdown();
  // Written now, while the folder is still there.
  velmora::Preferences::Close();
  return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}
