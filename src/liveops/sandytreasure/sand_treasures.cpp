/*
 * Fills in the description of one sand treasure, through which the shared rules and views reach
 * its config, records, events, art and analytics. The lambdas capture nothing and so fit the plain
 * function pointers of SandTraits; they look up their singletons when called, not when the table
 * is built. A run's record is found by activity id, while the last drawn reward group and shovel
 * are kept in the profile, outside any single run.
 */
#include "app/scenes/scene_fsm.h"
#include "framework/events/event_enum.h"
#include "framework/events/game_event_names.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/m3_game_helper.h"
#include "liveops/sandytreasure/sand_activity.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

// Fetched anew at each call, so the lambdas below hold no reference to the profile between calls.
StorageM3Game& Profile() { return *StorageManager::GetStorage<StorageM3Game>(); }

}  // namespace

// The named fields must stand in the order in which SandTraits declares them. Those left out keep
// its defaults: redrawsRewardGroup is false, so Rechoose keeps the run's reward group, and
// shadowOfItem is false, so silhouettes are named after the box and the item.
const SandTraits kTileSandTreasure{
    .name = "sand treasure",
    .activityType = "OPS_EVENT_TYPE_ACTIVITY_SANDYTREASURE",
    .activity = []() -> SandTreasureActivity& {
      // Built at the first call and shared by all later ones, so this table does not construct the
      // activity while the program's globals are being set up.
      static SandTreasureActivity treasure(kTileSandTreasure);
      return treasure;
    },
    .config = []() -> ConfigManagerBase& { return SandyTreasureConfigManager::Instance(); },
    .activityConfig = []() -> ActivitySubModules& { return ActivitySandyTreasureConfigManager::Instance(); },
    .record = [](StorageActivity& activities, const std::string& id) -> StorageSandyTreasureActivity& {
      // An id that has no record yet gets one here, so even a read can add an entry.
      return *activities.ActivitySandyTreasure().GetOrAdd(id);
    },
    .clearRecords = [](StorageActivity& activities) { activities.ActivitySandyTreasure().Clear(); },
    .lastRewardGroup = [] { return Profile().SandyTreasureLastRewardGroupId(); },
    .setLastRewardGroup = [](int group) { Profile().SetSandyTreasureLastRewardGroupId(group); },
    .lastShovel = [] { return Profile().SandyTreasureLastShovelIDId(); },
    .setLastShovel = [](int shovel) { Profile().SetSandyTreasureLastShovelIDId(shovel); },
    .enterEvent = Game::M3GameEvent::M3_LEVEL_ENTER,
    .winEvent = Game::M3GameEvent::M3_GAME_VICTORY,
    .levelNumber = [] { return LevelGroupSystem::Instance().GetCurLevelCountIdx(); },
    // Normal levels count, bonus levels do not.
    .countsLevel =
        [] {
          // Two sources are asked and both must agree: a level entered as Normal still earns no
          // shovels if the group system calls it a bonus level.
          return LevelDataModel::Instance().IsLevelEnum(LevelEnum::Normal) &&
                 !LevelGroupSystem::Instance().IsBonusLevel();
        },
    .layouts = {.main = "UI/Activities/SandyTreasure/Prefabs/SandyTreasureMain",
                .pop = "UI/Activities/SandyTreasure/Prefabs/SandyTreasurePop",
                .info = "UI/Activities/SandyTreasure/Prefabs/SandyTreasurePopInfo",
                .homeBtn = "UI/Activities/SandyTreasure/Prefabs/UIPopupSandyTreasure",
                .grid = "UI/Activities/SandyTreasure/Prefabs/p_SandyTreasureGridItem",
                .source = "UI/Activities/SandyTreasure/Prefabs/p_SandyTreasureSourceItem",
                .target = "UI/Activities/SandyTreasure/Prefabs/p_SandyTreasureTargetItem",
                .flying = "UI/Activities/SandyTreasure/Prefabs/p_SandyTreasureAniItem",
                .chestReward = "UI/Activities/SandyTreasure/Prefabs/p_SandyTreasureChestAniItem"},
    .atlas = "ActivitySandyTreasureAtlas",
    .spritePrefix = "ui_sandytreasure_",
    .chestClickEvent = EventEnum::SandyTreasureChestItemClick,
    .chestRewardEvent = EventEnum::SandyTreasureChestGetReward,
    .tipsEvent = EventEnum::SandyTreasureShowTips,
    .sandHideSeconds = 0.25f,
    .guide = {{78, -105, 0, 139}, {142, -75, 99, 150}, {94, -105, 93, 130}},
    .rewardReason = ItemChangeReason::Sandytreasure,
    .iconEvent = GameEventType::GameEventTileSandytreasureIcon,
    .rewardsEvent = GameEventType::GameEventTileSandytreasureRewards,
    .iconPopEvent = GameEventType::GameEventTileSandytreasureIconPop,
    .clickEvent = GameEventType::GameEventTileSandytreasureClick,
    .getShovelEvent = GameEventType::GameEventTileSandytreasureGetshovel,
    .leftSortType = LeftAuxItemBaseSortType::SandyTreasure,
    .joinOpensMainAsPopup = true,
    .playFromPreview =
        [] {
          // When the check fails, nothing happens here and the scene stays as it is.
          if (M3GameHelper::IsPlayCheck()) SceneFsm::Instance().TransitionGame(LevelEnum::Normal);
        },
};

}  // namespace velmora
