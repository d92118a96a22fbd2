#pragma once

#include <string>
#include <vector>

#include "configs/core/table.h"
#include "framework/core/manager.h"

// The sheets of the 3D mode's pass, which come with its entry of the activity list, or else from the built-in file.
namespace velmora::RcBattlePass::Config {

using IntList = std::vector<int>;

// One per pass group.
struct Base {
  int Id = 0;
  // The user group's pass group that it serves.
  int Mapping = 0;
  int OpenLevel = 0;
  // The shop row of the golden pass.
  int ShopId = 0;
  // The cap of the lives while the golden pass is owned.
  int EnergyMax = 0;
  // Seconds after a tap on the offer in a revive window before it shows there again.
  int ReviveShowCd = 0;
  // Points of a won level, by the difficulty entered: element d − 1 for difficulty d.
  IntList DifficultToPoint;
  // Element 0 is granted once with the golden pass, and a timed one lasts until the reward end.
  IntList BuyRewardIds;
  IntList BuyRewardCnt;

  FIELDS(Base, Id, Mapping, OpenLevel, ShopId, EnergyMax, ReviveShowCd, DifficultToPoint, BuyRewardIds, BuyRewardCnt);
};

// A level of the pass, reached at `Point` points; level 0 is the start, whose golden slot is the pass itself.
struct Rewards {
  int Id = 0;
  int GroupId = 0;
  int Level = 0;
  int Point = 0;
  IntList FreeRewardID;
  IntList FreeRewardCnt;
  // 0 a single reward, the first item; n a box of grade n holding every item.
  int FreeIsBox = 0;
  IntList PayRewardID;
  IntList PayRewardCnt;
  int PayIsBox = 0;

  FIELDS(Rewards, Id, GroupId, Level, Point, FreeRewardID, FreeRewardCnt, FreeIsBox, PayRewardID, PayRewardCnt,
         PayIsBox);
};

// The reward drawn for each NeedPoint points beyond the last level, by percentage weights that make 100.
struct CyclicRewards {
  int Id = 0;
  int GroupId = 0;
  int NeedPoint = 0;
  IntList PayRewardID;
  IntList PayRewardCnt;
  IntList PayRewardWeight;
  IntList BoxType;

  FIELDS(CyclicRewards, Id, GroupId, NeedPoint, PayRewardID, PayRewardCnt, PayRewardWeight, BoxType);
};

// Throws TableError for rows that the pass cannot play: a loop row whose weights do not make 100, lists of unequal
// lengths, a group without its base, level and loop rows, or levels out of order.
void CheckTables(const Json& table);

}  // namespace velmora::RcBattlePass::Config

namespace velmora::RcBattlePass {

inline constexpr char kBuiltInConfig[] = "Configs/RcJson/Events/TMBattlePass/eventtmbattlepass";

class RcBattlePassConfigManager : public Manager<RcBattlePassConfigManager> {
 public:
  // From the server's text when it is an object of the three sheets, else from the built-in file as a whole. When
  // that cannot be read either, the lists stay as they were.
  void InitConfig(const std::string& configJson);
  static bool CheckTable(const Json& table);

  bool ConfigFromRemote = false;
  Rows<Config::Base> BaseList;
  Rows<Config::CyclicRewards> CyclicRewardsList;
  Rows<Config::Rewards> RewardsList;
};

}  // namespace velmora::RcBattlePass
