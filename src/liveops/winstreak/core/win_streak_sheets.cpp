/*
 * Checks a mode's base and out-rate rows in turn and throws TableError at the first broken rule,
 * so the caller gets one message about one row.
 */
#include "liveops/winstreak/core/win_streak_sheets.h"

#include <fmt/format.h>

namespace velmora::WinStreak {

void CheckPlayable(const WinStreakTraits& mode, const std::vector<Base>& bases, const std::vector<OutRate>& outRates) {
  if (bases.empty()) throw TableError("base: no row");
  if (outRates.empty()) throw TableError("outrate: no row");
  for (const Base& base : bases) {
    if (base.TurnTime <= 0) throw TableError(fmt::format("base row {}: TurnTime must be positive", base.Id));
    // Pointers let one size test cover the three columns without copying them; a list of four
    // values is refused just like a list of two.
    for (const auto* column : {&base.HardControllCnt, &base.HardControllMin, &base.HardControllMax}) {
      if (column->size() != 3)
        throw TableError(fmt::format("base row {}: hard control needs three values, for steps 5, 6 and 7", base.Id));
    }
    if (base.RewardCnt.empty()) throw TableError(fmt::format("base row {}: no prize", base.Id));
  }
  for (const OutRate& rate : outRates) {
    // Tested before the empty check below, so a mode by difficulty gets this message even for
    // empty lists; other modes need just one entry in each.
    if (mode.outRateByDifficulty && (rate.OutRateMin.size() != 3 || rate.OutRateMax.size() != 3))
      throw TableError(fmt::format("outrate row {}: one rate per difficulty, three", rate.Id));
    if (rate.OutRateMin.empty() || rate.OutRateMax.empty())
      throw TableError(fmt::format("outrate row {}: a row without its rate", rate.Id));
  }
}

}  // namespace velmora::WinStreak
