#pragma once

#include <string>
#include <vector>

#include "liveops/core/activities/open_condition.h"
#include "liveops/core/config_hub/module_rows.h"

// The sheets of the endless sea's and the endless music's modules. The music's configs have no boxes.
namespace velmora::EndlessLine {

struct Mapping {
  int Id = 0;
  int UserGroup = 0;
  int TreasureId = 0;

  FIELDS(Mapping, Id, UserGroup, TreasureId);
};

struct ActivityConfig : OpenCondition {
  int Id = 0;
  // The line's steps, the first of which starts it.
  std::vector<int> RewardLines;
  // Seconds between two popups after failed levels.
  int CdPop = 0;
  // The claims at which the progress boxes open, and the step whose rewards each holds.
  std::vector<int> ChestNumber;
  std::vector<int> ChestId;

  FIELDS(ActivityConfig, Id, OpenType, OpenTypeParam, RewardLines, CdPop, ChestNumber, ChestId);
};

// A step: free when it has no shop row.
struct RewardLine {
  int Id = 0;
  int ShopId = 0;
  std::vector<int> Rewards;
  std::vector<int> RewardsCount;
  std::string ImageName;

  FIELDS(RewardLine, Id, ShopId, Rewards, RewardsCount, ImageName);
};

template <class Self>
struct LineModule : ConfigModule<Self> {
  explicit LineModule(ModuleDescription description) : ConfigModule<Self>(std::move(description)) {
    this->template AddSheet<Mapping>("Mapping");
    this->template AddSheet<ActivityConfig>("ActivityConfig");
    this->template AddSheet<RewardLine>("RewardLine");
  }
};

}  // namespace velmora::EndlessLine
