/*
 * Describes the balloon and the seabed ladder as two constants and keeps one activity for each.
 * The shared rules and windows take names, prefabs, tables and storage from these descriptions, so
 * the two differ in data and not in code. Config and storage are reached through functions that
 * run when asked. StreakLadderActivity::Of leads from a description to its activity.
 */
#include "liveops/streak/streak_activity.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

// Looked up on each call, so the descriptions hold no pointer into the storage. The profile has to
// exist by the time a reward group is read or written.
StorageM3Game& Profile() { return *StorageManager::GetStorage<StorageM3Game>(); }

}  // namespace

// The lambdas capture nothing, which lets them turn into the plain function pointers of the
// traits, and building this constant touches neither config nor storage. The box sprite name is a
// stem: art 2 gives "ui_streakballon_box_open_2" for an open box. The marker offset is for a
// phone; the main window multiplies it by 0.75 on tablets, so 127 becomes 95.25 there.
const StreakLadderTraits kBalloonLadder{
    .name = "balloon ladder",
    .config = []() -> ConfigManagerBase& { return StreakBallonConfigManager::Instance(); },
    .lastRewardGroup = [] { return Profile().StreakBallonLastRewardGroupId(); },
    .setLastRewardGroup = [](int group) { Profile().SetStreakBallonLastRewardGroupId(group); },
    .activityType = "OPS_EVENT_TYPE_ACTIVITY_STREAK_BALLON",
    .activityConfig = []() -> ActivitySubModules& { return ActivityStreakBallonConfigManager::Instance(); },
    .records = [](StorageActivity& activities) -> auto& { return activities.ActivityStreakBallon(); },
    .layouts = {.main = "UI/Activities/StreakBallon/Prefabs/StreakBallonMain",
                .pop = "UI/Activities/StreakBallon/Prefabs/StreakBallonPop",
                .collect = "UI/Activities/StreakBallon/Prefabs/StreakBallonCollect",
                .collectItem = "UI/Activities/StreakBallon/Prefabs/StreakBallonCollectItem",
                .inlet = "UI/Activities/StreakBallon/Prefabs/StreakBallonInlet",
                .victory = "UI/Activities/StreakBallon/Prefabs/p_StreakBallonGameVictory",
                .fail = "UI/Activities/StreakBallon/Prefabs/p_StreakBallonGameFail",
                .normalRow = "UI/Activities/StreakBallon/Prefabs/p_StreakBallonMainitem1",
                .normalRowPad = "UI/Activities/StreakBallon/Prefabs/p_StreakBallonMainitem1_Pad",
                .startRow = "UI/Activities/StreakBallon/Prefabs/p_StreakBallonMainitem2",
                .startRowPad = "UI/Activities/StreakBallon/Prefabs/p_StreakBallonMainitem2_Pad"},
    .resultAnchor = "e_StreakBallonPoint",
    .atlas = "ActivityStreakBallonAtlas",
    .boxSprite = "ui_streakballon_box",
    .markerHolder = "e_qiQiuParInPar",
    .marker = "e_qiQiuParIn",
    .markerOffset = 127,
    .inletOpen = "StreakBallonInlet_open",
    .inletIdle = "StreakBallonInlet_idle",
    .previewText = "UI_StreakBallon_pre_info",
    .joinText = "UI_StreakBallon_join_info",
    .rewardReason = ItemChangeReason::Streakballon,
    .iconEvent = GameEventType::GameEventTileStreakballonIcon,
    .joinEvent = GameEventType::GameEventTileStreakballonJoin,
    .rewardsEvent = GameEventType::GameEventTileStreakballonRewards,
    .iconPopEvent = GameEventType::GameEventTileStreakballonIconPop,
    .leftSortType = LeftAuxItemBaseSortType::StreakBallon,
};

