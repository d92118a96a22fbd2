/*
 * Carries out the debug actions for the ASMR levels: starting and finishing one, changing the game
 * speed, checking the tables and resetting the saved progress. Each table check has a form without
 * arguments, which takes the loaded lists from ASMRConfigManager, and a form that checks the rows
 * it is given. The checks report through the error log and change no data, while ClearnAsmrST
 * writes to the stored record.
 */
#include "debug/asmr_commands.h"

#include <algorithm>

#include "engine/timing/time.h"
#include "framework/core/debug_util.h"
#include "modes/asmr/configs/asmr_config_manager.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/asmr/runtime/asmr_level.h"
#include "storage/records/storage_m3_game.h"
#include "storage/records/tile_feature_records.h"
#include "storage/storage_manager.h"

namespace velmora::AsmrCommands {
namespace {

// A list the sheet leaves out is an empty one.
size_t LengthOf(const ASMR::IntList& list) { return list ? list->size() : 0; }

StorageASMR& Record() { return StorageManager::GetStorage<StorageM3Game>()->Asmr(); }

}  // namespace

void EnterAsmrLevel(int levelId) { ASMR::Model::Instance().EnterAsmrGame(levelId); }

void FinishAsmrLevel() {
  if (ASMR::ASMRLevel* level = ASMR::Model::Instance().RunningLevel()) level->DebugFinishedCurrentLevel();
}

// Doubles the present scale, so two calls from 1 give 4; ReSetAsmrTimeScaleLevel goes straight
// back to 1.
void SetAsmrTimeScaleLevel() { Time::SetTimeScale(Time::TimeScale() * 2); }

void ReSetAsmrTimeScaleLevel() { Time::SetTimeScale(1); }

void CheckAsmrTimeline() {
  if (const auto& timeLines = ASMR::ASMRConfigManager::Instance().CustomerTimeLineList()) CheckAsmrTimeline(*timeLines);
}

void CheckAsmrTimeline(const Rows<ASMR::CustomerTimeLine>& timeLines) {
  for (const auto& row : timeLines) {
    const size_t starts = LengthOf(row->ExcuteStartTime), actions = LengthOf(row->ExcuteActionId);
    // With 3 starts, 3 actions and 2 waits the row is logged once. Three absent lists all count as
    // 0 and pass.
    if (starts == actions && actions == LengthOf(row->NeedWatingActionFinished)) continue;
    DebugUtil::LogError("AsmrConfig error:timeline id {0} please check!!!!", row->Id);
  }
}

void CheckAsmrTimelineLoop() {
  ASMR::ASMRConfigManager& tables = ASMR::ASMRConfigManager::Instance();
  const auto& timeLines = tables.CustomerTimeLineList();
  const auto& actions = tables.ASMRActionList();
  // Without an action list the check runs against an empty one, so each finishing action is logged
  // as undefined.
  if (timeLines) CheckAsmrTimelineLoop(*timeLines, actions ? *actions : Rows<ASMR::ASMRAction>{});
}

void CheckAsmrTimelineLoop(const Rows<ASMR::CustomerTimeLine>& timeLines, const Rows<ASMR::ASMRAction>& actions) {
  for (const auto& row : timeLines) {
    if (!row->FinishedExcuteActionId) continue;
    for (const int actionId : *row->FinishedExcuteActionId) {
      const auto action = std::ranges::find_if(actions, [actionId](const auto& each) { return each->Id == actionId; });
      if (action == actions.end()) {
        DebugUtil::LogError("AsmrConfig error:timeline id {0},Action:{1} please check!!!!", row->Id, actionId);
      } else if ((*action)->FinishedTrigger == 1) {
        DebugUtil::LogError("AsmrConfig error:timeline id {0},Action:{1},has circle problem. please check!!!!", row->Id,
                            actionId);
      }
    }
  }
}

void ClearnAsmrST(bool endEffectToo) {
  StorageASMR& record = Record();
  record.SetStartTime(0);
  record.SetIsPopGuide(false);
  record.SetOpenState(0);
  if (endEffectToo) record.SetIsShowEndEffect(false);
  record.LevelInfos().Clear();
}

}  // namespace velmora::AsmrCommands
