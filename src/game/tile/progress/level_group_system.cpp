/*
 * Turns the stored profile and the level tables into a level id, and writes wins and losses back
 * to the profile. A due bonus level comes first, then a jump group in use, then the track; within
 * the group, levels with recently passed layouts are skipped. Wins enter by LevelComplete and
 * losses by LevelFail, and these, purchases and long absences may leave a jump group pending
 * through InsertLevelGroup. The next numbered win switches a pending group on. The set of recent
 * layouts mirrors a stored list, so Init needs the profile loaded.
 */
#include "game/tile/progress/level_group_system.h"

#include <algorithm>
#include "app/ports.h"

#include "configs/global_config_manager.h"
#include "configs/m3_config_manager.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/item_events.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "game/tile/core/global_ab_test.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/ports.h"
#include "network/analytics/game_bi_manager.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

// The opening group keeps step with the track, unless the level came from a group of side content.
constexpr int kOpeningGroup = 1;
constexpr int kFirstSideGroup = 100000;
// Its stored position also tells RepairBonusIndex whether the bonus levels have been counted yet.
constexpr int kBonusGroup = 98001;

constexpr int kLargePurchaseCents = 999;
constexpr double kLongAbsenceHours = 72;
constexpr int kWinStreak = 3;

// Dereferenced without a test, so the profile must be loaded. GetPassedLevelCount looks the
// storage up itself because it may be asked earlier.
StorageM3Game& Profile() { return *StorageManager::GetStorage<StorageM3Game>(); }
M3ConfigManager& Configs() { return M3ConfigManager::Instance(); }
LevelDataModel& Level() { return LevelDataModel::Instance(); }

void Increment(StorageDictionary<int, int>& counts, int key) { counts.Set(key, counts.ValueOr(key) + 1); }

// Positions only count up and are not wrapped here; FirstFreshLevel wraps them to the length of
// the group.
void PassLevelGroup(int groupId) { Increment(Profile().LevelGroupIndex(), groupId); }

// Takes the number of levels passed before the bonus, which is one less than the number of the
// level that follows it.
void PassBonusGroup(int passedCount) {
  if (const auto bonus = Configs().GetBonusLevelCount(passedCount)) PassLevelGroup(bonus->levelGroup);
}

int TrackGroup(int levelNumber) {
  const auto row = Configs().GetLevelCountData(levelNumber);
  return row ? TableLevelCountExpansion::LevelGroup(*row) : kOpeningGroup;
}

// A profile from before there were bonus levels has no place in their group.
void RepairBonusIndex() {
  // Counts the bonus levels again from the levels already passed. With 10 passed and a last level
  // of 50, it goes over the counts 0 to 9; a bonus due at 10 is still ahead of the player and is
  // left out.
  if (Profile().LevelGroupIndex().ValueOr(kBonusGroup) > 0) return;
  Profile().LevelGroupIndex().Set(kBonusGroup, 0);
  const int end = std::min(Profile().PlayedLevelCount(), Configs().MaxLevelIdx() - 1);
  for (int passed = 0; passed < end; ++passed) PassBonusGroup(passed);
}

// A result reads "levelId#code", and only code 1 is a win on the track. Results from a jump group
// carry code 2, so they break a streak even when won. A count above MAX_SAVED_RESULT_NUM could not
// be met, as older results are dropped.
bool LastResultsAreWins(int count) {
  const auto& results = Profile().SavedLevelRets().Items();
  return std::ssize(results) >= count &&
         std::all_of(results.end() - count, results.end(), [](const std::string& ret) { return ret.ends_with("#1"); });
}

// Whether each of the last levels passed took a number of starts that fits.
bool LastPassesTook(int count, bool (*fits)(int starts)) {
  // A level with no recorded start fails the test. Starts are summed per level id over all its
  // plays, not per pass.
  const auto& passed = Profile().PlayedLevelIDs().Items();
  return std::ssize(passed) >= count && std::all_of(passed.end() - count, passed.end(), [&](int levelId) {
           const auto starts = Profile().LevelPlayCount().TryGetValue(levelId);
           return starts && fits(*starts);
         });
}

