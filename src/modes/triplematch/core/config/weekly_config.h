#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "economy/items/config_sheet.h"
#include "framework/core/manager.h"

// The weeks of the 3D weekly challenge and the steps of their reward ladders.
namespace velmora::Rc {

// One configured week. Both times are server milliseconds, the start inclusive and the end exclusive.
struct WeeklyChallenge {
  int Week = 0;
  std::string WeekName;
  std::string WeekPicture;
  int RewardGroup = 0;
  int CollectItemId = 0;
  std::vector<int> CollectItemRandomCnt;
  std::vector<int> CollectItemRandomCntBuff;
  int64_t StarTimeSec = 0;
  int64_t EndTimeSec = 0;

  FIELDS(WeeklyChallenge, Week, WeekName, WeekPicture, RewardGroup, CollectItemId, CollectItemRandomCnt,
         CollectItemRandomCntBuff, StarTimeSec, EndTimeSec);
};

// One step of a ladder; the rows of a group, in file order, are its steps. CollectNum counts for this step alone.
struct WeeklyChallengeReward {
  int RewardGroup = 0;
  int Id = 0;
  int CollectNum = 0;
  int RewardId = 0;
  int RewardCnt = 0;
  int RewardHugeShow = 0;

  FIELDS(WeeklyChallengeReward, RewardGroup, Id, CollectNum, RewardId, RewardCnt, RewardHugeShow);
};

}  // namespace velmora::Rc

namespace velmora {

// The challenge's two tables, each read at its first request; one that cannot be read is tried again at the next.
class RcWeeklyChallengeConfigManager : public Manager<RcWeeklyChallengeConfigManager> {
 public:
  static constexpr std::string_view kFolder = "Configs/RcJson/TMatchConfig/tmweeklychallenge_";
  static constexpr std::string_view kWeeks = "weeklychallenge";
  static constexpr std::string_view kRewards = "weeklychallengereward";
  // The row that stands in when no week covers a time.
  static constexpr int kFallbackWeek = 1;

  const Rows<Rc::WeeklyChallenge>& WeeklyChallengeList() { return _weeks.All(); }
  const Rows<Rc::WeeklyChallengeReward>& WeeklyChallengeRewardList() { return _rewards.All(); }
  // Only the two tables above belong here; any other name throws std::out_of_range.
  void TryLoad(std::string_view subModule);

  // The row of that week, else week 1's; null when neither exists.
  RowPtr<Rc::WeeklyChallenge> GetWeeklyChallenge(int weekId);
  // The steps of that week, in order; ids below 2 take week 1's.
  Rows<Rc::WeeklyChallengeReward> GetWeeklyChallengeRewards(int weekId);
  // The first week that covers the time, else week 1.
  int GetSuitableWeekId(int64_t serverMilliseconds);

 private:
  ConfigSheet<Rc::WeeklyChallenge> _weeks{std::string(kWeeks), kFolder, true};
  ConfigSheet<Rc::WeeklyChallengeReward> _rewards{std::string(kRewards), kFolder, true};
};

}  // namespace velmora
