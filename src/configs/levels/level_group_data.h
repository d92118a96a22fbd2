#pragma once

#include <memory>
#include <vector>

#include "configs/rows/level_rows.h"
#include "engine/core/ordered_map.h"

namespace velmora {

// Why a group of levels is played. Where two reasons meet, the lower number wins.
NAMED_ENUM(LevelGroupEnum, None = 0, SinglePayOver10Dollers = 1301, SinglePayOver99Cents = 1501, Newbee = 2301,
           FailOnceAfterUseDiamond = 3301, FailContinueTwice = 3501, NotPassLevelAtFirstTryFor2Times = 3502,
           NotPassLevelAtFirstTryFor4Times = 3503, WinContinueThreeTimes = 4301, WinContinue3TimesWithin2Try = 4302,
           PlayIntervalMoreThan72Hours = 4401, Main = 9501, Activity = 11001);

// A group of levels, read from its row.
struct LevelGroupData {
  int id = 0;
  // The group's kinds in the row's order, and for each how many levels a jump into the group lasts.
  std::vector<LevelGroupEnum> types;
  OrderedMap<LevelGroupEnum, int> type2num;
  std::vector<int> levels;

  // Throws TableError for a kind that is malformed or repeated.
  static std::shared_ptr<const LevelGroupData> Create(const TableLevelGroup& row);

  LevelGroupEnum GetGroupEnum() const { return types.empty() ? LevelGroupEnum::None : types.front(); }
};

}  // namespace velmora
