#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "app/level_enums.h"
#include "engine/core/callback.h"
#include "engine/core/wiring.h"
#include "engine/routines/routine.h"

// Where particular activities plug into the game's flows. The level flow asks those that take part in the level only.
namespace velmora {

class Component;
class Layout;
class M3Item;
class Node;
class UIWindow;
struct Sprite;

namespace ActivityTypes {
inline constexpr char Rank[] = "OPS_EVENT_TYPE_RANK";
inline constexpr char CollectRoom[] = "OPS_EVENT_TYPE_COLLECTION_ROOM";
inline constexpr char LevelRush[] = "OPS_EVENT_TYPE_LEVEL_RUSH";
}  // namespace ActivityTypes

// The activities that take part in the tile level being played, as the level took them at its start.
struct LevelActivitiesPort {
  virtual ~LevelActivitiesPort() = default;
  virtual bool IsActive(std::string_view activityType) const { return false; }
  virtual bool AnyActive() const { return false; }
};
inline Port<LevelActivitiesPort> levelActivities{"LevelActivities"};

struct RankActivityPort {
  virtual ~RankActivityPort() = default;

  // Whether it showed a window.
  virtual bool ShowGameFailedUI(QuitEnum quit) { return false; }
  virtual bool CheckTileCollect(const std::vector<std::shared_ptr<M3Item>>& tiles) { return false; }
  virtual std::shared_ptr<Layout> GetTileCollectFlyEffect() { return nullptr; }
  // Flies the level's score to the lobby's entry.
  virtual Routine ActivityCollect(Action<> finishCall) {
    finishCall();
    co_return;
  }
};
inline Port<RankActivityPort> rankActivity{"RankActivity"};

struct CollectRoomActivityPort {
  virtual ~CollectRoomActivityPort() = default;

  virtual bool ShowGameFailedUI(QuitEnum quit) { return false; }
  virtual bool IsLastPlayedLevel(int levelId) { return false; }
  virtual bool IsActiveRoom(int roomId) { return false; }
  virtual std::shared_ptr<const Sprite> GetMapBg() { return nullptr; }
  virtual int UnlockLevel() { return 0; }
};
inline Port<CollectRoomActivityPort> collectRoomActivity{"CollectRoomActivity"};

struct LevelRushActivityPort {
  virtual ~LevelRushActivityPort() = default;

  virtual void ShowGameVictoryUI(UIWindow& victoryWindow) {}
};
inline Port<LevelRushActivityPort> levelRushActivity{"LevelRushActivity"};

// Each warns of what quitting would cost, and answers whether it did. Named as in QuitTipUIEnum.
inline Slots<Callback<bool(QuitEnum, FailUIEnum)>> activityQuitTips{"ActivityQuitTips", {"WinStreak", "BullsEye"}};

// Makes an activity's entry under a side bar and gives its controller; nothing while the activity shows none.
using HomeEntryFactory = Callback<Ref<Component>(Node*)>;

// By the activity's type.
inline Slots<HomeEntryFactory> rightHomeEntries{
    "RightHomeEntries",
    {"OPS_EVENT_TYPE_ACTIVITY_BATTLE_PASS", "OPS_EVENT_TYPE_ACTIVITY_BATTLE_CATPASS", "OPS_EVENT_TYPE_ENDLESS_TREASURE",
     "OPS_EVENT_TYPE_ENDLESS_MUSIC", "OPS_EVENT_TYPE_ENDLESS_SEA", "OPS_EVENT_TYPE_ACTIVITY_THREE_GIFTPACK",
     "OPS_EVENT_TYPE_ACTIVITY_THREE_GIFTPACKBEE"}};
inline Slots<HomeEntryFactory> leftHomeEntries{
    "LeftHomeEntries",
    {"OPS_EVENT_TYPE_ACTIVITY_BULLS_EYE", "OPS_EVENT_TYPE_ACTIVITY_DIVING_CHALLENGE",
     "OPS_EVENT_TYPE_ACTIVITY_AIRSHIP_RACE", ActivityTypes::Rank, ActivityTypes::LevelRush, ActivityTypes::CollectRoom,
     "OPS_EVENT_TYPE_ACTIVITY_TROPHY_RANK", "OPS_EVENT_TYPE_ACTIVITY_MUSHROOM", "OPS_EVENT_TYPE_ACTIVITY_STREAK_BALLON",
     "OPS_EVENT_TYPE_ACTIVITY_STREAK_SEABED", "OPS_EVENT_TYPE_ACTIVITY_FLOWER_DUNGEON",
     "OPS_EVENT_TYPE_ACTIVITY_PARIS_DUNGEON", "OPS_EVENT_TYPE_ACTIVITY_GOLF_VS",
     "OPS_EVENT_TYPE_ACTIVITY_SANDYTREASURE"}};

}  // namespace velmora
