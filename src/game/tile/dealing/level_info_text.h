/*
 * Carries the facts of one deal, filled in by the caller, to the functions that turn them into
 * text.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/tile/dealing/generators/gen_difficulty_data.h"

namespace velmora {

// What the debug tools are told of a deal.
struct DealFacts {
  TableLevelConfig level;
  GenStrategyEnum strategy = GenStrategyEnum::Default;
  GenDifficultyData difficulty;
  // Empty when the level has no easing rule; the text then leaves out the outcome.
  std::optional<LevelDiffLow> easing;
  int difficultyOffset = 0;
  int failures = 0;
  int group = 0;
  int tiles = 0;
  int kinds = 0;
  int reachedEightTime = 0;
  int reachedNineTime = 0;
};

std::string DescribeDeal(const DealFacts& facts);
std::string DescribeDungeonDeal(const DealFacts& facts, std::string_view targets);

}  // namespace velmora
