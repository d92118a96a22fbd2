/*
 * Picks the calendar day to play and keeps in the profile what the player did with it. Reload
 * works out today's day and month, walks back through the months for a day still to be done, then
 * reads the unlock levels and the pay. The choice sits in CurGroupId and CurChallengeId, and
 * TakeSelectedRow fetches the matching row and level. Passes and opened boxes are written under
 * the chosen day, so the choice must be in place before they are recorded. A day is finished once
 * its level is passed and its box opened.
 */
#include "liveops/daily/challenge/daily_challenge_manager.h"

#include "assets/resources_manager.h"
#include "configs/challenge_configs_manager.h"
#include "engine/core/numbers.h"
#include "framework/events/game_events.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/daily/challenge/tester_settings.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/dialogs/notice.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

ChallengeConfigsManager& Configs() { return ChallengeConfigsManager::Instance(); }

std::string Setting(std::string_view key) { return Configs().GetChallengeGlobalConfigValue(key); }

// Leaves the level as it was when the setting is no whole number, so the caller puts its default
// in first.
void ReadLevel(int& level, std::string_view key) {
  if (const auto number = Numbers::TryParseInt(Setting(key))) level = *number;
}

}  // namespace

StorageDailyChallenge& DailyChallengeManager::Record() {
  return StorageManager::GetStorage<StorageM3Game>()->ChallengeData();
}

void DailyChallengeManager::Reload() {
  CurChallengeId = kNoSelection;
  ChallengeConfig = nullptr;
  UpdateCurDateTime(true);
  InitUnlockLevel();
  _pay = ChallengeDays::Pay::Read(Setting);
}

void DailyChallengeManager::InitUnlockLevel() {
  // The defaults are put back on each run, so a Reload after a setting has gone does not keep the
  // level read earlier.
  _oldUnlockLevel = 10;
  _newUnlockLevel = 15;
  ReadLevel(_oldUnlockLevel, "UnlockLevel");
  ReadLevel(_newUnlockLevel, "NewUnlockLevel");
  StorageDailyChallenge& record = Record();
  // Decided once for a profile and then kept, however far the player gets later. With an old level
  // of 10, a player at index 12 gets 1 and keeps unlock level 10, while one at index 10 gets 2 and
  // has to reach the new level, 15 by default.
  if (record.OpenParem() < 1) {
    record.SetOpenParem(_oldUnlockLevel < LevelGroupSystem::Instance().GetCurLevelCountIdx() ? 1 : 2);
  }
  _unlockLevel = record.OpenParem() == 2 ? _newUnlockLevel : _oldUnlockLevel;
}

bool DailyChallengeManager::IsDailyChallengeEnable() const { return TesterSettings::DailyChallengeOn(); }

bool DailyChallengeManager::CheckCanOpenUI() const {
  if (IsDailyChallengeEnable()) return true;
  CommonUtils::OpenCommonConfirmWindow({.DescString = LockedTipsInfo()});
  return false;
}

std::string DailyChallengeManager::LockedTipsInfo() const {
  // The stored level is one below the number shown: 10 reads as 11 in the tip.
  return LocalizationManager::Instance().GetLocalizedStringWithFormat("UI_tips_unlock_tips", UnlockLevel() + 1);
}

// An id without a row gives a null pointer, which the overload below takes as not passed.
bool DailyChallengeManager::IsPassChallengeLevel(int challengeId) const {
  return IsPassChallengeLevel(Configs().GetChallengeConfig(challengeId).get());
}

bool DailyChallengeManager::IsPassChallengeLevel(const TableDailyChallengeConfig* row) const {
  return row && Record().ChallengePassData().ValueOr(row->id);
}

bool DailyChallengeManager::IsChallengeBoxRewarded(int challengeId) const {
  return IsChallengeBoxRewarded(Configs().GetChallengeConfig(challengeId).get());
}

// The box mark counts only together with the pass mark, so a box recorded for a day whose pass was
// cleared reads as unopened until the level is passed again.
bool DailyChallengeManager::IsChallengeBoxRewarded(const TableDailyChallengeConfig* row) const {
  return IsPassChallengeLevel(row) && Record().BoxData().ValueOr(row->id);
}

bool DailyChallengeManager::IsFinished(const TableDailyChallengeConfig& row) const {
  return IsChallengeBoxRewarded(&row);
}

bool DailyChallengeManager::IsDateTimeLess(int groupIndex) const {
  const auto& groups = Configs().GroupDatas();
  // A place outside the calendar is answered with false rather than read past the list.
  if (groupIndex < 0 || groupIndex >= std::ssize(groups)) return false;
  return groups[groupIndex]->GroupConfig()->id < CurDayGroupId;
}

