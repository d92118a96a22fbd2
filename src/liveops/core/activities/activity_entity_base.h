#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace velmora {

class StorageActivity;

// What the server's list says about one run of an activity. Times are milliseconds of the server's clock.
struct ActivityServerData {
  std::string activityId;
  std::string activityType = {};
  uint64_t startTime = 0;
  uint64_t endTime = 0;
  uint64_t rewardEndTime = 0;
  bool manualEnd = false;
  std::string configJson = {};
  std::string activitySubType = {};
};

// The base of every live activity's manager. An activity is open between its start and its end, and then hands out
// rewards until its reward time ends; neither holds before its files are downloaded. There is no timer: each question
// reads the server's clock.
class ActivityEntityBase {
 public:
  static constexpr char BaseTime[] = "00:00:00";

  ActivityEntityBase() = default;
  ActivityEntityBase(const ActivityEntityBase&) = delete;
  ActivityEntityBase& operator=(const ActivityEntityBase&) = delete;
  virtual ~ActivityEntityBase() = default;

  // The type under which the server lists it, such as "OPS_EVENT_TYPE_RANK".
  virtual std::string Guid() const = 0;

  // Joins and leaves the registry.
  virtual void Init();
  virtual void Release();

  // An override calls this first and then reads its config. If it throws, the next list tries again.
  virtual void InitFromServerData(const ActivityServerData& data);
  virtual void InitServerDataFinish() {}
  // What most activities do with their entry in the list: take its times, read their own sheets from its settings and
  // set themselves up.
  template <class Sheets>
  void TakeServerData(const ActivityServerData& data, Sheets& sheets) {
    ActivityEntityBase::InitFromServerData(data);
    sheets.InitFromServerData(data.configJson);
    SetUpFromServerData();
  }
  // The one-time set-up of most activities: its steps in order, once; the activity is set up when they have found
  // its current run. True when this call has set it up.
  template <class Self, class Run>
  bool SetUpOnce(Self& self, std::initializer_list<void (Self::*)()> steps, const Run& current) {
    if (IsInited) return false;
    for (const auto step : steps) (self.*step)();
    IsInited = current != nullptr;
    return IsInited;
  }
  // After each list, and on each return home.
  virtual void UpdateActivityState() {}
  virtual void CheckOrDownloadOtherRes() {}
  // Times in milliseconds, durations in seconds.
  virtual void UpdateSubActivityTime(uint64_t startTime, uint64_t endTime, uint64_t rewardEndTime, uint64_t duration,
                                     uint64_t totalDuration) {}
  // Tells the screens that something has changed.
  virtual void ExecuteActivityChange();

  // Its Guid if it takes part in a level that starts now, else nothing. Only those that do hear of the level's end.
  virtual std::string ActiveActivityGuid() { return IsActivityOpened() ? Guid() : ""; }
  virtual void LevelComplete() {}
  virtual void LevelFail() {}
  virtual void LevelFail(int quitType) {}
  virtual void OnPurchased(int shopId) {}
  // Shows its offer to a player who has run out of energy.
  virtual void PopEnergyActivity() {}

  virtual bool IsActivityOpened(bool hasLog = false) { return IsInOpenWindow(hasLog ? "IsActivityOpened" : nullptr); }
  virtual bool IsActivityInReward() { return IsInReward(); }
  // By the times alone, whatever a manager adds to the two above.
  bool IsOpened(bool hasLog = false) const { return IsInOpenWindow(hasLog ? "IsOpened" : nullptr); }
  bool IsInReward() const;

  // Milliseconds, never negative.
  int64_t GetActivityLeftTime() const;
  int64_t GetActivityRewardLeftTime() const;
  std::string GetActivityLeftTimeString() const;
  std::string GetActivityRewardLeftTimeString() const;
  std::string GetBaseTime() const { return BaseTime; }
  // Whole days from the start until then, or until now.
  int GetDayNum(int64_t timeStamp = 0) const;

  std::string StorageKey() const { return "Activity_" + ActivityId; }
  static StorageActivity& ActivityStorageData();
  bool InitedFromServer() const { return _initedFromServer; }

  std::string ActivityId;
  std::string SubActivityType;
  uint64_t StartTime = 0;
  uint64_t EndTime = 0;
  uint64_t RewardEndTime = 0;
  bool ManualEnd = false;
  // These two are for the manager's own use: what the level being played has collected, and its one-time set-up.
  int TokenCollect = 0;
  bool IsInited = false;

 private:
  bool IsInOpenWindow(const char* logName) const;
  void SetUpFromServerData();

  bool _initedFromServer = false;
};

// A shorter window that repeats inside an activity's own. The activity must outlive it.
class ActivityEntityContinuity {
 public:
  // Times in milliseconds, durations in seconds.
  static ActivityEntityContinuity Create(ActivityEntityBase* activity, uint64_t curStart, uint64_t curEnd,
                                         uint64_t curRewardEnd, uint64_t duration, uint64_t totalDuration);
  void UpdateData(uint64_t curStart, uint64_t curEnd, uint64_t curRewardEnd, uint64_t duration, uint64_t totalDuration);

  // The activity itself is open or in its reward time.
  bool IsOpened() const;
  bool IsSubActivityOpened() const;
  bool IsSubActivityInReward() const;
  int64_t GetSubActivityLeftTime() const;
  int64_t GetSubActivityRewardLeftTime() const;
  std::string GetActivityLeftTimeString() const;

  bool IsCanUpdateData() const;
  // Starts a window now, unless it would outlast the activity. The second does so only between windows.
  void UpdateActivityTime();
  void CheckOrUpdateData();

  // All in milliseconds. The total is the open part and the reward part together.
  uint64_t StartTimeMS = 0;
  uint64_t EndTimeMS = 0;
  uint64_t RewardEndTimeMS = 0;
  uint64_t Duration = 0;
  uint64_t TotalDuration = 0;

 private:
  bool IsBetweenWindows() const { return IsOpened() && !IsSubActivityOpened() && !IsSubActivityInReward(); }

  ActivityEntityBase* _activityBase = nullptr;
};

}  // namespace velmora
