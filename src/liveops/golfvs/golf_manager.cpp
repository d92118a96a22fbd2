/*
 * Ties the golf duel to its surroundings through one table, kTraits, which the manager's
 * constructor hands to the shared DuelActivity. The table carries the asset paths, the config and
 * record getters, the events to listen to and send, and the rule for which levels count. Nothing
 * here runs a duel itself; the shared code calls back through the table.
 */
#include "liveops/golfvs/golf_manager.h"

#include "app/scenes/level_states.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_manager.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/storage_activity.h"

namespace velmora {
namespace {

// A normal level that pays no coins or keys: only those count for the duel.
bool CountsTileLevel(bool isWin) {
  const LevelDataModel& level = LevelDataModel::Instance();
  // The level's kind is tested first, so another kind is refused whatever isWin says.
  if (!level.IsLevelEnum(LevelEnum::Normal)) return false;
  // A win is judged by the level's own IsCollectReward, any other call by whether the level group
  // stands at a bonus level.
  return isWin ? !level.IsCollectReward : !LevelGroupSystem::Instance().IsBonusLevel();
}

}  // namespace

// The getters are lambdas, so singletons and storage are looked up when called and not while this
// static table is built. startEnergySeconds ignores the sheet row: the hour comes from
// kStartEnergySeconds, whatever VsStartEnergy holds.
const DuelActivityTraits<StorageGolfVSActivity> ActivityGolfVSManager::kTraits{
    .activityType = kType,
    .folder = kFolder,
    .portraitAtlas = PortraitAtlas,
    .collectAtlas = "golfvs",
    .rules = {"golf duel", false},
    .config = []() -> ConfigManagerBase& { return GolfVSConfigManager::Instance(); },
    .serverSheets = []() -> PublicConfigSheets& { return ActivityGolfVSConfigManager::Instance(); },
    .records = []() -> StorageDictionary<std::string, StorageGolfVSActivity>& {
      return ActivityEntityBase::ActivityStorageData().ActivityGolfVSPack();
    },
    .openCheck = [](const std::vector<int>& type,
                    const std::vector<int>& param) { return ActivityManager::CheckOpenType(type, param, "", false); },
    .levelStartEvent = Game::M3GameEvent::M3_LEVEL_START,
    .levelWinEvent = Game::M3GameEvent::M3_GOLFVS_LEVEL_WIN,
    // The level's activities counted the win as it was won.
    .normalVictory = &SceneFsmGame::ShowVictory,
    .countsLevel = &CountsTileLevel,
    .level = [] { return LevelGroupSystem::Instance().GetCurLevelCountIdx(); },
    .iconEvent = GameEventType::GameEventTileGolfvsIcon,
    .startEvent = GameEventType::GameEventTileGolfvsStart,
    .endEvent = GameEventType::GameEventTileGolfvsEnd,
    .rewardsEvent = GameEventType::GameEventTileGolfvsRewards,
    .iconPopEvent = GameEventType::GameEventTileGolfvsIconPop,
    .reason = ItemChangeReason::Golfvs,
    .startEnergy = ResourceId::Infinity_Energy,
    .startEnergySeconds = [](const GolfVs::ActivityConfig&) { return kStartEnergySeconds; },
    .popupOpensWindow = true,
    .opensTipsAtStart = true,
};

}  // namespace velmora