bool DailyChallengeManager::IsFinishUnlock(int groupId) const {
  const auto group = Configs().GetChallengeGroupData(groupId);
  // A month without data counts as finished, so there is nothing left in it to wait for.
  return !group || group->IsFinishUnlock();
}

std::optional<int> DailyChallengeManager::MissedDayPrice(std::string_view setting) {
  const auto price = Numbers::TryParseInt(setting);
  return price && *price >= 0 ? price : std::nullopt;
}

std::optional<int> DailyChallengeManager::MissedDayPrice() const { return MissedDayPrice(Setting("UnlockDataCoins")); }

bool DailyChallengeManager::IsBought(int challengeId) const { return Record().DataState().ContainsKey(challengeId); }

std::vector<Proceeds> DailyChallengeManager::GetCurChallengeBoxRewards() const {
  return Configs().GetRewardBoxData(CurGroupId, CurChallengeId);
}

// Asks about the same key that RecordCurDayPopState marks. Both use the day of the last
// UpdateCurDateTime, so past midnight a new pop-up becomes possible after that has run again.
bool DailyChallengeManager::IsCanPopUI() const { return !Record().PopStateData().ValueOr(CurDayChallengeId); }

SpritePtr DailyChallengeManager::GetNodeIcon(int challengeId) const {
  const auto row = Configs().GetChallengeConfig(challengeId);
  if (!row || row->jigsawAtlas.empty() || row->jigsawIcon.empty()) return nullptr;
  return ResourcesManager::Instance().GetSpriteVariant(row->jigsawAtlas, row->jigsawIcon);
}

std::string DailyChallengeManager::GetComingSonAtlas() const {
  const auto& groups = Configs().GroupDatas();
  // When the tables have run out before today's month, the last configured month lends its name.
  // With no months at all, today's id is used, since there is no last one to take.
  const int groupId =
      Configs().HasGroupData(CurDayGroupId) || groups.empty() ? CurDayGroupId : groups.back()->GroupConfig()->id;
  return fmt::format("Challenge{}", groupId);
}

// With isGroupUpdate false just the three fields for today move, and the player's choice of month
// and day stays.
void DailyChallengeManager::UpdateCurDateTime(bool isGroupUpdate) {
  const DateTime now = ChallengeDays::LocalNow();
  CurDay = now.Day();
  CurDayChallengeId = ChallengeDays::DayKey(now);
  CurDayGroupId = ChallengeDays::GroupOf(CurDayChallengeId);
  if (!isGroupUpdate) return;

  const auto& groups = Configs().GroupDatas();
  // Starts at today's month, or at the last one if the index lies beyond it, and goes back until a
  // month offers a day. An empty calendar gives -1 and skips the loop.
  for (int index = std::min<int>(Configs().GetGroupIndex(CurDayGroupId), std::ssize(groups) - 1); index >= 0; --index) {
    InitDefaultSelect(groups[index].get());
    if (CurChallengeId != kNoSelection) {
      // InitDefaultSelect has already chosen the day, so false keeps it and just the month and the
      // row are taken over.
      SetSelectGroup(groups[index]->GroupConfig()->id, false);
      return;
    }
  }
  SetSelectGroup(CurDayGroupId, true);
}

// Prefers today if it is unpassed and in this month, then the earliest unpassed day up to today,
// then the earliest day with an unopened box, else none. With today the 10th passed and the 3rd
// and 7th not, it takes the 3rd. It changes the id alone; SetSelectGroup fetches the row
// afterwards.
void DailyChallengeManager::InitDefaultSelect(const DailyChallengeGroupData* group) {
  Select(kNoSelection);
  if (!group) return;
  const int groupId = group->GroupConfig()->id;
  if (!IsPassChallengeLevel(CurDayChallengeId) && groupId == CurDayGroupId) return Select(CurDayChallengeId);
  if (groupId > CurDayGroupId) return;
  for (const auto& day : group->ChallengeConfigs()) {
    // Stopping at the first later day relies on the rows being in ascending order of id.
    if (day->id > CurDayChallengeId) break;
    if (!IsPassChallengeLevel(day.get())) return Select(day->id);
  }
  for (const auto& day : group->ChallengeConfigs()) {
    if (day->id > CurDayChallengeId) break;
    if (!IsFinished(*day)) return Select(day->id);
  }
}

void DailyChallengeManager::SetSelectGroup(int groupId, bool needUpdate) {
  CurGroupId = groupId;
  if (needUpdate) InitDefaultSelect(Configs().GetChallengeGroupData(groupId).get());
  TakeSelectedRow();
}

