#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/callback.h"
#include "engine/data/enum_names.h"
#include "framework/events/base_event.h"
#include "storage/records/activities/activity_runs.h"

namespace velmora {

class StorageActivityCustomItem;

// The triple-match mode's own activities: their entities, models, schedule and files.
namespace Activity {

NAMED_ENUM(State, None = 0, Open = 1, InReward = 2, Closed = 3);
// Who runs an activity: the server, or the game's own schedule.
NAMED_ENUM(Mode, OperatingMode = 0, CustomMode = 1);
NAMED_ENUM(OpenType, PassLevel = 1, PlayerType = 2, GreaterThanRegisterTime = 3, LessThanRegisterTime = 4,
           LessThanLevel = 5, SinceLastLogin = 6, ConflictStarterPack = 7, PassTMatchLevel = 8);

inline constexpr std::string_view kStateChangedEvent = "OnActivityStateChanged";

// "OnActivityStateChanged": the state before, the state now, and the state in which the activity lets the next one of
// its group begin.
struct StateChangedEvent : BaseEvent {
  StateChangedEvent(State before, State now, State handOver)
      : BaseEvent(kStateChangedEvent), Data1(before), Data2(now), Data3(handOver) {}
  State Data1, Data2, Data3;
};

namespace Custom {
struct Define;
struct Entity;
}  // namespace Custom

// An activity's identity, times and end flags, and its state by the server's clock. Times are server milliseconds.
class EntityBase {
 public:
  EntityBase() = default;
  EntityBase(const EntityBase&) = delete;
  EntityBase& operator=(const EntityBase&) = delete;
  virtual ~EntityBase() = default;

  virtual std::string ActivityType() const = 0;
  virtual std::string ActivityId() const = 0;
  // Where a model keeps its saved record.
  virtual std::string StorageKey() const = 0;
  virtual std::string UserData() const = 0;
  virtual uint64_t StartTime() const = 0;
  virtual uint64_t EndTime() const = 0;
  virtual uint64_t RewardEndTime() const = 0;
  virtual bool NaturalEnd() const = 0;
  virtual bool ManualEnd() const = 0;
  virtual Activity::Mode Mode() const = 0;
  virtual const std::vector<int>& OpenType() const = 0;
  virtual void SetOpenType(std::vector<int> openType) = 0;
  virtual const std::vector<int>& OpenTypeParam() const = 0;
  virtual void SetOpenTypeParam(std::vector<int> openTypeParam) = 0;

  virtual void SetNaturalEnd(bool /*naturalEnd*/) {}
  virtual void SetManualEnd(bool /*manualEnd*/) {}
  // Seconds.
  virtual void SetAliveTime(int /*aliveTime*/) {}
  virtual void UpdateState();
  virtual void InitFromServerData(const std::string& activityId, const std::string& activityType, uint64_t startTime,
                                  uint64_t endTime, uint64_t rewardEndTime, bool manualEnd);
  // From its start to its end, both included, while its conditions hold.
  virtual bool IsActivityOpened();
  // From its end to its reward end, both included, while its conditions hold.
  virtual bool IsActivityInReward();
  // The state in which it lets the next activity of its group be scheduled.
  virtual State StartNextActivityState() const { return State::Closed; }

  // Evaluated at each read.
  State state();
  // Raises "OnActivityStateChanged" and then "ACTIVITY_UPDATE", both queued, when the state changes.
  void SetState(State state);
  // Started, set up from the server's list, not ended, and allowed by the schedule.
  bool CheckCondition();
  bool InitialedFromServer() const { return _initialedFromServer; }

  // Milliseconds, never negative.
  int64_t GetActivityLeftTime() const;
  int64_t GetActivityRewardLeftTime() const;
  std::string GetActivityLeftTimeString() const;
  std::string GetActivityRewardLeftTimeString() const;
  // Whole days from the start until then, or until now when it is not above 0.
  int GetDayNum(int64_t timeStamp = 0) const;
  std::string ToString() const;

  // The bound model hears of every change before the bus does.
  Multicast<State, State> onStateChanged;

