#pragma once

#include <string_view>
#include <vector>

#include "economy/items/config_sheet.h"
#include "framework/core/manager.h"

namespace velmora::Rc {

// One chest of a cycle: what fills it, and three groups of rewards each drawn once by per-cent weights.
struct ChestRow {
  std::vector<int> RandomRewardID1, RandomRewardCnt1, RandomRewardPro1;
  std::vector<int> RandomRewardID2, RandomRewardCnt2, RandomRewardPro2;
  std::vector<int> RandomRewardID3, RandomRewardCnt3, RandomRewardPro3;
};

struct StarChest : ChestRow {
  int Star = 0;
  FIELDS(StarChest, Star, RandomRewardID1, RandomRewardCnt1, RandomRewardPro1, RandomRewardID2, RandomRewardCnt2,
         RandomRewardPro2, RandomRewardID3, RandomRewardCnt3, RandomRewardPro3);
};

struct LevelChest : ChestRow {
  int Level = 0;
  FIELDS(LevelChest, Level, RandomRewardID1, RandomRewardCnt1, RandomRewardPro1, RandomRewardID2, RandomRewardCnt2,
         RandomRewardPro2, RandomRewardID3, RandomRewardCnt3, RandomRewardPro3);
};

// A step of the golden hatter's win streak, from Times wins on.
struct YellowHat {
  int Id = 0;
  int Times = 0;
  std::vector<int> RewardID;
  std::vector<int> RewardCnt;
  FIELDS(YellowHat, Id, Times, RewardID, RewardCnt);
};

}  // namespace velmora::Rc

namespace velmora {

// The chests' and the golden hatter's tables, each read at its first request.
class RcChestConfigManager : public Manager<RcChestConfigManager> {
 public:
  static constexpr std::string_view kFolder = "Configs/RcJson/TMatchConfig/tmchest_";

  const Rows<Rc::YellowHat>& YellowHatList() { return _yellowHat.All(); }
  const Rows<Rc::LevelChest>& LevelChestList() { return _levelChest.All(); }
  const Rows<Rc::StarChest>& StarChestList() { return _starChest.All(); }
  // Only "yellowhat", "levelchest" and "starchest"; any other name throws std::out_of_range.
  void TryLoad(std::string_view subModule);

  // The row of the n-th chest, the rows repeating; null without rows.
  RowPtr<Rc::StarChest> GetStarChestReward(int curIndex);
  RowPtr<Rc::LevelChest> GetLevelChestReward(int curIndex);
  // The row with the largest Times not above the streak; null when every Times is above it.
  RowPtr<Rc::YellowHat> GetYellowHatByTimes(int times);

 private:
  ConfigSheet<Rc::YellowHat> _yellowHat{"yellowhat", kFolder, /*quiet=*/true};
  ConfigSheet<Rc::LevelChest> _levelChest{"levelchest", kFolder, true};
  ConfigSheet<Rc::StarChest> _starChest{"starchest", kFolder, true};
};

}  // namespace velmora
