/*
 * Sets up the screw mode's sand treasure on top of the shared treasure code. The
 * kScrewSandTreasure table tells that code where the records lie, which events mean a level's
 * start and win, and which layouts and analytics to use; the screw windows and the button are
 * built from the same table. RegisterSMSandyTreasure makes the config, windows and activity known,
 * then fills the left bar's entry and two popup slots. Progress is split over two storages: a
 * record for each run, and two last-used ids in the player's profile.
 */
#include "modes/screw/activities/sandytreasure/sm_sandy_treasure.h"

#include "app/scenes/scene_fsm.h"
#include "engine/core/numbers.h"
#include "framework/events/game_event_names.h"
#include "liveops/core/activities/activity_manager.h"
#include "modes/screw/activities/helper/sm_activity_helper.h"
#include "modes/screw/core/utils/client_utils.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/streak_records.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/home_popup_queue.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

// Holds the last reward group and the last shovel id. They lie outside the runs' records, so
// clearRecords in the traits leaves them in place and they carry over from one run to the next.
StorageM3Game& Profile() { return *StorageManager::GetStorage<StorageM3Game>(); }

// A life for a screw level now; without one the lives window has opened.
void PlayFromPreview() {
  // The move to the game sits in the callback, so it waits for the life to be dealt with rather
  // than following the tap directly. The level goes into the change reason as text: with 11 levels
  // passed it is "12".
  ClientUtils::ConsumeResource(
      ResourceId::SMEnergy, 1, [](bool) { SceneFsm::Instance().TransitionSMGame(); }, {}, true,
      {ItemChangeReason::SmitemChangeReasonPlayLevelStart, std::to_string(SMActivityHelper::GetCurLevel())});
}

}  // namespace

// The functions in the table are called by the shared code when it needs them, so storage and
// singletons are not touched while the table is built. Keep it that way: this is a global, and its
// initialisation order against globals in other source files is not fixed. levelNumber counts the
// passed levels plus one, so once a win has been stored it already names the next level. The
// initialisers must follow the order of SandTraits' fields.
const SandTraits kScrewSandTreasure{
    .name = "screw sand treasure",
    .activityType = SMActivityTypes::SandyTreasure,
    .activity = []() -> SandTreasureActivity& {
      // The activity is built on the first call and then kept for the rest of the program, so each
      // call returns the same object. The table may name itself here because the body runs only
      // after a call, not during initialisation.
      static SandTreasureActivity treasure(kScrewSandTreasure);
      return treasure;
    },
    .config = []() -> ConfigManagerBase& { return SMSandyTreasureConfigManager::Instance(); },
    .activityConfig = []() -> ActivitySubModules& { return SMActivitySandyTreasureConfigManager::Instance(); },
    .record = [](StorageActivity& activities, const std::string& id) -> StorageSandyTreasureActivity& {
      // A run's record is looked up by its id and added if it is missing, so even a question about
      // an unknown id leaves a record behind.
      return *activities.ActivitySMSandyTreasure().GetOrAdd(id);
    },
    .clearRecords = [](StorageActivity& activities) { activities.ActivitySMSandyTreasure().Clear(); },
    .lastRewardGroup = [] { return Profile().SMSandyTreasureLastRewardGroupId(); },
    .setLastRewardGroup = [](int group) { Profile().SetSMSandyTreasureLastRewardGroupId(group); },
    .lastShovel = [] { return Profile().SMSandyTreasureLastShovelIDId(); },
    .setLastShovel = [](int shovel) { Profile().SetSMSandyTreasureLastShovelIDId(shovel); },
    .enterEvent = Game::M3GameEvent::M3_LEVEL_START_SM,
    .winEvent = Game::M3GameEvent::M3_GAME_VICTORY_SM,
    .levelNumber = &SMActivityHelper::GetCurLevel,
    .countsLevel = [] { return true; },
    .layouts = {.main = SMUINameConst::SandyTreasureMain,
                .pop = SMUINameConst::SandyTreasurePop,
                .info = "ScrewExport/ScrewMatch/Activities/SMSandyTreasure/Prefabs/SandyTreasurePopInfo",
                .homeBtn = "ScrewExport/ScrewMatch/Activities/SMSandyTreasure/Prefabs/UIPopupSandyTreasure",
                .grid = "ScrewExport/ScrewMatch/Activities/SMSandyTreasure/Prefabs/p_SandyTreasureGridItem",
                .source = "ScrewExport/ScrewMatch/Activities/SMSandyTreasure/Prefabs/p_SandyTreasureSourceItem",
                .target = "ScrewExport/ScrewMatch/Activities/SMSandyTreasure/Prefabs/p_SandyTreasureTargetItem",
                .flying = "ScrewExport/ScrewMatch/Activities/SMSandyTreasure/Prefabs/p_SandyTreasureAniItem",
                .chestReward = "ScrewExport/ScrewMatch/Activities/SMSandyTreasure/Prefabs/p_SandyTreasureChestAniItem"},
    .atlas = "SMActivitySandyTreasureAtlas",
    .spritePrefix = "ui_sandytreasure_",
    .chestClickEvent = "SMSandyTreasureChestItemClick",
    .chestRewardEvent = "SMSandyTreasureChestGetReward",
    .tipsEvent = "SMSandyTreasureShowTips",
    .sandHideSeconds = 0.2f,
    .guide = {{94, -124, 0, 139}, {164, -127, 99, 150}, {109, -134, 93, 130}},
    .rewardReason = ItemChangeReason::SmitemChangeReasonSandytreasure,
    .iconEvent = GameEventType::SmgameEventTileSandytreasureIcon,
    .rewardsEvent = GameEventType::SmgameEventTileSandytreasureRewards,
    .iconPopEvent = GameEventType::SmgameEventTileSandytreasureIconPop,
    .clickEvent = GameEventType::SmgameEventTileSandytreasureClick,
    .getShovelEvent = GameEventType::SmgameEventTileSandytreasureGetshovel,
    .leftSortType = LeftAuxItemBaseSortType::SandyTreasure,
    .levels = ActivityOpening::Levels::Screw,
    .redrawsRewardGroup = true,
    .shadowOfItem = true,
    .bubbleLean = SandTraits::BubbleLean::overEndChests,
    .entryShowsWaitingChest = true,
    .popHideState = "SandyTreasurePopInfo_hide",
    .playFromPreview = &PlayFromPreview,
};