void DailyChallengeManager::TakeSelectedRow() {
  ChallengeConfig = CurChallengeId == kNoSelection ? nullptr : Configs().GetChallengeConfig(CurChallengeId);
  // Without a row CurLevelId keeps its last value, so ChallengeConfig is the one that tells
  // whether a day is chosen.
  if (ChallengeConfig) CurLevelId = ChallengeConfig->levelId;
}

// Unlike InitDefaultSelect, it puts older gaps before today: with the 3rd and today the 10th both
// unpassed, it chooses the 3rd.
void DailyChallengeManager::SetCurDayChallenge(int groupId) {
  const auto group = Configs().GetChallengeGroupData(groupId);
  Select(kNoSelection);
  if (!group) return;
  // Visits the days in table order up to today and ends early when the visitor returns true.
  const auto upToToday = [&](const auto& visit) {
    for (const auto& day : group->ChallengeConfigs()) {
      if (day->id > CurDayChallengeId) return;
      if (visit(*day)) return;
    }
  };
  if (!IsPassChallengeLevel(CurDayChallengeId)) {
    // Today is the fallback, replaced below by the first unpassed day of the month if there is
    // one.
    Select(CurDayChallengeId);
    upToToday([&](const TableDailyChallengeConfig& day) {
      if (IsPassChallengeLevel(&day)) return false;
      Select(day.id);
      return true;
    });
    return;
  }
  upToToday([&](const TableDailyChallengeConfig& day) {
    if (IsFinished(day)) return false;
    Select(day.id);
    return true;
  });
}

void DailyChallengeManager::SetSelect(int challengeId) {
  // Choosing the same day again sends no event and fetches no row.
  if (challengeId == CurChallengeId) return;
  CurChallengeId = challengeId;
  Game::EventManager::Instance().UIEvtDispatcher().DispatchEvent(kSelectRefresh);
  TakeSelectedRow();
}

void DailyChallengeManager::UpdateOpenBoxState() { Record().BoxData().Set(CurChallengeId, true); }

// Marks the chosen day's box as opened, then adds its rewards behind whatever the caller's list
// already holds. Crediting them is left to the caller.
void DailyChallengeManager::OpenRewardBoxInGame(std::vector<Proceeds>& rewards) {
  UpdateOpenBoxState();
  for (const Proceeds& reward : GetCurChallengeBoxRewards()) rewards.push_back(reward);
}

void DailyChallengeManager::RecordCurDayPopState() { Record().PopStateData().Set(CurDayChallengeId, true); }

void DailyChallengeManager::SetPassDayCoinBuy(int challengeId) {
  // IsBought looks at the key alone, so the value 1 carries no meaning there and a second purchase
  // changes nothing.
  if (!Record().DataState().ContainsKey(challengeId)) Record().DataState().Add(challengeId, 1);
}

bool DailyChallengeManager::IsChallengeLevel() { return LevelDataModel::Instance().IsLevelEnum(LevelEnum::Challenge); }

void DailyChallengeManager::BeginPlayLevel(int levelId) {
  if (!IsChallengeLevel()) return;
  // Plays and fails are counted by level id, not by day, so days that share a level share its
  // counts.
  Record().LevelPlayCount().Set(levelId, Record().LevelPlayCount().ValueOr(levelId) + 1);
}

void DailyChallengeManager::LevelFail() {
  if (!IsChallengeLevel()) return;
  const int levelId = LevelDataModel::Instance().CurrLevelID;
  Record().FailCountData().Set(levelId, Record().FailCountData().ValueOr(levelId) + 1);
}

void DailyChallengeManager::LevelComplete() {
  // The pass goes to the day chosen at this moment, so the choice must not move between the start
  // and the end of the level.
  if (IsChallengeLevel()) Record().ChallengePassData().Set(CurChallengeId, true);
}

void DailyChallengeManager::DebugReset() {
  Record().BoxData().Clear();
  Record().ChallengePassData().Clear();
}

// The box marks stay, so a day whose box was opened counts as finished again as soon as its level
// is passed.
void DailyChallengeManager::DebugResetLevel() { Record().ChallengePassData().Clear(); }

void DailyChallengeManager::DebugResetBoxState() { Record().BoxData().Clear(); }

void DailyChallengeManager::DebugPlayUnlock() {
  UIManager& windows = UIManager::Instance();
  // An unfinished day opens the month alone. A finished one also hands over its row for the
  // replay, and opens nothing if that row names no unlockNode.
  if (!IsChallengeBoxRewarded(CurChallengeId)) {
    windows.OpenWindow(UINameConst::UIDailyChallenge, {CurGroupId});
    return;
  }
  const auto row = Configs().GetChallengeConfig(CurChallengeId);
  if (row && !row->unlockNode.empty()) windows.OpenWindow(UINameConst::UIDailyChallenge, {CurGroupId, row});
}

}  // namespace velmora