// Runs after each numbered win. With two levels left to play, the win that finds the group pending
// only switches it on; the next win lowers the count to 1, and the one after that to 0, which
// returns the player to the track.
void AdvanceJump() {
  StorageM3Game& profile = Profile();
  if (!profile.UseJumpGroup()) {
    profile.SetUseJumpGroup(profile.JumpInLevelGroup() >= 1);
    return;
  }
  profile.SetLeftLevelCount4Jump(profile.LeftLevelCount4Jump() - 1);
  if (profile.LeftLevelCount4Jump() > 0) return;
  profile.SetUseJumpGroup(false);
  // With no group set, the old reason's code no longer holds back new ones in InsertLevelGroup.
  profile.SetJumpInLevelGroup(0);
}

double HoursSinceLastTap() {
  constexpr double kMillisecondsPerHour = 3600 * 1000;
  return static_cast<double>(TimeUtils::LocalClockMilliseconds() - Profile().TapPlayTime()) / kMillisecondsPerHour;
}

}  // namespace

// May run again: the listener is added only the first time, while the layouts and settings are
// read afresh.
void LevelGroupSystem::Init() {
  IsFirstFailed = false;
  if (!std::exchange(_inited, true)) {
    EventDispatcher::Instance().AddEventListener(EventEnum::IAP_ITEM_GET_PAID,
                                                 Bind(this, &LevelGroupSystem::OnPurchasePaid));
  }
  RebuildRecentLayouts();
  RepairBonusIndex();
  // A setting of 0 or less keeps the present window.
  if (const int count = Configs().GetNumValue("CheckDuplicateBeforeLevel"); count > 0) {
    _checkDuplicateBeforeLevel = count;
  }
}

int LevelGroupSystem::GetPassedLevelCount() const {
  const auto profile = StorageManager::FindStorage<StorageM3Game>();
  return profile ? profile->PlayedLevelCount() : 0;
}

bool LevelGroupSystem::IsReachLevelMax() const {
  return Configs().MaxLevelIdx() > 0 && GetPassedLevelCount() >= Configs().MaxLevelIdx();
}

// Winning a bonus level does not raise the passed count, so the stored flag for that count is what
// ends it. With 4 passed and a bonus due at 4, the bonus is played, the flag is set, and level 5
// follows.
bool LevelGroupSystem::IsBonusLevel() const {
  const int passed = GetPassedLevelCount();
  return !LevelDataHelper::IsInCollectRoom() && Configs().IsBonusLevel(passed) &&
         !Profile().BonusLevelPassData().ValueOr(passed);
}

int LevelGroupSystem::GetCurLevelID() {
  if (Profile().UseJumpGroup() && !IsBonusLevel()) {
    if (Profile().JumpInLevelGroup() >= 1) return GetCurLevelInLevelGroup(Profile().JumpInLevelGroup());
    // A jump marked as in use without a group is dropped here, and the track takes over.
    Profile().SetUseJumpGroup(false);
  }
  const auto group = Configs().GetLevelGroup(CurrentLevelGroup());
  if (!group) return 0;
  // While the list lasts, such a group is read by levels passed and not by its own position: with
  // 12 passed, the search starts at index 12, the thirteenth level.
  const bool byNumber =
      group->type2num.contains(LevelGroupEnum::Newbee) && GetPassedLevelCount() < std::ssize(group->levels);
  return byNumber ? FirstFreshLevel(*group, GetPassedLevelCount()) : GetCurLevelInLevelGroup(group->id);
}

int LevelGroupSystem::GetReachLimitLevel() const {
  const auto group = Configs().GetLevelGroup(Configs().GetNumValue("Loop_Level_Group"));
  return group ? FirstFreshLevel(*group, Profile().MaxLevelGroupIndex()) : 0;
}

int LevelGroupSystem::GetCurLevelInLevelGroup(int groupId) {
  const auto group = Configs().GetLevelGroup(groupId);
  if (!group) return 0;
  auto& positions = Profile().LevelGroupIndex();
  // The entry must exist before it is read by index below.
  if (!positions.ContainsKey(groupId)) positions.Add(groupId, 0);
  return FirstFreshLevel(*group, positions[groupId]);
}

// The first level from that position on whose layouts were not passed lately; failing that, the one at the position.
int LevelGroupSystem::FirstFreshLevel(const LevelGroupData& group, int position) const {
  const std::vector<int>& levels = group.levels;
  if (levels.empty()) return 0;
  // A negative position would become a huge index in the unsigned arithmetic below.
  const size_t start = std::max(position, 0);
  for (size_t step = 0; step < levels.size(); ++step) {
    // With 10 levels and position 12, the search goes through indexes 2 to 9, then 0 and 1.
    // Skipping a level does not move the stored position; a level chosen ahead of it is passed
    // over on the next search because its layouts are recent by then.
    const int levelId = levels[(start + step) % levels.size()];
    if (!IsExistDuplicateLayoutInLevel(levelId)) return levelId;
  }
  return levels[start % levels.size()];
}