// A plain function in a namespace, not a singleton class: the shared code finds the activity by
// its traits, and callers keep the usual Instance() form.
SandTreasureActivity& SMActivitySandyTreasureManager::Instance() {
  return SandTreasureActivity::Of(kScrewSandTreasure);
}

std::vector<ScrewMatchGameManager::DebugCfg> SMActivitySandyTreasureManager::GetDebugCfg() {
  // The first action ignores both of its texts and clears the activity's cache.
  return {{"清楚活动数据", [](const std::string&, const std::string&) { Instance().ClearCache(); }},
          {"设置铁锹数量", [](const std::string& shovels, const std::string&) {
             // Text that does not parse as a number changes nothing, so "abc" leaves the shovels
             // as they were, while "12" sets them to 12.
             if (const auto count = Numbers::TryParseInt(shovels)) Instance().SetSandyTreasureShovelNum(*count);
           }}};
}

void RegisterSMSandyTreasure() {
  RegisterConfigModule<SMSandyTreasureConfigManager>();
  RegisterScrewWindows<SandyTreasurePopController, SandyTreasurePopInfoController, SandyTreasureButtonController,
                       SandyTreasureMainController>();
  // A reference, not a copy: the activity registered here must be the very object that the popup
  // checks below reach through Instance(), or they would read another one's state.
  SandTreasureActivity& treasure = SMActivitySandyTreasureManager::Instance();
  RegisterActivity(treasure);
  // The key is the config module's name, because that is what the left bar's slot list holds for
  // the treasure; the duel and the trophy rank beside it go by activity type.
  SMActivityHelper::FillLeftHomeEntry(
      SMActivityModules::SandyTreasure, SMLeftAuxItemBaseSortType::SandyTreasure,
      [](Node* parent) { return SandTreasureButton::CreateHomeUI(kScrewSandTreasure, parent); });
  // The join popup and the main window have a slot each, with their own check and their own
  // function for the opening arguments, so the queue can show one without the other. The checks
  // fetch the activity when asked and thus see its state at that time.
  HomePopupSlots().Fill(SMUINameConst::SandyTreasurePop,
                        {[] { return SMActivitySandyTreasureManager::Instance().CanShowUIPop(); },
                         &SandTreasureActivity::GetPopOpenParams});
  HomePopupSlots().Fill(SMUINameConst::SandyTreasureMain,
                        {[] { return SMActivitySandyTreasureManager::Instance().CanShowUIMain(); },
                         &SandTreasureActivity::GetMainOpenParams});
}

}  // namespace velmora::ScrewScripts
