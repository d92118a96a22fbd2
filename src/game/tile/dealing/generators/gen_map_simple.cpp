/*
 * Deals a board by taking its tiles one by one from a simulated board while a simulated tray names
 * the face for each. GenMapByPlaying runs that loop, and DealFace in the subclasses chooses the
 * tray's rule from the progress made. The order of taking and the tray's counts of extra seats go
 * out with the result.
 */
#include "game/tile/dealing/generators/gen_map_simple.h"

#include "game/tile/dealing/generators/simulated_board.h"
#include "game/tile/dealing/generators/simulated_tray.h"

namespace velmora {
namespace {

constexpr float kWholePercent = 100;

}  // namespace

DealResult GenMapByPlaying::GenMatch3Map(const Deal& deal) const {
  const GenDifficultyData& difficulty = deal.difficultyData;
  SimulatedBoard board(deal.layerList, difficulty, PairsTwins());
  GenMapBase::Append(deal.leftItemList, board.Tiles());

  const std::vector<int> sequence = GenMapBase::KindSequence(deal.allTileType, board.FaceCount());
  SimulatedTray tray(sequence, {deal.mapTileRatio, difficulty.MapTileWeight, difficulty.TileRepeatInteral});
  M3ItemList order;
  while (order.size() < sequence.size()) {
    // The tile is added before the progress is worked out, so the share starts above 0 and ends at
    // exactly 1.
    order.push_back(board.TakeNext());
    order.back()->SetType(DealFace(deal, tray, static_cast<float>(order.size()) / sequence.size()));
  }
  return {board.FaceCount(), std::move(order), tray.EighthSeatTimes(), tray.NinthSeatTimes()};
}

DealResult GenMapSimple::GenMatch3Map(const Deal& deal) const {
  DealResult result = GenMapByPlaying::GenMatch3Map(deal);
  result.endsCoasting = result.reachedEightTime > 0;
  return result;
}

int GenMapSimple::DealFace(const Deal& deal, SimulatedTray& tray, float progress) const {
  const GenDifficultyData& difficulty = deal.difficultyData;
  // A triple once begun is finished, even if the opening share is passed in the middle of it.
  if (tray.IsInReadyTriple() || progress <= difficulty.TileAlgorithm) return tray.DealReadyTriple(false);

  const bool mayTrap = (difficulty.TrapModel != 0 || deal.playerIsCoasting) && progress >= difficulty.MatchedRatio;
  // Nine seats are tried first because a deal counted there counts as an eighth too. With limits
  // of 1 for nine and 2 for eight, one counted deal of each uses up both.
  if (mayTrap && tray.NinthSeatTimes() < difficulty.ReachedNineTime) return tray.DealWithin(SimulatedTray::kNine);
  if (mayTrap && tray.EighthSeatTimes() < difficulty.ReachedEightTime) return tray.DealWithin(SimulatedTray::kEight);
  return tray.DealWithin(SimulatedTray::kSeven);
}

int GenMapSimple_New::GetUseAlgorithmType(const GenDifficultyData& difficulty, float percent) {
  const std::vector<int>& algorithms = difficulty.AlgorithmType;
  const std::vector<int>& starts = difficulty.AlgorithmStartPercent;
  if (algorithms.size() != starts.size()) return kBase;
  if (algorithms.size() == 1) return algorithms.front();
  for (size_t phase = 0; phase < starts.size(); ++phase) {
    const float end = phase + 1 < starts.size() ? starts[phase + 1] : kWholePercent;
    // A phase leaves out its start and takes in its end: with starts of 0, 30 and 70, 30 percent
    // still belongs to the first.
    if (starts[phase] < percent && percent <= end) return algorithms[phase];
  }
  return kBase;
}

int GenMapSimple_New::DealFace(const Deal& deal, SimulatedTray& tray, float progress) const {
  const int algorithm = GetUseAlgorithmType(deal.difficultyData, progress * kWholePercent);
  if (tray.IsInReadyTriple() || algorithm == kReadyTriples) return tray.DealReadyTriple(true);
  if (algorithm == kNineSeats) return tray.DealWithin(SimulatedTray::kNine);
  return tray.DealWithin(algorithm == kEightSeats ? SimulatedTray::kEight : SimulatedTray::kSeven);
}

}  // namespace velmora