// Outside normal levels nothing counts as a repeat, and neither does a level the tables lack.
bool LevelGroupSystem::IsExistDuplicateLayoutInLevel(int levelId) const {
  if (!Level().IsLevelEnum(LevelEnum::Normal)) return false;
  const auto level = Configs().GetLevelConfig(levelId);
  return level && (_recentLayouts.contains(level->layout) || _recentLayouts.contains(level->layout2));
}

void LevelGroupSystem::SavePassLevelLayout(const TableLevelConfig* level) {
  if (!level) return;
  auto pass = std::make_shared<StoragePassLayout>();
  for (const int layout : {level->layout, level->layout2}) {
    // A layout of 0 is left out, or two levels without a second layout would look like repeats of
    // each other.
    if (layout > 0) pass->PassLayouts().Add(layout);
  }
  auto& passes = Profile().CheckDuplicateLayouts();
  // Newest last, so trimming to the window takes the oldest pass from the front.
  passes.Add(std::move(pass));
  while (passes.Count() > _checkDuplicateBeforeLevel) passes.RemoveAt(0);
  // Rebuilt rather than erased from, since a layout of a dropped pass may also belong to one that
  // is kept.
  RebuildRecentLayouts();
}

void LevelGroupSystem::RebuildRecentLayouts() {
  _recentLayouts.clear();
  for (const auto& pass : Profile().CheckDuplicateLayouts()) {
    _recentLayouts.insert(pass->PassLayouts().begin(), pass->PassLayouts().end());
  }
}

int LevelGroupSystem::CurrentLevelGroup() const {
  if (IsBonusLevel()) return Configs().GetBonusLevelCount(GetPassedLevelCount())->levelGroup;
  return Profile().UseJumpGroup() ? Profile().JumpInLevelGroup() : TrackGroup(GetCurLevelCountIdx());
}

LevelGroupEnum LevelGroupSystem::CurrentLevelGroupType() const {
  const auto group = Configs().GetLevelGroup(CurrentLevelGroup());
  return group ? group->GetGroupEnum() : LevelGroupEnum::None;
}

// True while the unlocking level is the one to play. For unlock level 20 that is with 19 passed,
// whereas CanGetLevelChest needs 20.
bool LevelGroupSystem::IsChestLevel() const {
  const auto chest = Configs().GetCurrentLevelChest();
  return chest && GetCurLevelCountIdx() == chest->unlockLevel;
}

bool LevelGroupSystem::IsStageChestLevel() const {
  const auto chest = Configs().GetCurrentStageChest();
  return chest && GetCurLevelCountIdx() == chest->unlockLevel;
}

bool LevelGroupSystem::CanGetLevelChest() const {
  const auto chest = Configs().GetCurrentLevelChest();
  return chest && GetPassedLevelCount() >= chest->unlockLevel;
}

bool LevelGroupSystem::CanGetStageChest() const {
  const auto chest = Configs().GetCurrentStageChest();
  return chest && GetPassedLevelCount() >= chest->unlockLevel;
}

void LevelGroupSystem::TapPlay() {
  // No earlier tap means no absence. The old stamp has to be read before it is replaced below.
  if (Profile().TapPlayTime() > 0 && HoursSinceLastTap() >= kLongAbsenceHours) {
    InsertLevelGroup(LevelGroupEnum::PlayIntervalMoreThan72Hours);
  }
  Profile().SetTapPlayTime(TimeUtils::LocalClockMilliseconds());
}

void LevelGroupSystem::BeginPlayLevel(int levelId) {
  // Starts in a jump group are not counted, so they do not feed the conditions that look at starts
  // per pass.
  if (!Profile().UseJumpGroup()) Increment(Profile().LevelPlayCount(), levelId);
}

void LevelGroupSystem::LevelComplete() {
  StorageM3Game& profile = Profile();
  profile.SetLastPlayedLevel(Level().CurrLevelID);
  if (!Level().IsLevelEnum(LevelEnum::Normal)) return;
  profile.SetDynamicWinContinuouNums(profile.DynamicWinContinuouNums() + 1);
  // Ends the run of failures that LevelFail counts.
  profile.SetLastLevelRet(0);
  if (Level().IsCollectReward) {
    // Must be keyed by the same count that IsBonusLevel looks up; the count stays as it is after a
    // bonus win.
    profile.BonusLevelPassData().Set(GetPassedLevelCount(), true);
    PassBonusGroup(GetPassedLevelCount());
  } else {
    PassNumberedLevel(Level().CurrLevelID);
  }
}