 private:
  bool _initialedFromServer = false;
  State _state = State::None;
};

// An activity that the server runs.
class EntityOperating : public EntityBase {
 public:
  std::string ActivityType() const override { return _activityType; }
  std::string ActivityId() const override { return _activityId; }
  std::string StorageKey() const override { return TripleMatchRecordKey(_activityId); }
  std::string UserData() const override { return {}; }
  uint64_t StartTime() const override { return _startTime; }
  uint64_t EndTime() const override { return _endTime; }
  uint64_t RewardEndTime() const override { return _rewardEndTime; }
  bool NaturalEnd() const override { return false; }
  bool ManualEnd() const override { return _manualEnd; }
  Activity::Mode Mode() const override { return Mode::OperatingMode; }
  const std::vector<int>& OpenType() const override { return _openType; }
  void SetOpenType(std::vector<int> openType) override { _openType = std::move(openType); }
  const std::vector<int>& OpenTypeParam() const override { return _openTypeParam; }
  void SetOpenTypeParam(std::vector<int> openTypeParam) override { _openTypeParam = std::move(openTypeParam); }

  // Only the server ends it.
  void SetManualEnd(bool manualEnd) override;
  void InitFromServerData(const std::string& activityId, const std::string& activityType, uint64_t startTime,
                          uint64_t endTime, uint64_t rewardEndTime, bool manualEnd) override;

 private:
  std::string _activityId;
  std::string _activityType;
  uint64_t _startTime = 0;
  uint64_t _endTime = 0;
  uint64_t _rewardEndTime = 0;
  bool _manualEnd = false;
  std::vector<int> _openType;
  std::vector<int> _openTypeParam;
};

// An activity of the game's own schedule. Its times come from its row and its saved record; it starts the first time
// it is asked whether it is open while its conditions hold, and its end is final.
class EntityCustom : public EntityBase {
 public:
  EntityCustom(std::shared_ptr<const Custom::Define> define, std::shared_ptr<Custom::Entity> config,
               std::shared_ptr<StorageActivityCustomItem> data);

  int Id() const;
  std::string ActivityType() const override;
  std::string ActivityId() const override;
  std::string StorageKey() const override { return TripleMatchRecordKey(UserData()); }
  std::string UserData() const override;
  uint64_t StartTime() const override;
  uint64_t EndTime() const override;
  uint64_t RewardEndTime() const override;
  bool NaturalEnd() const override;
  bool ManualEnd() const override;
  Activity::Mode Mode() const override { return Mode::CustomMode; }
  const std::vector<int>& OpenType() const override;
  void SetOpenType(std::vector<int>) override {}
  const std::vector<int>& OpenTypeParam() const override;
  void SetOpenTypeParam(std::vector<int>) override {}

  void SetNaturalEnd(bool naturalEnd) override;
  void SetManualEnd(bool manualEnd) override;
  void SetAliveTime(int aliveTime) override;
  void UpdateState() override;
  void InitFromServerData(const std::string& activityId, const std::string& activityType, uint64_t startTime,
                          uint64_t endTime, uint64_t rewardEndTime, bool manualEnd) override;
  bool IsActivityOpened() override;
  State StartNextActivityState() const override;
  // Goes on in another item of its row, as when the profile's records are replaced.
  void Follow(std::shared_ptr<StorageActivityCustomItem> data) { _data = std::move(data); }

 private:
  std::shared_ptr<const Custom::Define> _configDefine;
  std::shared_ptr<Custom::Entity> _config;
  std::shared_ptr<StorageActivityCustomItem> _data;
};

namespace UtilsCustom {
// Whether the player meets every open condition of a config, on the mode's main level.
bool CheckOpenType(const std::vector<int>& openType, const std::vector<int>& openTypeParam,
                   const std::string& logStr = {}, bool log = false);
// Passes when either text is empty.
bool CheckOpenType(std::string_view openType, std::string_view openTypeParam, const std::string& logStr = {});
}  // namespace UtilsCustom

}  // namespace Activity
}  // namespace velmora
