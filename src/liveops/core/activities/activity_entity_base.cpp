/*
 * Holds one activity's run as the server listed it and answers from the clock whether that run is
 * open or handing out rewards. InitFromServerData must come first, because both questions answer
 * false until it has copied the times. ActivityEntityContinuity lays a shorter repeating window
 * inside the run and asks the activity before it trusts its own times. When it starts a new window
 * it reports the times back through UpdateSubActivityTime, so that a manager can store them.
 */
#include "liveops/core/activities/activity_entity_base.h"

#include "framework/core/debug_util.h"
#include "liveops/core/activities/activity_clock.h"
#include "liveops/core/activities/activity_manager.h"
#include "network/api_manager.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora {
namespace {

constexpr int64_t kSecond = 1000;

uint64_t Now() { return APIManager::Instance().GetServerTime(); }

}  // namespace

// Clearing IsInited lets SetUpOnce run its steps again, since it returns at once while the flag is
// set.
void ActivityEntityBase::Init() {
  // Each run of the activity manager sets the activity up again from its first list.
  IsInited = false;
  // Register logs an error for a Guid that is already there, so a repeated Init has to skip it.
  if (!ActivityManager::Instance().IsRegistered(this)) ActivityManager::Instance().Register(*this);
}

void ActivityEntityBase::Release() {
  if (ActivityManager::Instance().IsRegistered(this)) ActivityManager::Instance().Unregister(*this);
}

void ActivityEntityBase::SetUpFromServerData() {
  InitServerDataFinish();
  Log::Info("InitConfig:{}", Guid());
}

// The type and the settings text are not kept here: Guid already names the type, and
// TakeServerData hands the settings to the activity's sheets.
void ActivityEntityBase::InitFromServerData(const ActivityServerData& data) {
  ActivityId = data.activityId;
  SubActivityType = data.activitySubType;
  StartTime = data.startTime;
  EndTime = data.endTime;
  RewardEndTime = data.rewardEndTime;
  ManualEnd = data.manualEnd;
  _initedFromServer = true;
}

void ActivityEntityBase::ExecuteActivityChange() { ActivityManager::AnnounceChange(); }

// The conditions are worked out before the log line, so that it shows each of them and not just
// the first that fails. A null logName skips the log.
bool ActivityEntityBase::IsInOpenWindow(const char* logName) const {
  if (!_initedFromServer) return false;
  const uint64_t now = Now();
  const bool downloaded = ActivityManager::Instance().IsActivityResourcesDownloaded(ActivityId);
  const bool started = StartTime < now, running = now < EndTime;
  if (logName) {
    DebugUtil::LogError("{0}: resOk={1}, !ManualEnd={2}, startTimeOk={3}, endTimeOk={4}, ActivityId={5}", logName,
                        downloaded, !ManualEnd, started, running, ActivityId);
  }
  return downloaded && started && running && !ManualEnd;
}

// Ending a run by hand closes its reward time too, whatever RewardEndTime says. With an end of
// 1000 and a reward end of 2000, 1500 is inside and 2000 is not.
bool ActivityEntityBase::IsInReward() const {
  if (!_initedFromServer || ManualEnd) return false;
  const uint64_t now = Now();
  return EndTime < now && now < RewardEndTime && ActivityManager::Instance().IsActivityResourcesDownloaded(ActivityId);
}

int64_t ActivityEntityBase::GetActivityLeftTime() const { return ActivityClock::Until(EndTime); }

int64_t ActivityEntityBase::GetActivityRewardLeftTime() const { return ActivityClock::Until(RewardEndTime); }

std::string ActivityEntityBase::GetActivityLeftTimeString() const { return ActivityClock::UntilText(EndTime); }

std::string ActivityEntityBase::GetActivityRewardLeftTimeString() const {
  return ActivityClock::UntilText(RewardEndTime);
}

int ActivityEntityBase::GetDayNum(int64_t timeStamp) const { return ActivityClock::DayNumber(StartTime, timeStamp); }

StorageActivity& ActivityEntityBase::ActivityStorageData() {
  return StorageManager::GetStorage<StorageM3Game>()->ActivityData();
}

ActivityEntityContinuity ActivityEntityContinuity::Create(ActivityEntityBase* activity, uint64_t curStart,
                                                          uint64_t curEnd, uint64_t curRewardEnd, uint64_t duration,
                                                          uint64_t totalDuration) {
  ActivityEntityContinuity continuity;
  continuity._activityBase = activity;
  continuity.UpdateData(curStart, curEnd, curRewardEnd, duration, totalDuration);
  return continuity;
}

// Durations arrive in seconds and are kept in milliseconds, while the three moments are in
// milliseconds already: a duration of 3600 becomes 3600000.
void ActivityEntityContinuity::UpdateData(uint64_t curStart, uint64_t curEnd, uint64_t curRewardEnd, uint64_t duration,
                                          uint64_t totalDuration) {
  StartTimeMS = curStart;
  EndTimeMS = curEnd;
  RewardEndTimeMS = curRewardEnd;
  Duration = duration * kSecond;
  TotalDuration = totalDuration * kSecond;
}

// Asks the times alone, not the virtual IsActivityOpened, so conditions that a manager adds there
// do not count here. Without an activity this is false, and so are the window questions built on
// it.
bool ActivityEntityContinuity::IsOpened() const {
  return _activityBase && (_activityBase->IsOpened() || _activityBase->IsInReward());
}

bool ActivityEntityContinuity::IsSubActivityOpened() const {
  return IsOpened() && StartTimeMS < Now() && Now() < EndTimeMS;
}

// The end belongs to the reward part: with an end of 1000 and a reward end of 1500, the moments
// 1000 to 1499 count.
bool ActivityEntityContinuity::IsSubActivityInReward() const {
  return IsOpened() && EndTimeMS <= Now() && Now() < RewardEndTimeMS;
}

int64_t ActivityEntityContinuity::GetSubActivityLeftTime() const { return ActivityClock::Until(EndTimeMS); }

int64_t ActivityEntityContinuity::GetSubActivityRewardLeftTime() const { return ActivityClock::Until(RewardEndTimeMS); }

std::string ActivityEntityContinuity::GetActivityLeftTimeString() const { return ActivityClock::UntilText(EndTimeMS); }

// Being between windows also covers the time before a window that has yet to start, so the second
// test asks for one that has ended.
bool ActivityEntityContinuity::IsCanUpdateData() const { return IsBetweenWindows() && Now() >= EndTimeMS; }

void ActivityEntityContinuity::UpdateActivityTime() {
  const uint64_t now = Now();
  // Zero durations mean that there is no window to repeat. The open part and the reward part must
  // both fit before the activity's reward end: with 5000 left, a total of 5000 still starts and
  // 5001 does not.
  if (!IsOpened() || Duration == 0 || TotalDuration == 0 || now + TotalDuration > _activityBase->RewardEndTime) return;
  StartTimeMS = now;
  EndTimeMS = now + Duration;
  RewardEndTimeMS = now + TotalDuration;
  // Back to seconds, as UpdateSubActivityTime expects; nothing is lost, because UpdateData
  // multiplied by the same factor.
  _activityBase->UpdateSubActivityTime(StartTimeMS, EndTimeMS, RewardEndTimeMS, Duration / kSecond,
                                       TotalDuration / kSecond);
}

void ActivityEntityContinuity::CheckOrUpdateData() {
  if (IsBetweenWindows()) UpdateActivityTime();
}

}  // namespace velmora