// The order matters. The result and the level id are stored first because the streak checks read
// them. The groups move before the passed count rises, as GetCurLevelCountIdx must still name the
// level just won. AdvanceJump comes after the checks, so a jump group found by this win is in use
// from the next level.
void LevelGroupSystem::PassNumberedLevel(int levelId) {
  StorageM3Game& profile = Profile();
  SaveLevelRet(levelId, true);
  SavePassLevelLayout(Level().CurrLevel().get());
  profile.PlayedLevelIDs().Add(levelId);
  CheckLevelFirstPassCond();
  if (LastResultsAreWins(kWinStreak)) InsertLevelGroup(LevelGroupEnum::WinContinueThreeTimes);

  if (profile.UseJumpGroup()) {
    PassLevelGroup(profile.JumpInLevelGroup());
  } else {
    const int group = TrackGroup(GetCurLevelCountIdx());
    PassLevelGroup(group);
    // A win in group 7 moves groups 7 and 1, one in group 100002 moves only that group, and one in
    // group 1 moves it once.
    if (group != kOpeningGroup && group < kFirstSideGroup) PassLevelGroup(kOpeningGroup);
  }
  profile.SetPlayedLevelCount(profile.PlayedLevelCount() + 1);
  if (GetPassedLevelCount() >= Configs().MaxLevelIdx()) profile.SetMaxLevelGroupIndex(profile.MaxLevelGroupIndex() + 1);
  GameBIManager::Instance().SendLevelPlayedThirdBI(GetPassedLevelCount());
  AdvanceJump();
  videoShopUnlock->LevelPassed4RVShop(GetPassedLevelCount());
}

void LevelGroupSystem::LevelFail() {
  if (Level().IsLevelEnum(LevelEnum::ActivityCollect)) return;
  StorageM3Game& profile = Profile();
  const int levelId = Level().CurrLevelID;
  profile.SetDynamicWinContinuouNums(0);
  SaveLevelRet(levelId, false);
  // Failures in a row on one level: the first gives 1, the second 2, which passes the test below.
  // The last played level must be compared before it is overwritten.
  profile.SetLastLevelRet(profile.LastPlayedLevel() == levelId ? profile.LastLevelRet() + 1 : 1);
  profile.SetLastPlayedLevel(levelId);
  if (profile.LastLevelRet() > 1) InsertLevelGroup(LevelGroupEnum::FailContinueTwice);
  if (_levelResurrect) InsertLevelGroup(LevelGroupEnum::FailOnceAfterUseDiamond);
}

void LevelGroupSystem::PlayerFail() {
  if (!Level().IsLevelEnum(LevelEnum::Normal)) return;
  // True for the first failure alone: the stored flag is read before it is set, and a later
  // failure turns this back to false.
  IsFirstFailed = !Profile().FirstFailed();
  Profile().SetFirstFailed(true);
}

void LevelGroupSystem::SaveLevelRet(int levelId, bool won) {
  constexpr int kInJumpGroup = 2;

  auto& results = Profile().SavedLevelRets();
  // Level 12 gives "12#1" for a win, "12#0" for a loss and "12#2" for either in a jump group.
  // LastResultsAreWins depends on this ending.
  results.Add(fmt::format("{}#{}", levelId, Profile().UseJumpGroup() ? kInJumpGroup : static_cast<int>(won)));
  while (results.Count() > MAX_SAVED_RESULT_NUM) results.RemoveAt(0);
  if (won) {
    // Tries including this one: three recorded failures give 4.
    Profile().LevelPassPlayCounts().Add(GetLevelFailCount(levelId) + 1);
  } else {
    Increment(Profile().FailCountData(), levelId);
  }
}

// Two starts fit both tests. Where several conditions hold, the order of the calls does not
// decide, since InsertLevelGroup keeps the reason with the lowest code that has a group.
void LevelGroupSystem::CheckLevelFirstPassCond() {
  const auto retried = [](int starts) { return starts >= 2; };
  const auto quick = [](int starts) { return starts <= 2; };
  if (LastPassesTook(2, retried)) InsertLevelGroup(LevelGroupEnum::NotPassLevelAtFirstTryFor2Times);
  if (LastPassesTook(4, retried)) InsertLevelGroup(LevelGroupEnum::NotPassLevelAtFirstTryFor4Times);
  if (LastPassesTook(3, quick)) InsertLevelGroup(LevelGroupEnum::WinContinue3TimesWithin2Try);
}

