/*
 * Keeps the weekly challenge: a repeating round in which screws collected in won levels climb a
 * ladder of steps, each with a reward. A win adds to the stored progress and writes finished steps
 * into a reward record. The steps are paid later, one by one, or all together at start-up or when
 * the round is reset. UpdateData must be called regularly, as it moves the round on and refreshes
 * the countdown. All lasting state lives in one storage record, so the order of writes there
 * decides what survives a restart.
 */
#include "modes/screw/activities/weekly/weekly_challenge.h"

#include <algorithm>

#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "configs/table_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/assets/text_asset.h"
#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "engine/timing/clock.h"
#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "network/analytics/game_bi_manager.h"
#include "network/api_manager.h"
#include "network/server_time.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "storage/records/storage_screw_match.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "ui/localization/duration_texts.h"

namespace velmora::ScrewScripts {
namespace {

template <class Row>
std::optional<Rows<Row>> LoadTable(std::string_view name) {
  const std::string path = std::string(WeeklyChallengeConfigManager::kPathPrefix) + std::string(name);
  const auto asset = ResourcesManager::Instance().LoadResource<TextAsset>(path);
  std::optional<Rows<Row>> rows = asset ? TableManager::DeSerialize<Row>(asset->text) : std::nullopt;
  // An empty table counts as a failed load, so callers meet either rows or nothing.
  if (!rows || rows->empty()) {
    DebugUtil::LogError("Load {0} error!", path);
    return std::nullopt;
  }
  return rows;
}

int PassedScrewLevels() { return StorageManager::GetStorage<StorageScrewMatch>()->CurLevel(); }

}  // namespace

// The tables

const Rows<WeeklyChallengeRow>& WeeklyChallengeConfigManager::WeeklyChallengeList() {
  static const Rows<WeeklyChallengeRow> kNone;
  // A failed load is not remembered: the next call tries again, and meanwhile the caller gets an
  // empty list that lives as long as the program.
  if (!_challenges) _challenges = LoadTable<WeeklyChallengeRow>("weeklychallenge");
  return _challenges ? *_challenges : kNone;
}

const Rows<WeeklyChallengeRewardRow>& WeeklyChallengeConfigManager::WeeklyChallengeRewardList() {
  static const Rows<WeeklyChallengeRewardRow> kNone;
  if (!_rewards) _rewards = LoadTable<WeeklyChallengeRewardRow>("weeklychallengereward");
  return _rewards ? *_rewards : kNone;
}

// Tables given here spare the loading from assets. The ladders are built from the reward table
// once, in Init, so a reward table set after that no longer reaches them.
void WeeklyChallengeConfigManager::Set(Rows<WeeklyChallengeRow> challenges, Rows<WeeklyChallengeRewardRow> rewards) {
  _challenges = std::move(challenges);
  _rewards = std::move(rewards);
}

// The record of earned steps

OrderedMap<int, ResData> WeeklyRewardRecord::Parse(const std::string& record) {
  OrderedMap<int, ResData> earned;
  for (const std::string& entry : Strings::Split(record, '|')) {
    const std::vector<std::string> parts = Strings::Split(entry, '_');
    if (parts.size() != 3) continue;
    const std::optional<int> key = Numbers::TryParseInt(parts[0]), id = Numbers::TryParseInt(parts[1]),
                             count = Numbers::TryParseInt(parts[2]);
    // A damaged entry is skipped.
    if (!key || !id || !count) continue;
    earned[*key] = ResData(*id, *count);
  }
  return earned;
}

// The exact counterpart of Parse. Both must change together, since records already saved on
// devices are read back by Parse.
std::string WeeklyRewardRecord::Write(const OrderedMap<int, ResData>& earned) {
  std::string record;
  for (const auto& [key, reward] : earned) {
    if (!record.empty()) record += '|';
    record +=
        std::to_string(key) + "_" + std::to_string(static_cast<int>(reward.id)) + "_" + std::to_string(reward.count);
  }
  return record;
}

// The model

StorageSMWeeklyChallenge& WeeklyChallengeModel::Record() {
  return StorageManager::GetStorage<StorageSMHome>()->WeeklyChallengeData();
}

uint64_t WeeklyChallengeModel::Now() { return TimeUtils::ServerSeconds(); }

void WeeklyChallengeModel::Init() {
  // Later calls return here, so the listener is added once and the ladders are not rebuilt.
  if (std::exchange(isInit, true)) return;
  StorageSMWeeklyChallenge& record = Record();
  // Steps earned in an earlier session whose animation never played are paid now, and the record
  // is emptied so they cannot be paid again.
  PayRecorded();

  rewardDataCfg.clear();
  for (const auto& row : WeeklyChallengeConfigManager::Instance().WeeklyChallengeRewardList())
    rewardDataCfg[row->RewardGroup].push_back(row);
  // The stored step index is a position in this order, so row ids must keep rising along a ladder.
  for (auto& [group, ladder] : rewardDataCfg)
    std::ranges::stable_sort(ladder, {}, [](const RowPtr<WeeklyChallengeRewardRow>& row) { return row->Id; });

  // Taken before the check below, so that only a round begun by that check counts as a change of
  // round.
  activityRound = record.ActivityRound();
  CheckActivityState();
  RefreshGroupData();
  EventDispatcher::Instance().AddEventListener(EventEnum::OnLevelIndexChange,
                                               Bind(this, &WeeklyChallengeModel::OnLevelIndexChange));
}

void WeeklyChallengeModel::OnLevelIndexChange() {
  // The number of passed levels is part of IsOpened, so a level change alone can open the
  // challenge.
  if (IsOpened()) EventDispatcher::Instance().DispatchEvent(kRefreshEvent);
}

void WeeklyChallengeModel::UpdateData() {
  CheckActivityState();
  const uint64_t now = Now(), end = Record().EndTime();
  // The comparison guards an unsigned subtraction, which would wrap to a huge value once the round
  // is over.
  remaingTime = now < end ? end - now : 0;
}

// Both ends of the window belong to the round. It also closes early, as soon as every step has
// been paid.
bool WeeklyChallengeModel::IsOpened() const {
  if (!_challengeData || PassedScrewLevels() < _challengeData->UnlockLevel) return false;
  const StorageSMWeeklyChallenge& record = Record();
  const uint64_t now = Now();
  return record.StartTime() <= now && now <= record.EndTime() && !IsCollectAllCurRound();
}

bool WeeklyChallengeModel::IsCollectAllCurRound() const {
  // Counts paid steps, not earned ones, so the round stays open while the last reward waits to be
  // paid. A record with a total of 0 counts as finished and keeps the challenge closed.
  return !_challengeData || Record().CurClaimedGroupNum() >= Record().TotalGroupCount();
}

// More than one progress step means the last win finished a step. The item is then still needed,
// even if paying that step has just closed the round.
bool WeeklyChallengeModel::NeedCollectItem() const { return _curLevelProgressStep.size() > 1 || IsOpened(); }

int WeeklyChallengeModel::GetUserGroup() {
  StorageSMWeeklyChallenge& record = Record();
  // Once chosen, the group stays for the whole round. ResetActivityData stores -1 so that the next
  // call asks the ad configuration again.
  if (record.UserGroup() > 0) return record.UserGroup();
  const int group = AdConfigHandle::Instance().GetWeeklyChallengeCurrentGroup();
  record.SetUserGroup(group);
  return group;
}

void WeeklyChallengeModel::RefreshGroupData() {
  const int group = GetUserGroup();
  for (const auto& row : WeeklyChallengeConfigManager::Instance().WeeklyChallengeList()) {
    if (row->GroupId != group) continue;
    _challengeData = row;
    return;
  }
  // Reached when no row carries the group; the row chosen before stays in use.
  DebugUtil::LogError("数据异常！{0}", group);
}

// The order matters: a pending clock correction comes first, then a start too far ahead is brought
// back, and only then is the end tested. The two comparisons at the bottom tell listeners of a new
// round or of entering or leaving the window.
void WeeklyChallengeModel::CheckActivityState() {
  MoveOnWhatAClockBehindBroughtBack();
  const uint64_t now = Now();
  if (now < Record().StartTime()) {
    // A round begun on a clock far ahead would stay hidden until the clock reached it again, days after it was put
    // right: it runs from now for its own length instead, with what was collected in it.
    const RowPtr<WeeklyChallengeRow> row = RowOfGroup();
    const auto back = BroughtBack({Record().StartTime(), Record().EndTime()}, now,
                                  row ? static_cast<uint64_t>(std::max(row->CD, 0)) : 0);
    if (back) {
      // Called before the start is overwritten, because the distance is measured from the old
      // start.
      KeepWhatTheDevicesClockBringsBack(Record().StartTime() - back->start);
      Record().SetStartTime(back->start);
      Record().SetEndTime(back->end);
    }
  }
  // Strictly less, as the end second still belongs to the round. The row is looked up again after
  // the reset, since the group may have changed.
  if (Record().EndTime() < now) {
    ResetActivityData(false);
    RefreshGroupData();
  }
  if (activityRound != Record().ActivityRound()) {
    activityRound = Record().ActivityRound();
    StateChanged();
  }
  const bool inWindow = Record().StartTime() <= now && now <= Record().EndTime();
  if (inWindow != isInAcTime) {
    isInAcTime = inWindow;
    StateChanged();
  }
}

void WeeklyChallengeModel::StateChanged() {
  DebugUtil::Log("WeeklyChallenge: round {0} {1}..{2}", activityRound, Record().StartTime(), Record().EndTime());
  EventDispatcher::Instance().DispatchEvent(kRefreshEvent);
}

// Keeps later rounds on the grid of the saved one. With a saved round of 100 to 200, a duration of
// 100 and a pause of 50, rounds end at 350, 500 and so on. At 420, (420 - 200 + 149) / 150 gives
// 2, so the round is 400 to 500. At 360, inside the pause, the result is the same round, still to
// open.
std::optional<RoundWindow> WeeklyChallengeModel::NextRound(RoundWindow saved, uint64_t now, uint64_t duration,
                                                           uint64_t pause) {
  // A round that has not begun yet is kept as it is.
  if (now < saved.start) return std::nullopt;
  // With nothing saved there is no grid to follow, so the first round starts at once.
  if ((saved.start == 0 && saved.end == 0) || now <= saved.end) return RoundWindow{now, now + duration};
  const uint64_t period = duration + pause;
  // Without a length the grid never reaches the present.
  if (period == 0) return std::nullopt;
  // The first round of the grid that has not ended by now; in a pause it is the next one, which opens at its start.
  const uint64_t rounds = (now - saved.end + period - 1) / period;
  const uint64_t end = saved.end + rounds * period;
  return RoundWindow{end - duration, end};
}

// Before any answer the clock is the device's, and a round that stands ahead of it may as well have been begun on the
// clock right and found by one set back since: the device's start and its moment by that clock tell, once the server's
// time is known, how far behind that clock stood.
void WeeklyChallengeModel::KeepWhatTheDevicesClockBringsBack(uint64_t seconds) {
  StorageSMWeeklyChallenge& record = Record();
  const Uptime uptime = Clock::SinceBoot();
  // A known server time needs no later correction, and without a boot id a later call could not
  // tell that the device had not restarted.
  if (APIManager::Instance().GetLastSyncLocalTime() != 0 || uptime.boot.empty()) {
    ForgetWhatWasBroughtBack();
    return;
  }
  // Shifts within one start of the device add up, while a shift from an earlier start is replaced.
  record.SetBroughtBack(record.BroughtBackBoot() == uptime.boot ? record.BroughtBack() + seconds : seconds);
  record.SetBroughtBackBoot(uptime.boot);
  // The moment the device started, by the clock of now. Comparing it later with the same moment by
  // the server's clock shows the clock's error, however much time has passed between.
  record.SetBroughtBackBootedAt(static_cast<int64_t>(TimeUtils::ServerMilliseconds()) - uptime.milliseconds);
}

// In the same start of the device, a round brought back by a clock behind the server's moves on by as far as that
// clock stood behind, and no further than it was brought back: a clock set back and put right costs the round none of
// its days, while one begun on a clock run ahead keeps running from the clock put right. After another start of the
// device nothing tells, and the round stays where it was brought.
void WeeklyChallengeModel::MoveOnWhatAClockBehindBroughtBack() {
  StorageSMWeeklyChallenge& record = Record();
  // While the server's time is unknown the note is kept, so the correction waits for the first
  // sync.
  if (record.BroughtBackBoot().empty() || APIManager::Instance().GetLastSyncLocalTime() == 0) return;
  const Uptime uptime = Clock::SinceBoot();
  if (uptime.boot == record.BroughtBackBoot()) {
    const int64_t behind =
        static_cast<int64_t>(TimeUtils::ServerMilliseconds()) - uptime.milliseconds - record.BroughtBackBootedAt();
    // A clock found 500 seconds behind moves a round brought back by 700 on by 500. One found 900
    // behind moves it by 700, and one found ahead moves it by nothing.
    const uint64_t on = std::min(static_cast<uint64_t>(std::max<int64_t>(behind, 0) / 1000), record.BroughtBack());
    if (on > 0) {
      record.SetStartTime(record.StartTime() + on);
      record.SetEndTime(record.EndTime() + on);
    }
  }
  // Dropped whether or not it was applied, so one note cannot move the round twice.
  ForgetWhatWasBroughtBack();
}

void WeeklyChallengeModel::ForgetWhatWasBroughtBack() {
  StorageSMWeeklyChallenge& record = Record();
  // Skips the storage writes when there is nothing to forget, since CheckActivityState can reach
  // this often.
  if (record.BroughtBackBoot().empty() && record.BroughtBack() == 0) return;
  record.SetBroughtBack(0);
  record.SetBroughtBackBoot("");
  record.SetBroughtBackBootedAt(0);
}

// A start no further ahead than the pause is an ordinary wait between rounds and stays. With a
// pause of 100, a round saved as 1000 to 1600 and seen at 300 is 700 ahead, so it becomes 300 to
// 900, its length kept.
std::optional<RoundWindow> WeeklyChallengeModel::BroughtBack(RoundWindow saved, uint64_t now, uint64_t pause) {
  if (saved.start <= now || saved.start - now <= pause || saved.end < saved.start) return std::nullopt;
  return RoundWindow{now, now + (saved.end - saved.start)};
}

RowPtr<WeeklyChallengeRow> WeeklyChallengeModel::RowOfGroup() {
  const int group = GetUserGroup();
  for (const auto& candidate : WeeklyChallengeConfigManager::Instance().WeeklyChallengeList())
    if (candidate->GroupId == group) return candidate;
  return nullptr;
}

std::optional<RoundWindow> WeeklyChallengeModel::GetNextRoundActivityTime(bool force) {
  const RowPtr<WeeklyChallengeRow> row = RowOfGroup();
  if (!row) {
    DebugUtil::LogError("数据异常！{0}", GetUserGroup());
    return std::nullopt;
  }
  const uint64_t now = Now(), duration = static_cast<uint64_t>(std::max(row->Duration, 0));
  // A forced round ignores the saved window and starts now.
  if (force) return RoundWindow{now, now + duration};
  // A negative duration or pause in the table counts as 0, which keeps the conversion to unsigned
  // from producing a huge number.
  const auto next =
      NextRound({Record().StartTime(), Record().EndTime()}, now, duration, static_cast<uint64_t>(std::max(row->CD, 0)));
  // NextRound is also empty for a round still to come, which is no error, hence the second test.
  if (!next && now >= Record().StartTime()) DebugUtil::LogError("WeeklyChallenge: a round of no length repeats never");
  return next;
}

std::vector<ScrewMatchGameManager::DebugCfg> WeeklyChallengeModel::GetDebugCfg() {
  return {{"设置收集钉子数",
           [](const std::string& screws, const std::string&) {
             ScrewMatchGameManager* manager = ScrewMatchGameManager::Instance();
             const auto count = Numbers::TryParseInt(screws);
             if (count && manager && manager->InGameData()) manager->InGameData()->CollectScrewNum = *count;
           }},
          {"设置组ID及该组收集数量",
           [](const std::string& step, const std::string& collected) {
             const auto s = Numbers::TryParseInt(step);
             const auto c = Numbers::TryParseInt(collected);
             // The step is typed as counted from 1 and must be at least 2: entering 3 selects
             // index 2 and marks two steps as paid.
             if (!s || !c || *s < 2) return;
             StorageSMWeeklyChallenge& record = Record();
             record.SetCurCollectGroupIndex(*s - 1);
             record.SetCurGroupCollectNum(std::max(*c, 0));
             record.SetCurClaimedGroupNum(*s - 1);
             EventDispatcher::Instance().DispatchEvent(kRefreshEvent);
           }},
          {"重置周挑战数据", [this](const std::string&, const std::string&) {
             ResetActivityData(/*force=*/true);
             EventDispatcher::Instance().DispatchEvent(kRefreshEvent);
           }}};
}

// Window and ladder are both found before progress is touched, so if either is missing the old
// window, progress and unpaid steps remain. The group is cleared first because finding the window
// already asks for the new one.
void WeeklyChallengeModel::ResetActivityData(bool force) {
  StorageSMWeeklyChallenge& record = Record();
  record.SetUserGroup(-1);
  const std::optional<RoundWindow> window = GetNextRoundActivityTime(force);
  if (!window) {
    DebugUtil::LogError("WeeklyChallenge:   下个活动周期获取失败！");
    return;
  }
  const auto ladder = GetRewardCfgList();
  if (!ladder) {
    DebugUtil::LogError("WeeklyChallenge:   奖励列表获取失败！");
    return;
  }
  // Steps earned in the round that ends and not yet played on the widget are still the player's.
  PayRecorded();
  // A pending clock correction belongs to the old window and would shift the new one.
  ForgetWhatWasBroughtBack();
  record.SetStartTime(window->start);
  record.SetEndTime(window->end);
  record.SetCurCollectGroupIndex(0);
  record.SetCurGroupCollectNum(0);
  record.SetActivityRound(record.ActivityRound() + 1);
  record.SetRewardRecord("");
  // The ladder's length is stored with the round, and IsCollectAllCurRound measures the paid steps
  // against it.
  record.SetTotalGroupCount(static_cast<int>(ladder->size()));
  record.SetCurClaimedGroupNum(0);
  _curLevelProgressStep.clear();
}

std::optional<Rows<WeeklyChallengeRewardRow>> WeeklyChallengeModel::GetRewardCfgList() const {
  if (!_challengeData) return std::nullopt;
  const auto found = rewardDataCfg.find(_challengeData->RewardGroup);
  if (found == rewardDataCfg.end()) return std::nullopt;
  return found->second;
}

int WeeklyChallengeModel::GetCurCollectIndex() const { return Record().CurCollectGroupIndex(); }

RowPtr<WeeklyChallengeRewardRow> WeeklyChallengeModel::GetCurRewardGroupDataByIndex(int index) const {
  const auto ladder = GetRewardCfgList();
  // An index outside the ladder gives null, as does a missing ladder.
  if (!ladder || index < 0 || index >= static_cast<int>(ladder->size())) return nullptr;
  return (*ladder)[static_cast<size_t>(index)];
}

std::optional<std::tuple<int, int, ResData>> WeeklyChallengeModel::GetCurRewardData() const {
  const auto row = GetCurRewardGroupDataByIndex(GetCurCollectIndex());
  if (!row) return std::nullopt;
  // In order: collected in the current step, needed for it, and its reward.
  return std::tuple{Record().CurGroupCollectNum(), row->CollectNum, ResData(row->RewardId, row->RewardCnt)};
}

std::string WeeklyChallengeModel::GetCountDownText() const {
  // Shows the time as of the last UpdateData. The clamp keeps a very long remainder within int.
  return CommonUtils::DisplayTimeStr(static_cast<int>(std::min<uint64_t>(remaingTime, INT32_MAX)));
}

bool WeeklyChallengeModel::TryAddCollectItem(int collectNum) {
  if (!IsOpened()) return false;
  // A player exactly at the unlock level sees the challenge open but collects nothing yet: with
  // UnlockLevel 10, 10 passed levels are refused and 11 collect.
  if (PassedScrewLevels() == _challengeData->UnlockLevel) return false;
  curLevelCollectNum = collectNum;
  // Added before OnGetReward moves the index, so the reason names the step, counted from 1, that
  // the win began in.
  UserData::Instance().AddRes(
      kCollectItemId, collectNum,
      {ItemChangeReason::SmitemChangeReasonCollectScrewgot, std::to_string(Record().CurCollectGroupIndex() + 1)});
  OnGetReward();
  return true;
}

// Spreads one win's screws over the ladder. With steps needing 20, 30 and 50 and 15 already in the
// first, a win of 40 fills the first with 5 and the second with 30, then leaves 5 in the third.
// The list then holds 15 to 20, 0 to 30 and 0 to 5 for the widget, and the first two rewards are
// recorded as earned.
void WeeklyChallengeModel::OnGetReward() {
  const auto ladder = GetRewardCfgList();
  if (!ladder) return;
  StorageSMWeeklyChallenge& record = Record();
  const int g = record.CurCollectGroupIndex();
  const int length = static_cast<int>(ladder->size());
  if (g > length - 1) return;
  _curLevelProgressStep.clear();
  // Steps earned earlier and not yet paid stay: a level won before the last one's steps were played adds to them.
  OrderedMap<int, ResData> earned = WeeklyRewardRecord::Parse(record.RewardRecord());
  int n = curLevelCollectNum;
  for (int i = 0; g + i < length; ++i) {
    const WeeklyChallengeRewardRow& row = *(*ladder)[static_cast<size_t>(g + i)];
    const int need = row.CollectNum;
    // Only the first step visited can be partly filled; those after it start from 0.
    const int start = i == 0 ? record.CurGroupCollectNum() : 0;
    const ResData reward(row.RewardId, row.RewardCnt);
    if (n < need - start) {
      record.SetCurGroupCollectNum(start + n);
      record.SetCurCollectGroupIndex(g + i);
      _curLevelProgressStep.push_back({start, start + n, need, row.Id, reward});
      break;
    }
    _curLevelProgressStep.push_back({start, need, need, row.Id, reward});
    // Keyed by row id, so reaching the full last step again before it is paid overwrites the same
    // entry instead of adding a second reward.
    earned[row.Id] = reward;
    // The last step stays current and full, and screws beyond its need are not carried on.
    if (g + i == length - 1) {
      record.SetCurGroupCollectNum(need);
      record.SetCurCollectGroupIndex(g + i);
      break;
    }
    n -= need - start;
  }
  record.SetRewardRecord(WeeklyRewardRecord::Write(earned));
}

// Pays one earned step, presumably finished on the widget, and ignores an id that is not recorded.
// The entry is removed before the payment, so a second call for the same id pays nothing.
void WeeklyChallengeModel::OnReward(int rewardCfgId) {
  OrderedMap<int, ResData> earned = WeeklyRewardRecord::Parse(Record().RewardRecord());
  const auto found = earned.find(rewardCfgId);
  if (found == earned.end()) return;
  const ResData reward = found->second;
  earned.erase(found);
  Record().SetRewardRecord(WeeklyRewardRecord::Write(earned));
  Pay(rewardCfgId, reward);
}

void WeeklyChallengeModel::PayRecorded() {
  StorageSMWeeklyChallenge& record = Record();
  // The loop runs over a parsed copy and Pay does not touch the reward record, so clearing it
  // afterwards is enough.
  for (const auto& [key, reward] : WeeklyRewardRecord::Parse(record.RewardRecord())) Pay(key, reward);
  record.SetRewardRecord("");
}

void WeeklyChallengeModel::Pay(int key, const ResData& reward) {
  ItemChangeReasonArgs reason(ItemChangeReason::SmitemChangeReasonCollectReward, std::to_string(key));
  reason.boostId = static_cast<uint32_t>(reward.id);
  UserData::Instance().AddRes(reward, reason);
  // Every payment counts as one claimed step, and this count is what ends the round early, so
  // rewards must not be paid around this method.
  Record().SetCurClaimedGroupNum(Record().CurClaimedGroupNum() + 1);
}

// After this, NeedCollectItem rests on IsOpened alone, and steps already recorded as earned stay
// payable.
void WeeklyChallengeModel::ResetLevelCollectData() {
  curLevelCollectNum = 0;
  _curLevelProgressStep.clear();
}

// Saying yes uses the popup up: the time is stored here, before any window opens. With a
// PrevivewCD of 3600 and a last pop at 1000, the answer is no until 4600.
bool WeeklyChallengeModel::CanPopUI() {
  if (!SceneFsm::Instance().IsInHome() || !IsOpened() || !_challengeData) return false;
  const uint64_t now = Now(), last = Record().LastPopTime();
  // The first test also keeps the unsigned difference from wrapping when the clock reads earlier
  // than the stored time.
  if (now < last || now - last < static_cast<uint64_t>(std::max(_challengeData->PrevivewCD, 0))) return false;
  Record().SetLastPopTime(now);
  return true;
}

}  // namespace velmora::ScrewScripts
