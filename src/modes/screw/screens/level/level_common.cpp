/*
 * Gives the level windows one way to reach the running level, its config rows and its state, and
 * one way to pay for a watched video. The lookups tolerate a missing manager or level by returning
 * null, zero or a value from the profile, so windows can also call them outside a level.
 * NextStartNotice is the link between start notices: a notice calls it on closing, until none
 * opens and the state becomes InGame.
 */
#include "modes/screw/screens/level/level_common.h"

#include "economy/rewards/common_get_reward_controller.h"
#include "engine/core/numbers.h"
#include "framework/core/debug_util.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "network/kept_claims.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"

namespace velmora::ScrewScripts::LevelWindows {

ScrewMatchGameManager* Manager() { return ScrewMatchGameManager::Instance(); }

ScrewMatchData* Level() {
  ScrewMatchGameManager* manager = Manager();
  return manager ? manager->InGameData() : nullptr;
}

int LevelId() {
  const ScrewMatchData* level = Level();
  // Outside a level this is the one to be played next: with 12 passed levels it gives 13.
  return level ? level->LevelId() : PassedLevels() + 1;
}

int PassedLevels() { return StorageManager::GetStorage<StorageScrewMatch>()->CurLevel(); }

RowPtr<TableItemConfig> ItemRow(int itemId) {
  ConfigMgr* configs = GameGlobal::ConfigMgr();
  return configs ? configs->GetConfig<TableItemConfig>(itemId, false) : nullptr;
}

int GlobalValue(int id) {
  ConfigMgr* configs = GameGlobal::ConfigMgr();
  const RowPtr<TableLevelGlobalConfig> row = configs ? configs->GetConfig<TableLevelGlobalConfig>(id) : nullptr;
  if (!row) return 0;
  // Settings are stored as text. Text that does not parse is logged and counts as 0, so a caller
  // cannot tell it from a real 0.
  const std::optional<int> value = Numbers::TryParseInt(row->value);
  if (!value) DebugUtil::LogError(fmt::format("Level setting {} is no number: {}", id, row->value));
  return value.value_or(0);
}

bool IsItemUnlocked(int itemId) {
  // A running level's manager decides; the comparison with the profile serves only where there is
  // none. There, an unlock level of 8 is reached with 7 passed levels.
  if (const ScrewMatchGameManager* manager = Manager()) return manager->IsItemUnlock(itemId);
  const RowPtr<TableItemConfig> row = ItemRow(itemId);
  return row && PassedLevels() + 1 >= row->UnlockLevelId;
}

void NextStartNotice() {
  PopupMgr* popups = GameGlobal::PopupMgr();
  if (!popups) return SetGameState(EGameState::InGame);
  // Checking has to be allowed before the attempt below. If no popup opens, nothing would call
  // this function again, so play is started here.
  popups->SetCanCheckPopup(EPopupBelongType::ScrewMatch, true);
  if (!popups->TryShowPopup(EPopupBelongType::ScrewMatch)) SetGameState(EGameState::InGame);
}

void SetGameState(EGameState state) {
  // Does nothing without a running level, so closing callbacks may call it even after the level is
  // gone.
  if (ScrewMatchData* level = Level()) level->SetGameState(state);
}

void PayVideoBonus(const std::string& placement, Action<> claimed) {
  const std::vector<ResData> bonus = AdConfigHandle::Instance().GetBonus(placement, true);
  // On this path `claimed` is not called, so a caller must not rely on it to finish its own work.
  if (bonus.empty()) return;
  const ItemChangeReasonArgs reason(ItemChangeReason::SmitemChangeReasonAds, std::to_string(PassedLevels()),
                                    std::to_string(ToInt(bonus.front().id)), placement);
  CommonGetRewardController::ShowAndUpdateUserData(bonus, reason, std::move(claimed));
  // Kept with the video counted, before the window shows the bonus.
  KeptClaims::SaveWithProfile();
}

std::string FailText(EGameFailReason reason) {
  switch (reason) {
    case EGameFailReason::EmptyHoleIsFull: return "no_grid";
    case EGameFailReason::TimeOut: return "no_time";
    case EGameFailReason::Boom: return "bomb";
    // Both reasons are reported under one name, so the analytics cannot tell them apart.
    case EGameFailReason::AllFreeze:
    case EGameFailReason::AllLockSwitch: return "no_noil";
    default: return "";
  }
}

}  // namespace velmora::ScrewScripts::LevelWindows