void LevelGroupSystem::InsertLevelGroup(LevelGroupEnum reason) {
  StorageM3Game& profile = Profile();
  if (!Level().IsLevelEnum(LevelEnum::Normal) || Level().IsCollectReward) return;
  const int code = static_cast<int>(reason);
  // A lower code ranks higher, and an equal one does not replace. With code 5 pending, 5 and 7 are
  // ignored and 3 may take over.
  const bool outranked = profile.JumpInLevelGroup() >= 1 && profile.JumpCond4CurLevelGroup() <= code;
  // A jump group already in use is played to its end before another can be inserted.
  if (profile.UseJumpGroup() || !IsCanJumpLevelGroup || outranked) return;

  const auto candidates = Configs().GetJumpGroupList(GetCurLevelCountIdx(), M3ConfigManager::DefaultGroup);
  for (const int groupId : candidates.value_or(std::vector<int>())) {
    const auto group = Configs().GetLevelGroup(groupId);
    // The first candidate that lists the reason is taken, and its entry says for how many levels.
    // When none does, whatever was pending stays.
    if (!group || !group->type2num.contains(reason)) continue;
    profile.SetJumpInLevelGroup(groupId);
    profile.SetJumpCond4CurLevelGroup(code);
    profile.SetLeftLevelCount4Jump(group->type2num.at(reason));
    return;
  }
}

void LevelGroupSystem::OnPurchasePaid(const BaseEvent& event) {
  const auto* paid = event.TryAs<IAPGetPaidEvent>();
  const auto product = paid ? GlobalConfigManager::Instance().GetTableShopByID(paid->ProductID) : nullptr;
  if (!product) return;
  // The bound itself counts as large, and each lower price falls under the other reason.
  const bool large = static_cast<int>(product->price * 100) >= kLargePurchaseCents;
  InsertLevelGroup(large ? LevelGroupEnum::SinglePayOver10Dollers : LevelGroupEnum::SinglePayOver99Cents);
}

int LevelGroupSystem::GetLevelFailCount(int levelId) const { return Profile().FailCountData().ValueOr(levelId); }

// A long absence is tried first. If it gives 0, the second rule needs both enough failures on the
// current level and its own number of hours since the last tap.
int LevelGroupSystem::GetGlobalReduceDiffLevel() const {
  const M3ConfigManager& configs = Configs();
  const double hours = HoursSinceLastTap();
  const int back = hours >= configs.GetNumValue("BackReduceOfTime") ? configs.GetNumValue("BackReduceDiffLevel") : 0;
  if (back != 0) return back;
  const bool stuck = GetLevelFailCount(Level().CurrLevelID) >= configs.GetNumValue("FailReduceOfFailCount");
  return stuck && hours >= configs.GetNumValue("FailReduceDiffByTime") ? configs.GetNumValue("FailReduceDiffLevel") : 0;
}

void LevelGroupSystem::DebugJumpLevel(int levelNumber) {
  if (DebugUtil::kDebugBuild) SetProgressTo(levelNumber);
}

void LevelGroupSystem::SetProgressTo(int levelNumber) {
  StorageM3Game& profile = Profile();
  // For level 5 this stores 4, and the loop below replays levels 1 to 4 with the bonuses at counts
  // 0 to 3. A number of 1 or less gives an empty record.
  profile.SetPlayedLevelCount(std::max(levelNumber - 1, 0));
  // Cleared together with the stored list it mirrors.
  _recentLayouts.clear();
  profile.CheckDuplicateLayouts().Clear();
  profile.LevelGroupIndex().Clear();
  profile.BonusLevelPassData().Clear();
  for (int number = 1; number < levelNumber; ++number) {
    PassBonusGroup(number - 1);
    PassLevelGroup(TrackGroup(number));
  }
  // Only after the record is complete, as the level is set up again from it.
  Level().Init();
  lobby->UpdateLevelText();
}

void LevelGroupSystem::DebugSetLevelRecordNew() {
  Profile().SetJumpInLevelGroup(0);
  Profile().SetLeftLevelCount4Jump(0);
  Profile().SetPlayedLevelCount(0);
  Profile().SetUseJumpGroup(false);
}

}  // namespace velmora
