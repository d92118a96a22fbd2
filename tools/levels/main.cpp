#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdlib>

#include "assets/version/version_manager.h"
#include "configs/m3_config_manager.h"
#include "engine/core/files.h"
#include "engine/scene/engine.h"
#include "engine/timing/clock.h"
#include "levels/check.h"
#include "main/wiring.h"

namespace velmora::levels {
namespace {

// As the game does at its first start, but into a folder that is thrown away.
void LoadPackedTables(const std::filesystem::path& dataFolder) {
  Files::SetDataFolder(dataFolder);
  Clock::UseManual();
  WireGame();
  const RoutineHandle exporting = StartGlobalRoutine(VersionManager::Instance().RunFirstStartCheck());
  while (exporting) Engine::Instance().Step();
  M3ConfigManager::Instance().InitConfigs();
}

bool Check(std::vector<int> levelIds, int deals) {
  const std::vector<std::string> faults = FindContentFaults();
  for (const std::string& fault : faults) fmt::print(stderr, "{}\n", fault);
  if (!faults.empty()) return false;

  if (levelIds.empty()) levelIds = AllLevelIds();
  int failed = 0;
  fmt::print("level  tiles  kinds  solver  greedy\n");
  for (const int id : levelIds) {
    const Survey survey = SurveyLevel(id, deals);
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
  CLI::App app("Looks after the tile game's levels.");
  CLI::App* check = app.require_subcommand()->add_subcommand("check", "Validates the packed levels and plays them");
  check->add_option("levels", levelIds, "The ids of those to play; all by default");
  check->add_option("--deals", deals, "How often to deal each")->check(CLI::PositiveNumber)->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  const auto dataFolder = std::filesystem::temp_directory_path() / fmt::format("velmora-levels-{}", getpid());
  bool passed = false;
  try {
    velmora::levels::LoadPackedTables(dataFolder);
    passed = velmora::levels::Check(levelIds, deals);
  } catch (const std::exception& error) {
    fmt::print(stderr, "velmora-levels: {}\n", error.what());
  }
  velmora::Engine::Instance().Shutdown();
  std::filesystem::remove_all(dataFolder);
  return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}
