/*
 * Writes the facts of a deal as text for the debug tools. DescribeDeal and DescribeDungeonDeal
 * join it from small pieces, chosen by the strategy and by whether an easing rule applies. Outcome
 * comes back empty without such a rule, so both can add it unchecked.
 */
#include "game/tile/dealing/level_info_text.h"

#include <fmt/format.h>

namespace velmora {
namespace {

// The offset is signed: a level of difficulty 5 with an offset of -2 was played at 3.
int PlayedDifficulty(const DealFacts& facts) { return facts.level.difficultyLevel + facts.difficultyOffset; }

std::string Head(const DealFacts& facts, std::string_view gap = " ") {
  return fmt::format("LevelID:{}，{}Layout1:{}，Layout2:{}，总块数:{}，花色数:{}，", facts.level.id, gap,
                     facts.level.layout, facts.level.layout2, facts.tiles, facts.kinds);
}

std::string GroupAndDifficulty(const DealFacts& facts) {
  return fmt::format("levelGroup:{}，难度:{}， ", facts.group, PlayedDifficulty(facts));
}

std::string Easing(const LevelDiffLow& rule, std::string_view gap) {
  return fmt::format("失败{}次降低，{}每次降低{}级，最多降低{}次，", rule.failNum, gap, rule.perValue, rule.maxTimes);
}

std::string Strategy(const DealFacts& facts) { return fmt::format("算法:{}，", EnumName(facts.strategy)); }

std::string Outcome(const DealFacts& facts) {
  if (!facts.easing) return {};
  std::string text =
      fmt::format("难度{}->{}，{}失败", facts.level.difficultyLevel, PlayedDifficulty(facts), facts.failures);
  // The coloured seat counts are left out when both are zero.
  if (facts.reachedEightTime != 0 || facts.reachedNineTime != 0) {
    text += fmt::format("，<color=#551A8B>布置时{}次到8格</color>，<color=#d1003a>{}次到9格</color>",
                        facts.reachedEightTime, facts.reachedNineTime);
  }
  return text;
}

std::string SimulationNumbers(const DealFacts& facts) {
  // Both layouts need the same ten placeholders in the same order, since one argument list serves
  // them. The choice between them falls at run time, so fmt checks the string only then, and a
  // placeholder without an argument would throw.
  constexpr std::string_view kEased =
      "levelGroup:{}，比例:{}， 权重增:{}， Repeat:{}， 低块概率:{}， 下次概率:{}， matchedRatio:{}， "
      "eightTime:{}，nineTime:{}，trapModel:{}， ";
  constexpr std::string_view kPlain =
      "levelGroup:{}，算法1比例:{}， 权重增值:{};， RepeatInternal:{}， 低块基础概率:{}，下次概率:{}，matchedRatio:{}，"
      "eightTime:{}， nineTime:{}， trapModel:{}，";

  const GenDifficultyData& data = facts.difficulty;
  return fmt::format("难度:{}，", PlayedDifficulty(facts)) + (facts.easing ? Easing(*facts.easing, "") : "") +
         fmt::format(fmt::runtime(facts.easing ? kEased : kPlain), facts.group, data.TileAlgorithm, data.MapTileWeight,
                     data.TileRepeatInteral, data.LowestTileRatio, data.LowestTileWeight, data.MatchedRatio,
                     data.ReachedEightTime, data.ReachedNineTime, data.TrapModel);
}

}  // namespace

std::string DescribeDeal(const DealFacts& facts) {
  const std::string tail = Strategy(facts) + Outcome(facts);
  // The simulation numbers already hold the group, the difficulty and any easing rule, so this
  // branch leaves out the pieces that the others add.
  if (facts.strategy == GenStrategyEnum::Simple || facts.strategy == GenStrategyEnum::Simple_New) {
    return Head(facts) + SimulationNumbers(facts) + tail;
  }
  if (facts.easing) return Head(facts, "") + GroupAndDifficulty(facts) + Easing(*facts.easing, " ") + tail;
  return Head(facts) + GroupAndDifficulty(facts) + tail;
}

std::string DescribeDungeonDeal(const DealFacts& facts, std::string_view targets) {
  return fmt::format("{}{}{}\n目标花色信息:\n{}{}", Head(facts), GroupAndDifficulty(facts), Strategy(facts), targets,
                     Outcome(facts));
}

}  // namespace velmora
