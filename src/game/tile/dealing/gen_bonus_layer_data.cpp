/*
 * Reads a level's bonus settings into parallel lists of faces and counts, choosing the columns of
 * the first or second layout. A level without bonus layers yields an empty result quietly, while
 * layers without a bonus text are logged as an error.
 */
#include "game/tile/dealing/gen_bonus_layer_data.h"

#include "configs/rows/level_rows.h"
#include "engine/core/strings.h"
#include "framework/core/debug_util.h"
#include "framework/utils/string_utils.h"

namespace velmora {

GenBonusLayerData GenBonusLayerData::Create(const TableLevelConfig* levelConfig, bool isLevelSecond) {
  if (!levelConfig) return {};
  return isLevelSecond ? ParserBonusLayerData(levelConfig->bonusGenLayer2, levelConfig->bonusGenCfg2)
                       : ParserBonusLayerData(levelConfig->bonusGenLayer, levelConfig->bonusGenCfg);
}

GenBonusLayerData GenBonusLayerData::ParserBonusLayerData(const std::vector<int>& bonusGenLayers,
                                                          std::string_view bonusGenCfg) {
  GenBonusLayerData data;
  if (bonusGenLayers.empty()) return data;
  if (bonusGenCfg.empty()) {
    DebugUtil::LogError("A level has bonus layers but no bonus");
    return data;
  }
  data.BonusGenLayers = bonusGenLayers;
  for (const std::string& pair : Strings::SplitNonEmpty(bonusGenCfg, '#')) {
    const std::vector<int> numbers = CommonUtils::StringToIntList(pair);
    // "101,3#0,4#201" keeps only face 101 with count 3. If no pair survives, the layers stay set
    // but IsInValid is true.
    if (numbers.size() < 2 || numbers[0] == 0 || numbers[1] == 0) continue;
    data.Types.push_back(numbers[0]);
    data.TypeNums.push_back(numbers[1]);
  }
  return data;
}

}  // namespace velmora