// Uses the balloon's record and row types but has its own config, record dictionary and last
// reward group, so a draw here does not disturb the other ladder. A field added to the shared
// types reaches both. The marker and its holder have names of their own, yet the main window looks
// up its remaining nodes and bottom animations by fixed names, which this ladder's prefab has to
// carry too. On tablets the offset of 37 becomes 27.75.
const StreakLadderTraits kSeabedLadder{
    .name = "seabed ladder",
    .config = []() -> ConfigManagerBase& { return StreakSeabedConfigManager::Instance(); },
    .lastRewardGroup = [] { return Profile().StreakSeabedLastRewardGroupId(); },
    .setLastRewardGroup = [](int group) { Profile().SetStreakSeabedLastRewardGroupId(group); },
    .activityType = "OPS_EVENT_TYPE_ACTIVITY_STREAK_SEABED",
    .activityConfig = []() -> ActivitySubModules& { return ActivityStreakSeabedConfigManager::Instance(); },
    .records = [](StorageActivity& activities) -> auto& { return activities.ActivityStreakSeabed(); },
    .layouts = {.main = "UI/Activities/StreakSeabed/Prefabs/StreakSeabedMain",
                .pop = "UI/Activities/StreakSeabed/Prefabs/StreakSeabedPop",
                .collect = "UI/Activities/StreakSeabed/Prefabs/StreakSeabedCollect",
                .collectItem = "UI/Activities/StreakSeabed/Prefabs/StreakSeabedCollectItem",
                .inlet = "UI/Activities/StreakSeabed/Prefabs/StreakSeabedInlet",
                .victory = "UI/Activities/StreakSeabed/Prefabs/p_StreakSeabedGameVictory",
                .fail = "UI/Activities/StreakSeabed/Prefabs/p_StreakSeabedGameFail",
                .normalRow = "UI/Activities/StreakSeabed/Prefabs/p_StreakSeabedMainitem1",
                .normalRowPad = "UI/Activities/StreakSeabed/Prefabs/p_StreakSeabedMainitem1_Pad",
                .startRow = "UI/Activities/StreakSeabed/Prefabs/p_StreakSeabedMainitem2",
                .startRowPad = "UI/Activities/StreakSeabed/Prefabs/p_StreakSeabedMainitem2_Pad"},
    .resultAnchor = "e_StreakSeabedPoint",
    .atlas = "ActivityStreakSeabedAtlas",
    .boxSprite = "ui_streakseabed_box",
    .markerHolder = "e_qiantingParInPar",
    .marker = "e_qiantingParIn",
    .markerOffset = 37,
    .inletOpen = "StreakSeabedInlet_open",
    .inletIdle = "StreakSeabedInlet_idle",
    .previewText = "UI_StreakSeabed_pre_info",
    .joinText = "UI_StreakBallon_join_info",
    .rewardReason = ItemChangeReason::Streakseabed,
    .iconEvent = GameEventType::GameEventTileStreakseabedIcon,
    .joinEvent = GameEventType::GameEventTileStreakseabedJoin,
    .rewardsEvent = GameEventType::GameEventTileStreakseabedRewards,
    .iconPopEvent = GameEventType::GameEventTileStreakseabedIconPop,
    .leftSortType = LeftAuxItemBaseSortType::StreakSeabed,
};

// Callers share one activity per ladder, and the reference stays good until the program shuts
// down.
StreakLadderActivity& StreakLadderActivity::Of(const StreakLadderTraits& traits) {
  // Both activities are built on the first call, whichever ladder is asked for, and not during
  // static start-up. Each is given the constant itself, not a temporary.
  static StreakLadderActivity balloon(kBalloonLadder);
  static StreakLadderActivity seabed(kSeabedLadder);
  // Compared by address, not by content: a copy of the seabed description would get the balloon's
  // activity, as would any description other than kSeabedLadder. Pass the constants themselves,
  // and extend this choice when adding a ladder.
  return &traits == &kSeabedLadder ? seabed : balloon;
}

}  // namespace velmora
