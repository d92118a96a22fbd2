/*
 * Fits the shared duel templates to the screw mode. Two constant tables hold the differences:
 * kTraits points the activity's logic to its configs, records, events and level hooks, and kLook
 * gives the windows their names for each scene and the actions behind play. The small functions at
 * the top serve these tables. RegisterScrewDuel then connects the result to the home entry, the
 * popup queue, the level manager and the port that the screw screens ask, and the last lines
 * instantiate the window templates for this manager.
 */
#include "modes/screw/activities/duel/screw_duel.h"

#include "app/backhome/back_home_control.h"
#include "app/scenes/scene_fsm.h"
#include "engine/core/numbers.h"
#include "framework/events/game_event_names.h"
#include "liveops/core/activities/activity_manager.h"
#include "liveops/core/config_hub/config_module.h"
#include "liveops/golfvs/golf_windows_impl.h"
#include "modes/screw/activities/helper/sm_activity_helper.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "modes/screw/screens/level/level_common.h"
#include "storage/records/activities/contest_records.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "ui/windows/home_popup_queue.h"
#include "ui/windows/ui_window.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

// The stored level is one behind the number used here: 11 in the storage gives level 12.
int ScrewLevel() { return StorageManager::GetStorage<StorageScrewMatch>()->CurLevel() + 1; }

// A screw life for the level, then into it; a shortfall has opened the lives' window instead.
void PlayScrewLevel() {
  ClientUtils::ConsumeResource(ResourceId::SMEnergy, 1,
                               [](bool) {
                                 // The home's popup queue is broken off first, because the next
                                 // call leaves the home scene.
                                 BackHomeControl::BreakPopQueue();
                                 SceneFsm::Instance().TransitionSMGame();
                               },
                               {}, true,
                               {ItemChangeReason::SmitemChangeReasonPlayLevelStart, std::to_string(ScrewLevel())});
}

// Whether a screw life (or unlimited lives) is there for a level; without one the lives' window opens.
bool HasScrewLife() {
  bool enough = false;
  // `enough` is captured by reference and read right after the call, so this relies on the
  // callback running before ConsumeResource returns. Unlike PlayScrewLevel, it passes false as the
  // fifth argument and gives no reason for a change of items.
  ClientUtils::ConsumeResource(ResourceId::SMEnergy, 1, [&enough](bool) { enough = true; }, {}, false);
  return enough;
}

SMActivityGolfVSManager& Duel() { return SMActivityGolfVSManager::Instance(); }

struct ScrewDuel final : ScrewDuelPort {
  bool IsPopGolfVSTip() const override { return Duel().IsPopGolfVSTip(); }
  std::string TipsPath() const override { return Duel().Path("GolfVSTips"); }
};

}  // namespace

// Configs, sheets and records are given as functions and not as references, so the singletons and
// the storage are reached when the duel asks for them and not while this constant is being
// initialised at program start.
const DuelActivityTraits<StorageSMGolfVSActivity> SMActivityGolfVSManager::kTraits{
    .activityType = SMActivityTypes::GolfVS,
    .folder = "ScrewExport/ScrewMatch/Activities/SMGolfVS/Prefabs/",
    .portraitAtlas = "SMActivityGolfVSAtlas",
    .collectAtlas = "SMActivityGolfVSAtlas",
    .rules = {"screw duel", true, true},
    .config = []() -> ConfigManagerBase& { return SMGolfVSConfigManager::Instance(); },
    .serverSheets = []() -> PublicConfigSheets& { return SMActivityGolfVSConfigManager::Instance(); },
    .records = []() -> StorageDictionary<std::string, StorageSMGolfVSActivity>& {
      return ActivityEntityBase::ActivityStorageData().ActivitySMGolfVS();
    },
    .openCheck = [](const std::vector<int>& type,
                    const std::vector<int>& param) { return ActivityManager::SMCheckOpenType(type, param); },
    .levelStartEvent = Game::M3GameEvent::M3_GOLFVS_LEVEL_START_SM,
    .levelWinEvent = Game::M3GameEvent::M3_GOLFVS_LEVEL_WIN_SM,
    .normalVictory =
        [] {
          // The pointer may be null when there is no level manager; then there is no win to
          // finish.
          if (ScrewMatchGameManager* level = ScrewMatchGameManager::Instance()) level->DisposeGameWin();
        },
    // Every screw level, replays too.
    .countsLevel = [](bool) { return true; },
    .level = &ScrewLevel,
    .iconEvent = GameEventType::SmgameEventTileGolfvsIcon,
    .startEvent = GameEventType::SmgameEventTileGolfvsStart,
    .endEvent = GameEventType::SmgameEventTileGolfvsEnd,
    .rewardsEvent = GameEventType::SmgameEventTileGolfvsRewards,
    .iconPopEvent = GameEventType::SmgameEventTileGolfvsIconPop,
    .reason = ItemChangeReason::SmitemChangeReasonGolfvs,
    .startEnergy = ResourceId::SMInfinity_Energy,
    .startEnergySeconds = [](const GolfVs::ActivityConfig& row) { return row.VsStartEnergy; },
    .popupOpensWindow = false,
    .opensTipsAtStart = false,
};

