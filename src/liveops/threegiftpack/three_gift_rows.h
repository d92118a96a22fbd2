#pragma once

#include <vector>

#include "liveops/core/activities/open_condition.h"
#include "liveops/core/config_hub/module_rows.h"

// The sheets of a three-gift-pack module. Every mode's module has these same columns.
namespace velmora::ThreeGift {

// One offer: three single packs and the super pack that buys them all.
struct ActivityConfig : OpenCondition {
  int Id = 0;
  // The single packs in the order of the window: low, centre, high. Ids after the third are not used.
  std::vector<int> RewardId;
  int SuperRewardId = 0;
  // The number on the super pack's label.
  int Discount = 0;
  // Seconds between two popups that the offer makes by itself.
  int PopupTime = 0;

  FIELDS(ActivityConfig, Id, OpenType, OpenTypeParam, RewardId, SuperRewardId, Discount, PopupTime);
};

using Mapping = ActivityMapping;

// A pack, paired with the shop row whose purchase buys it.
struct RewardsThree {
  int Id = 0;
  std::vector<int> RewardIds;
  std::vector<int> Nums;
  int ShopId = 0;

  FIELDS(RewardsThree, Id, RewardIds, Nums, ShopId);
};

// A mode's module: its name, fallback and version, and the three sheets in the order given.
template <class Self>
struct PackModule : ConfigModule<Self> {
  explicit PackModule(ModuleDescription description) : ConfigModule<Self>(std::move(description)) {
    this->template AddSheet<ActivityConfig>("ActivityConfig");
    this->template AddSheet<Mapping>("Mapping");
    this->template AddSheet<RewardsThree>("RewardsThree");
  }
};

}  // namespace velmora::ThreeGift
