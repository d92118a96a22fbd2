/*
 * Works out whether an activity is idle, open, in its reward time or closed, by holding its times,
 * end flags and open conditions against the server clock. Reading state() recomputes it through
 * UpdateState, and SetState tells the bound model and the event bus when the result differs.
 * Operating entities copy their times from the server's list, while custom ones add their row's
 * durations to a start kept in their saved record. InitFromServerData has to run first for both
 * kinds, since CheckCondition refuses everything until then.
 */
#include "modes/triplematch/activities/framework/activity_entity.h"

#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/string_utils.h"
#include "liveops/core/activities/activity_clock.h"
#include "liveops/core/activities/open_types.h"
#include "modes/triplematch/activities/framework/activity_registry.h"
#include "modes/triplematch/activities/framework/custom_config.h"
#include "modes/triplematch/activities/framework/custom_proxy.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "network/api_manager.h"
#include "storage/records/activities/triple_match_activity_records.h"

namespace velmora::Activity {
namespace {

// Rows give durations in seconds, while the clock and the entities' times are in milliseconds.
constexpr int64_t kSecond = 1000;

uint64_t Now() { return static_cast<uint64_t>(APIManager::Instance().GetServerTime()); }

// A negative parameter becomes an age that nobody reaches.
uint64_t Age(int parameter) { return static_cast<uint64_t>(parameter); }

// Types 6, 7 and any other are no condition.
constexpr OpenTypeRule kRules[] = {
    {static_cast<int>(OpenType::PassLevel), [](int p, const OpenTypeFacts& f) { return f.level >= p; },
     OpenTypeReason::kLevelTooLow},
    {static_cast<int>(OpenType::PlayerType),
     [](int p, const OpenTypeFacts& f) { return p == 1   ? f.hasPaid
                                                : p == 2 ? !f.hasPaid
                                                         : true; },
     OpenTypeReason::kPaying},
    {static_cast<int>(OpenType::GreaterThanRegisterTime),
     [](int p, const OpenTypeFacts& f) { return f.secondsSinceInstall >= Age(p); }, OpenTypeReason::kTooYoung},
    {static_cast<int>(OpenType::LessThanRegisterTime),
     [](int p, const OpenTypeFacts& f) { return Age(p) >= f.secondsSinceInstall; }, OpenTypeReason::kTooOld},
    {static_cast<int>(OpenType::LessThanLevel), [](int p, const OpenTypeFacts& f) { return f.level < p; },
     OpenTypeReason::kLevelTooHigh},
    {static_cast<int>(OpenType::PassTMatchLevel), [](int p, const OpenTypeFacts& f) { return f.level > p; },
     "不满足开启条件: 未满足TMatch最大关卡"},
};
// A define row whose parameters stop short is malformed, and opens nothing.
constexpr OpenTypeTable kTable{kRules, /*missingParameterFails=*/true};

}  // namespace

// Not a plain getter: a read can move the state on, mark the activity as ended and raise events.
State EntityBase::state() {
  UpdateState();
  return _state;
}

void EntityBase::SetState(State state) {
  if (state == _state) return;
  const State before = _state;
  // Stored before anyone is told, so a listener that reads state() finds the new value and does
  // not set off the same change again.
  _state = state;
  onStateChanged(before, _state);
  auto& bus = EventDispatcher::Instance();
  bus.DispatchEvent(StateChangedEvent(before, _state, StartNextActivityState()));
  bus.DispatchEvent(EventEnum::ACTIVITY_UPDATE);
}

// An ended activity goes straight to Closed without a look at its times, so a manual end skips the
// reward time. One whose conditions stop holding in mid-run falls back to None, not to Closed.
void EntityBase::UpdateState() {
  const uint64_t now = Now();
  if (!ManualEnd() && !NaturalEnd()) {
    if (RewardEndTime() >= now) {
      if (!CheckCondition()) return SetState(State::None);
      return SetState(now < EndTime() ? State::Open : State::InReward);
    }
    // For a custom entity this saves the end and runs UpdateState again, which already closes it.
    // For an operating one it does nothing, and the SetState below does the closing.
    SetNaturalEnd(true);
  }
  SetState(State::Closed);
}

bool EntityBase::CheckCondition() {
  if (Now() < StartTime() || !_initialedFromServer || NaturalEnd() || ManualEnd()) return false;
  ProxyBase* proxy = Model::Instance().CustomProxy();
  // Without a proxy the times and flags alone decide.
  if (!proxy) return true;
  return proxy->CheckOpenType(Mode(), ActivityType(), OpenType(), OpenTypeParam());
}

bool EntityBase::IsActivityOpened() {
  if (!CheckCondition()) return false;
  const uint64_t now = Now();
  return StartTime() <= now && now < EndTime();
}

// The end belongs to the reward time: with an end at 5000, 4999 is still open and 5000 is in
// reward.
bool EntityBase::IsActivityInReward() {
  if (!CheckCondition()) return false;
  const uint64_t now = Now();
  return EndTime() <= now && now < RewardEndTime();
}

void EntityBase::InitFromServerData(const std::string&, const std::string&, uint64_t, uint64_t, uint64_t, bool) {
  _initialedFromServer = true;
  UpdateState();
}

// Looks at the end time alone, not at the conditions. A custom activity that has not started has
// its end just after the epoch, so nothing is left.
int64_t EntityBase::GetActivityLeftTime() const { return ActivityClock::Until(EndTime()); }

int64_t EntityBase::GetActivityRewardLeftTime() const { return ActivityClock::Until(RewardEndTime()); }

std::string EntityBase::GetActivityLeftTimeString() const { return ActivityClock::UntilText(EndTime()); }

std::string EntityBase::GetActivityRewardLeftTimeString() const { return ActivityClock::UntilText(RewardEndTime()); }

int EntityBase::GetDayNum(int64_t timeStamp) const { return ActivityClock::DayNumber(StartTime(), timeStamp); }

// Prints the stored state without recomputing it, so logging raises no events. The type loses its
// 15-character prefix and the mode its "Mode", as in "ABC(Custom) state:Open".
std::string EntityBase::ToString() const {
  std::string type = ActivityType();
  if (type.starts_with("OPS_EVENT_TYPE_")) type.erase(0, 15);
  std::string mode = _initialedFromServer ? EnumName(Mode()) : "null";
  if (mode.ends_with("Mode")) mode.resize(mode.size() - 4);
  return type + "(" + mode + ") state:" + EnumName(_state) + "\n";
}

void EntityOperating::SetManualEnd(bool) { DebugUtil::LogError("operating activity cannot be end manually"); }

void EntityOperating::InitFromServerData(const std::string& activityId, const std::string& activityType,
                                         uint64_t startTime, uint64_t endTime, uint64_t rewardEndTime, bool manualEnd) {
  _activityId = activityId;
  _activityType = activityType;
  _startTime = startTime;
  _endTime = endTime;
  _rewardEndTime = rewardEndTime;
  _manualEnd = manualEnd;
  // Comes last because the base recomputes the state from the fields set above.
  EntityBase::InitFromServerData(activityId, activityType, startTime, endTime, rewardEndTime, manualEnd);
}

EntityCustom::EntityCustom(std::shared_ptr<const Custom::Define> define, std::shared_ptr<Custom::Entity> config,
                           std::shared_ptr<StorageActivityCustomItem> data)
    : _configDefine(std::move(define)), _config(std::move(config)), _data(std::move(data)) {
  // The call runs this class's own version, as the object is still under construction. A run that
  // is over can close here, but none can open before the server's list arrives.
  UpdateState();
}

int EntityCustom::Id() const { return _data->Id(); }
std::string EntityCustom::ActivityType() const { return _data->ActivityType(); }
std::string EntityCustom::ActivityId() const { return _data->ActivityId(); }
std::string EntityCustom::UserData() const { return _data->UserData(); }
uint64_t EntityCustom::StartTime() const { return _data->StartTime(); }
// A Duration of 3600 ends the run 3,600,000 ms after its start.
uint64_t EntityCustom::EndTime() const { return StartTime() + static_cast<uint64_t>(_config->Duration) * kSecond; }
bool EntityCustom::NaturalEnd() const { return _data->NaturalEnd(); }
bool EntityCustom::ManualEnd() const { return _data->ManualEnd(); }
const std::vector<int>& EntityCustom::OpenType() const { return _configDefine->OpenTypeCustom; }
const std::vector<int>& EntityCustom::OpenTypeParam() const { return _configDefine->OpenTypeParamCustom; }

uint64_t EntityCustom::RewardEndTime() const {
  if (ManualEnd()) return _data->ManualEndTime();
  return EndTime() + static_cast<uint64_t>(_config->DurationReward) * kSecond;
}

void EntityCustom::SetNaturalEnd(bool naturalEnd) {
  if (naturalEnd == _data->NaturalEnd()) {
    DebugUtil::Log("SetNaturalEnd failed: _data.NaturalEnd({0}) == naturalEnd({1})", _data->NaturalEnd(), naturalEnd);
    return;
  }
  _data->SetNaturalEnd(naturalEnd);
  // Records when the run was due to end, not when that was noticed, which may be much later.
  _data->SetNaturalEndTime(naturalEnd ? RewardEndTime() : 0);
  UpdateState();
  DebugUtil::Log("custom activity NaturalEnd change to {0}", naturalEnd);
}

void EntityCustom::SetManualEnd(bool manualEnd) {
  if (manualEnd == _data->ManualEnd()) {
    DebugUtil::Log("SetManualEnd failed: _data.ManualEnd({0}) == manualEnd({1})", _data->ManualEnd(), manualEnd);
    return;
  }
  _data->SetManualEnd(manualEnd);
  // Must precede the save below: with the flag set, RewardEndTime returns this very value.
  _data->SetManualEndTime(manualEnd ? Now() : 0);
  if (ProxyBase* proxy = Model::Instance().CustomProxy()) {
    proxy->SaveMainActivity(ActivityType(), Mode::CustomMode, UserData(), RewardEndTime(), false);
  }
  UpdateState();
  DebugUtil::Log("custom activity ManualEnd change to {0}", manualEnd);
}

// Changes the shared row in memory and not the saved record. The reward end moves along with the
// end.
void EntityCustom::SetAliveTime(int aliveTime) { _config->Duration = aliveTime; }

void EntityCustom::UpdateState() {
  // A start of 0 means not started. Without this check, a Duration of 3600 and a DurationReward of
  // 600 would put the reward end at 4,200,000 ms after the epoch, and the run would be marked as
  // ended before it began.
  if (ActivityId().empty() || StartTime() == 0) return SetState(State::None);
  EntityBase::UpdateState();
}

// Takes only the id from the server; the base ignores the times and the end flag. The id goes in
// first, since an empty one keeps the state at None.
void EntityCustom::InitFromServerData(const std::string& activityId, const std::string& activityType,
                                      uint64_t startTime, uint64_t endTime, uint64_t rewardEndTime, bool manualEnd) {
  _data->SetActivityId(activityId);
  EntityBase::InitFromServerData(activityId, activityType, startTime, endTime, rewardEndTime, manualEnd);
}

bool EntityCustom::IsActivityOpened() {
  // A start of 0 passes the start test in CheckCondition, so this first question begins the run
  // and fixes its end.
  if (CheckCondition() && _data->StartTime() == 0) _data->SetStartTime(Now());
  return EntityBase::IsActivityOpened();
}

// Text that names no defined state falls back to Closed, so the next activity then waits for this
// one to finish.
State EntityCustom::StartNextActivityState() const {
  const auto state = TryParseEnum<State>(_config->StartNextActivityState);
  return state && IsEnumDefined(*state) ? *state : State::Closed;
}

bool UtilsCustom::CheckOpenType(const std::vector<int>& openType, const std::vector<int>& openTypeParam,
                                const std::string& logStr, bool log) {
  std::string reasons;
  // With a parameter of 30, type 1 passes from level 30, type 8 from level 31, and type 5 up to
  // level 29.
  const bool met = CheckOpenTypes(kTable, openType, openTypeParam,
                                  OpenTypeFacts::Current(RcModel::Instance().GetMainLevel()), &reasons);
  if (log && !met) DebugUtil::Log(logStr + reasons);
  return met;
}

bool UtilsCustom::CheckOpenType(std::string_view openType, std::string_view openTypeParam, const std::string& logStr) {
  if (openType.empty() || openTypeParam.empty()) return true;
  return CheckOpenType(StringUtils::StringToIntList(openType), StringUtils::StringToIntList(openTypeParam), logStr);
}

}  // namespace velmora::Activity