// The result names cross over: a girl's win and a boy's loss share "idle3", a boy's win and a
// girl's loss share "idle4". Change them in pairs. `mayPlay` only asks whether a life is there,
// while `play` goes on into the level.
const DuelLook SMActivityGolfVSManager::kLook{
    .battle = "idle1",
    .start = "idle2",
    .winGirl = "idle3",
    .winBoy = "idle4",
    .lossGirl = "idle4",
    .lossBoy = "idle3",
    .play = &PlayScrewLevel,
    .mayPlay = &HasScrewLife,
    .afterTips = &LevelWindows::NextStartNotice,
    .bonusShowsDuration = true,
    .closesAtActivityEnd = true,
};

std::vector<ScrewMatchGameManager::DebugCfg> SMActivityGolfVSManager::GetDebugCfg() {
  return {{"清楚活动数据", [this](const std::string&, const std::string&) { ClearCache(); }},
          {"设置分数", [this](const std::string& balls, const std::string&) {
             const auto count = Numbers::TryParseInt(balls);
             // Text that isn't a whole number is ignored, and the record is touched only while the
             // activity is active.
             if (count && IsActive()) GolfVSStorange().SetPlayerBallCount(*count);
           }}};
}

void RegisterScrewDuel() {
  using M = SMActivityGolfVSManager;
  // Each template is bound to the screw manager and registered under a class name of its own. The
  // windows' names go through ScrewClassName, while the inlet's is given as it stands.
  RegisterComponent<DuelMainWindow<M>>(ScrewClassName("GolfVSMainController"));
  RegisterComponent<DuelTipsWindow<M>>(ScrewClassName("GolfVSTipsController"));
  RegisterComponent<DuelMatchingWindow<M>>(ScrewClassName("UIGolfVSMatchingController"));
  RegisterComponent<DuelWinWindow<M>>(ScrewClassName("UIGolfVSWinController"));
  RegisterComponent<DuelCollectWindow<M>>(ScrewClassName("GolfVSCollectController"));
  RegisterComponent<DuelHelpWindow<M>>(ScrewClassName("UIGolfVSHelpController"));
  RegisterComponent<DuelInlet<M>>("SMGolfVSInletController");
  RegisterConfigModule<SMGolfVSConfigManager>();
  RegisterActivity(Duel());
  SMActivityHelper::FillLeftHomeEntry(SMActivityTypes::GolfVS, SMLeftAuxItemBaseSortType::GolfVS,
                                      &DuelInlet<M>::CreateHomeUI);
  // The first function decides whether the popup may open; the second supplies the window's
  // arguments, here a single true.
  HomePopupSlots().Fill(SMUINameConst::GolfVSMain, {[] { return Duel().CanShowUI(); }, [] { return Args{true}; }});
  // Lets the level manager ask about a running battle without knowing the duel's types. IsActive
  // stands first so that the record isn't read when no activity is active.
  ScrewMatchGameManager::isDuelBattle = [] { return Duel().IsActive() && Duel().GolfVSStorange().IsBattle(); };
  screwDuel.Emplace<ScrewDuel>();
}

}  // namespace velmora::ScrewScripts

namespace velmora {

// Explicit instantiations make the compiler emit all members of each window template for this
// manager in this file. They stand outside ScrewScripts because the language wants them in a
// namespace that encloses the template, and the templates belong to velmora.
template class DuelMainWindow<ScrewScripts::SMActivityGolfVSManager>;
template class DuelTipsWindow<ScrewScripts::SMActivityGolfVSManager>;
template class DuelMatchingWindow<ScrewScripts::SMActivityGolfVSManager>;
template class DuelWinWindow<ScrewScripts::SMActivityGolfVSManager>;
template class DuelCollectWindow<ScrewScripts::SMActivityGolfVSManager>;
template class DuelHelpWindow<ScrewScripts::SMActivityGolfVSManager>;
template class DuelInlet<ScrewScripts::SMActivityGolfVSManager>;

}  // namespace velmora
