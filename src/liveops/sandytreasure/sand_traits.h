#pragma once

#include <string>
#include <string_view>

#include "home/lobby/lobby_kinds.h"
#include "liveops/core/activities/activity_opening.h"
#include "network/analytics/game_bi_manager.h"

// What makes one sand treasure differ from another: its names, tables, art, level events and a few numbers. The
// digging itself is one set of rules and one set of windows for every mode that buries treasure.
namespace velmora {

class ActivitySubModules;
class ConfigManagerBase;
class SandTreasureActivity;
class StorageActivity;
class StorageSandyTreasureActivity;

// Where a sand treasure keeps its windows and the parts that its main window shows.
struct SandLayouts {
  std::string_view main, pop, info, homeBtn;
  // The pooled parts, by their kind: a sand cell, an item under the sand, its silhouette in the box, an item in
  // flight and a reward rising from a chest.
  std::string_view grid, source, target, flying, chestReward;
};

// The three steps of the first visit's guide: where its pointer and its bubble stand beside each step's target.
struct SandGuideOffsets {
  float headX, headY, bubbleX, bubbleY;
};

struct SandTraits {
  const char* name;
  std::string_view activityType;
  // The one activity of this description.
  SandTreasureActivity& (*activity)();
  ConfigManagerBase& (*config)();
  // Reads the activity's own entry in the server's list.
  ActivitySubModules& (*activityConfig)();
  // The record of a run, made with its defaults when there is none.
  StorageSandyTreasureActivity& (*record)(StorageActivity& activities, const std::string& activityId);
  // Forgets every run's record.
  void (*clearRecords)(StorageActivity& activities);
  // What the previous run of this treasure drew, for every player's profile.
  int (*lastRewardGroup)();
  void (*setLastRewardGroup)(int group);
  int (*lastShovel)();
  void (*setLastShovel)(int shovel);

  // The level events: one builds a level, the other wins it.
  std::string_view enterEvent, winEvent;
  // The level the player is on, as the analytics and the opening level read it.
  int (*levelNumber)();
  // Whether the level being entered earns shovels when won.
  bool (*countsLevel)();

  SandLayouts layouts;
  std::string_view atlas;
  // Every picture of the treasure is this followed by its own name.
  std::string_view spritePrefix;
  // The events by which the chests and cells tell the main window.
  std::string_view chestClickEvent, chestRewardEvent, tipsEvent;
  // How long a dug cell's sand stays while the dig plays.
  float sandHideSeconds;
  SandGuideOffsets guide[3];

  ItemChangeReason rewardReason;
  GameEventType iconEvent, rewardsEvent, iconPopEvent, clickEvent, getShovelEvent;
  LeftAuxItemBaseSortType leftSortType;

  // Which levels the opening thresholds count.
  ActivityOpening::Levels levels = ActivityOpening::Levels::Tile;
  // Whether arming a new run draws its chests' reward group afresh.
  bool redrawsRewardGroup = false;
  // Whether an item's silhouette is its own ("coin_shadow") rather than one of each box ("wood_coin").
  bool shadowOfItem = false;
  // How a chest's reward bubble stays on the screen: it leans inwards over the first and the last chest whatever the
  // screen, or it stands centred over every chest and leans inwards only where a centred bubble would be cut off.
  enum class BubbleLean { whereCut, overEndChests };
  BubbleLean bubbleLean = BubbleLean::whereCut;
  // Whether the entry shows its collect badge rather than its time while a chest waits.
  bool entryShowsWaitingChest = false;
  // The join popup's hide.
  std::string_view popHideState = "ArcheryPop_hide";
  // Whether the join popup's play opens the main window as a popup wherever the join popup came from, rather than only
  // when the join popup was one itself.
  bool joinOpensMainAsPopup = false;
  // The preview popup's play: the mode's next level, when the player may start one.
  void (*playFromPreview)() = nullptr;
};

}  // namespace velmora
