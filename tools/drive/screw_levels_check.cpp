/*
 * Surveys the level files of the chosen screw rows, prints a table line for each, and plays a
 * row's main file by taps when its survey finds no fault and has a solution. The rows come from
 * the tables of the running game, so its interface is started before they are read. One count
 * gathers the loop's unknown levels and the files that do not pass, and the result is true only
 * when it stays at zero.
 */
#include "drive/screw_levels_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "drive/driver.h"
#include "drive/scratch_folder.h"
#include "drive/screw_play.h"
#include "levels/screw_check.h"
#include "modes/screw/core/configs/config_mgr.h"
#include "modes/screw/core/framework/game_global.h"

namespace velmora {

bool CheckScrewLevels(const ScrewLevelsCheck& check) {
  // Made before the game and removed after it has gone.
  std::optional<ScratchFolder> scratch;
  // The scratch folder is created only when no folder was given, so a folder that the caller names
  // is not removed at the end.
  const std::filesystem::path data = check.data.empty() ? scratch.emplace("velmora-levels").Path() : check.data;
  Driver game{{.data = data, .server = false}};
  game.StartInterface();
  ScrewScripts::ConfigMgr* configs = ScrewScripts::GameGlobal::ConfigMgr();
  const auto rows = configs ? configs->GetTables<ScrewScripts::TableLevelConfig>() : std::nullopt;
  if (!rows || rows->empty()) {
    fmt::print(stderr, "no screw level rows\n");
    return false;
  }
  int failed = 0;
  // A missing loop table counts as an empty one, and this check covers the whole loop whatever
  // `levelIds` holds.
  const auto loop = configs->GetTables<ScrewScripts::TableLoop>();
  for (const auto& entry : loop ? *loop : Rows<ScrewScripts::TableLoop>{}) {
    if (!configs->GetConfig<ScrewScripts::TableLevelConfig>(entry->LevelID, false)) {
      fmt::print("the loop names level {}, which has no row\n", entry->LevelID);
      ++failed;
    }
  }
  fmt::print("level   file  screws  boxes  layers  solver  greedy  taps\n");
  for (const auto& row : *rows) {
    if (!check.levelIds.empty() && std::ranges::find(check.levelIds, row->id) == check.levelIds.end()) continue;
    std::vector<int> files{row->LevelID_IOS};
    for (const int id : row->dynamicLevelId) files.push_back(id);
    // The second group's file is added only when it differs: a main file 12 with dynamic files 40
    // and 41 and a group B file 12 gives 12, 40, 41.
    if (row->LevelID_IOS_GroupB != row->LevelID_IOS) files.push_back(row->LevelID_IOS_GroupB);
    for (const int file : files) {
      const auto level = ScrewScripts::LoadLevelData(file);
      const levels::screw::FileSurvey survey = levels::screw::SurveyFile(file, level, check.deals);
      std::string played = "-";
      bool passes = survey.faults.empty() && survey.solution;
      if (passes && check.taps && file == row->LevelID_IOS) {
        // The replay is given the row's id and no file, so the game loads the level by itself, and
        // its outcome replaces the survey's verdict.
        const ScrewReplay replay = ReplayScrewLevel(game, row->id, *survey.solution);
        played = replay.won ? "won" : replay.failure;
        passes = replay.won;
      }
      fmt::print("{:5}  {:5}  {:6}  {:5}  {:6}  {:>6}  {:5}%  {}\n", row->id, file, survey.screws, survey.boxes,
                 survey.layers, survey.solution ? "wins" : "FAILS", 100 * survey.greedyWins / std::max(1, check.deals),
                 played);
      for (const std::string& fault : survey.faults) fmt::print("       {}\n", fault);
      // Adds one for a file, however many faults it has.
      failed += !passes;
    }
  }
  fmt::print("{} screw level files failed\n", failed);
  return failed == 0;
}

}  // namespace velmora
