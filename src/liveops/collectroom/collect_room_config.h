#pragma once

#include <string>
#include <vector>

#include "liveops/core/activities/open_condition.h"
#include "liveops/core/config_hub/module_rows.h"

// The sheets of the collection room's module.
namespace velmora::CollectRoom {

// Which run a user group plays. The fallback keeps the rows of every group: the activity picks its own.
struct Common {
  int Id = 0;
  std::vector<int> UserGroup;
  int PlatformGroup = 0;
  int SubUserGroup = 0;
  int ActivityId = 0;
  bool IsOpen = false;
  int Duration = 0;
  int TotalDuration = 0;

  FIELDS(Common, Id, UserGroup, PlatformGroup, SubUserGroup, ActivityId, IsOpen, Duration, TotalDuration);
};

struct ActivityConfig : OpenCondition {
  int Id = 0;
  // The first is the room played.
  std::vector<int> RoomIds;
  // Chest ids by room: rooms apart by '#', chests by ','.
  std::string ChestIdx;
  // The percentage of the room furnished at which each chest opens, laid out as ChestIdx.
  std::string Progress;
  std::vector<int> BoxStyle;
  int WinCoin = 0;
  int WinCollectToken = 0;
  // Added by a video after a win.
  int RvCollectToken = 0;

  FIELDS(ActivityConfig, Id, OpenType, OpenTypeParam, RoomIds, ChestIdx, Progress, BoxStyle, WinCoin, WinCollectToken,
         RvCollectToken);
};

struct Chests {
  int Id = 0;
  std::vector<int> Rewards;
  std::vector<int> RewardsCount;

  FIELDS(Chests, Id, Rewards, RewardsCount);
};

// One position of the level track, from 1.
struct CollectRoomLevelCount {
  int Id = 0;
  int LevelGroup = 0;
  // The collection tiles that the level places.
  int CollectToken = 0;

  FIELDS(CollectRoomLevelCount, Id, LevelGroup, CollectToken);
};

}  // namespace velmora::CollectRoom

namespace velmora {

struct CollectRoomConfigManager : ConfigModule<CollectRoomConfigManager> {
  CollectRoomConfigManager() : ConfigModule({"config_collection_room", "Configs/UserGroup/collection_room", 38}) {
    AddSheet<CollectRoom::Common>("Common");
    AddSheet<CollectRoom::ActivityConfig>("ActivityConfig");
    AddSheet<CollectRoom::Chests>("Chests");
    AddSheet<CollectRoom::CollectRoomLevelCount>("CollectRoomLevelCount");
  }
};

}  // namespace velmora
