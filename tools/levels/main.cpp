#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdlib>

#include "app/ports.h"
#include "assets/version/version_manager.h"
#include "configs/m3_config_manager.h"
#include "drive/driver.h"
#include "drive/screw_play.h"
#include "engine/core/files.h"
#include "engine/scene/engine.h"
#include "engine/timing/clock.h"
#include "levels/check.h"
#include "levels/screw_check.h"
#include "main/wiring.h"
#include "modes/screw/core/configs/config_mgr.h"
#include "modes/screw/core/framework/game_global.h"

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

// Every file that a screw level row names, checked and solved; the row's own file is then played by taps in the
// headless game, with its physics, and must be won.
bool CheckScrew(std::vector<int> levelIds, int deals, bool taps) {
  Driver game{{.server = false}};
  game.StartInterface();
  ScrewScripts::ConfigMgr* configs = ScrewScripts::GameGlobal::ConfigMgr();
  const auto rows = configs ? configs->GetTables<ScrewScripts::TableLevelConfig>() : std::nullopt;
  if (!rows || rows->empty()) {
    fmt::print(stderr, "no screw level rows\n");
    return false;
  }
  int failed = 0;
  const auto loop = configs->GetTables<ScrewScripts::TableLoop>();
  for (const auto& entry : loop ? *loop : Rows<ScrewScripts::TableLoop>{}) {
    if (!configs->GetConfig<ScrewScripts::TableLevelConfig>(entry->LevelID, false)) {
      fmt::print("the loop names level {}, which has no row\n", entry->LevelID);
      ++failed;
    }
  }
  fmt::print("level   file  screws  boxes  layers  solver  greedy  taps\n");
  for (const auto& row : *rows) {
    if (!levelIds.empty() && std::ranges::find(levelIds, row->id) == levelIds.end()) continue;
    std::vector<int> files{row->LevelID_IOS};
    for (const int id : row->dynamicLevelId) files.push_back(id);
    if (row->LevelID_IOS_GroupB != row->LevelID_IOS) files.push_back(row->LevelID_IOS_GroupB);
    for (const int file : files) {
      const auto level = ScrewScripts::LoadLevelData(file);
      const screw::FileSurvey survey = screw::SurveyFile(file, level, deals);
      std::string played = "-";
      bool passes = survey.faults.empty() && survey.solution;
      if (passes && taps && file == row->LevelID_IOS) {
        const ScrewReplay replay = ReplayScrewLevel(game, row->id, *survey.solution);
        played = replay.won ? "won" : replay.failure;
        passes = replay.won;
      }
      fmt::print("{:5}  {:5}  {:6}  {:5}  {:6}  {:>6}  {:5}%  {}\n", row->id, file, survey.screws, survey.boxes,
                 survey.layers, survey.solution ? "wins" : "FAILS", 100 * survey.greedyWins / std::max(1, deals),
                 played);
      for (const std::string& fault : survey.faults) fmt::print("       {}\n", fault);
      failed += !passes;
    }
  }
  fmt::print("{} screw level files failed\n", failed);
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
  bool screw = false;
  bool screwTaps = true;
  check->add_flag("--screw", screw, "The screw levels instead: their rules, the solver, a greedy player and the taps");
  check->add_flag("!--no-taps", screwTaps, "With --screw: leave out the play by taps");
  CLI11_PARSE(app, argc, argv);
  if (screw) {
    bool passed = false;
    try {
      passed = velmora::levels::CheckScrew(levelIds, deals, screwTaps);
    } catch (const std::exception& error) {
      fmt::print(stderr, "velmora-levels: {}\n", error.what());
    }
    velmora::Engine::Instance().Shutdown();
    return passed ? EXIT_SUCCESS : EXIT_FAILURE;
  }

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
