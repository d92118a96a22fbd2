#pragma once

#include <string_view>
#include <vector>

namespace velmora {

struct TableLevelConfig;

// Which layers of a layout hold coins and keys, and how many of each.
struct GenBonusLayerData {
  // Empty for a missing level.
  static GenBonusLayerData Create(const TableLevelConfig* levelConfig, bool isLevelSecond);
  // `bonusGenCfg` is "face,count#face,count"; a malformed pair is skipped.
  static GenBonusLayerData ParserBonusLayerData(const std::vector<int>& bonusGenLayers, std::string_view bonusGenCfg);

  bool IsInValid() const { return BonusGenLayers.empty() || Types.empty(); }

  // Counted from the top, which is 1.
  std::vector<int> BonusGenLayers;
  // The faces, and at the same index the number of each.
  std::vector<int> Types;
  std::vector<int> TypeNums;
};

}  // namespace velmora
