/*
 * Surveys one level file: the board built from it supplies the counts, goes through the solver and
 * is then played greedily for the requested number of deals.
 */
#include "levels/screw_check.h"

#include <random>

#include "levels/screw_board.h"

namespace velmora::levels::screw {

FileSurvey SurveyFile(int fileId, const std::optional<ScrewScripts::LevelDataNew>& level, int greedyDeals) {
  FileSurvey survey{.fileId = fileId, .greedyDeals = greedyDeals};
  if (!level) {
    survey.faults.push_back("the file is missing or is no level");
    return survey;
  }
  survey.faults = FindFaults(*level);
  const Board board = MakeBoard(*level);
  survey.screws = static_cast<int>(board.screws.size());
  survey.boxes = static_cast<int>(board.boxes.size());
  survey.layers = static_cast<int>(level->layerDatas.size());
  if (const auto taps = Solve(board)) {
    std::vector<int> ids;
    for (const int index : *taps) ids.push_back(board.screws[index].id);
    survey.solution = std::move(ids);
  }
  for (int deal = 1; deal <= greedyDeals; ++deal) {
    // The deal's number is its seed, so surveying the same level again counts the same wins.
    std::mt19937 random(static_cast<unsigned>(deal));
    survey.greedyWins += GreedyWins(board, random);
  }
  return survey;
}

}  // namespace velmora::levels::screw
