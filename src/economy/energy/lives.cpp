#include "economy/energy/lives.h"

#include <algorithm>
#include <climits>

#include "configs/global_config_manager.h"
#include "engine/timing/clock.h"
#include "framework/events/event_dispatcher.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "network/api_manager.h"
#include "storage/copies_taken.h"

namespace velmora {
namespace {

constexpr auto kCapKey = "MaxUserEnergy";
constexpr int kDefaultLimit = 5;

int OrDefault(int limit) { return limit == 0 ? kDefaultLimit : limit; }
int64_t Until(int64_t moment) { return std::max<int64_t>(moment - TimeUtils::DeviceMilliseconds(), 0); }

// How many whole seconds the device's clock is behind the server's, while the server's time is known.
int64_t SecondsBehindTheServer() {
  const APIManager& api = APIManager::Instance();
  if (!api.IsServerTimeKnown()) return 0;
  return std::max<int64_t>(api.GetServerTime() - Clock::UnixMilliseconds(), 0) / kMillisecondsPerSecond;
}

}  // namespace

int Lives::Setting(std::string_view key) const { return GlobalConfigManager::Instance().GetNumValue(key); }

int Lives::MaxEnergy() const {
  if (const std::optional<int> raised = RaisedCap()) return *raised;
  return OrDefault(Setting(kCapKey));
}

int Lives::MaxUserExtraEnergy() const { return OrDefault(Setting("MaxUserExtraEnergy")); }

int64_t Lives::RefillStep() const { return int64_t{Setting("EnergyRefillTime")} * kMillisecondsPerSecond; }

void Lives::Tick() {
  const int64_t now = TimeUtils::DeviceMilliseconds();
  // The server's copy, once taken, is checked as at a start on it: what this run saw of the clock tells nothing of it.
  if (const int taken = ProfileCopiesTaken(); std::exchange(_copiesTaken, taken) != taken) {
    _checkedAt = 0;
    _waitsForTheServersTime = false;
    _checkedAtRealSeconds = -1;
    _checkAgainAt = 0;
  }
  // A clock set back may bring back unlimited time, so a moment before the last check runs them too.
  if (Load() == _checked && now >= _checkedAt && now < _checkAgainAt) return;
  // Until the settings have come, every frame.
  _checkAgainAt = 0;
  if (Setting(kCapKey) < 1) return;
  KeepWaitsOnAClockSetBack(now);
  if (!IsEnergyFull() && IsTimeToAutoAddEnergy()) AutoAddEnergy();
  const bool unlimited = IsEnergyUnlimited();
  if (std::exchange(_wasUnlimited, unlimited) != unlimited) Announce(0);
  _checked = Load();
  _checkedAt = now;
  _checkAgainAt = NextCheck(_checked, now);
}

void Lives::KeepWaitsOnAClockSetBack(int64_t now) {
  const auto wholeSeconds = [](int64_t milliseconds) {
    return (milliseconds + kMillisecondsPerSecond - 1) / kMillisecondsPerSecond;
  };
  Record record = Load();
  const Record found = record;
  const auto runsAt = [&record](int64_t moment) {
    return record.unlimitedEndSeconds * kMillisecondsPerSecond > moment;
  };
  const double realNow = Clock::RealSeconds();
  if (_checkedAt > now) {
    const int64_t back = _checkedAt - now;
    record.lastAddEnergyTime -= back;
    record.lastCheckTime = std::min(record.lastCheckTime, now);
    if (runsAt(_checkedAt)) record.unlimitedSecondsMovedBack += wholeSeconds(back);
    // Unlimited time that had ended stays ended: its end is in whole seconds, so it goes back by the second begun.
    if (record.unlimitedEndSeconds > 0) record.unlimitedEndSeconds -= wholeSeconds(back);
  } else if (record.unlimitedSecondsMovedBack > 0) {
    // The clock ran ahead since the last check: it was put right, and the time left stays.
    int64_t aheadSeconds = 0;
    if (_checkedAt > 0 && runsAt(_checkedAt) && realNow >= _checkedAtRealSeconds) {
      const auto realPassed = static_cast<int64_t>((realNow - _checkedAtRealSeconds) * kMillisecondsPerSecond);
      aheadSeconds = (now - _checkedAt - realPassed) / kMillisecondsPerSecond;
    } else if (_checkedAt == 0 && record.lastCheckTime > 0 && runsAt(record.lastCheckTime)) {
      // The first check since the game started cannot tell the time it was closed from the clock put right: up to
      // the moment that the clock had reached before it went back, the jump counts as no time passed.
      aheadSeconds = (now - record.lastCheckTime) / kMillisecondsPerSecond;
    }
    // After a start, what the clock was behind the server's waits for the server's time.
    const bool started = _checkedAt == 0;
    const int64_t most =
        record.unlimitedSecondsMovedBack - (started ? record.unlimitedSecondsBehindTheServer : int64_t{0});
    const int64_t given = std::clamp<int64_t>(aheadSeconds, 0, most);
    record.unlimitedEndSeconds += given;
    record.unlimitedSecondsMovedBack -= given;
    // A clock that came forward comes first nearer to where it was before it went back, then to the server's.
    record.unlimitedSecondsBehindTheServer =
        std::min(record.unlimitedSecondsBehindTheServer, record.unlimitedSecondsMovedBack);
    if (started && record.lastCheckTime > 0 && runsAt(record.lastCheckTime))
      _waitsForTheServersTime = record.unlimitedSecondsBehindTheServer > 0;
  }
  // Set back while the game was closed: a wait that began "later", or a check made "later", shows the clock went back
  // at least that far, so the unlimited time left goes back as far, and the next life is one step away at most.
  const int64_t back = std::max(record.lastAddEnergyTime, record.lastCheckTime) - now;
  if (back > 0) {
    if (runsAt(now)) {
      record.unlimitedEndSeconds -= wholeSeconds(back);
      record.unlimitedSecondsMovedBack += wholeSeconds(back);
    }
    record.lastAddEnergyTime = std::min(record.lastAddEnergyTime, now);
  }
  _checkedAtRealSeconds = realNow;
  if (_waitsForTheServersTime) TakeWhatTheServersTimeGivesBack(record);
  // Only unlimited time needs the last moment seen, once a check; one in the future has been taken into account. The
  // check that finds it ended keeps its moment too, however far the clock jumped to it: a clock later set back to
  // before the end, while the game is closed, then shows how far it went back, and the time stays ended.
  const bool unlimited = record.unlimitedEndSeconds * kMillisecondsPerSecond > now;
  const bool endedSinceTheLastCheck = !unlimited && record.lastCheckTime > 0 && runsAt(record.lastCheckTime);
  record.lastCheckTime = unlimited || endedSinceTheLastCheck ? now : std::min(record.lastCheckTime, now);
  // What was moved back belongs to the unlimited time that ran then: once it has ended, a later jump forward is time.
  // Until the server's time is known, that it has ended is not.
  if (!unlimited && !_waitsForTheServersTime) {
    record.unlimitedSecondsMovedBack = 0;
    record.unlimitedSecondsBehindTheServer = 0;
  }
  if (record != found) Save(record);
}

void Lives::TakeWhatTheServersTimeGivesBack(Record& record) {
  if (!APIManager::Instance().IsServerTimeKnown()) return;
  _waitsForTheServersTime = false;
  const int64_t given =
      std::clamp<int64_t>(record.unlimitedSecondsBehindTheServer - SecondsBehindTheServer(), 0,
                          std::min(record.unlimitedSecondsBehindTheServer, record.unlimitedSecondsMovedBack));
  record.unlimitedEndSeconds += given;
  record.unlimitedSecondsMovedBack -= given;
  record.unlimitedSecondsBehindTheServer -= given;
}

void Lives::SeenWithTheEnd(Record& record, int64_t now) {
  if (record.unlimitedEndSeconds * kMillisecondsPerSecond <= now) return;
  record.lastCheckTime = std::max(record.lastCheckTime, now);
  // Given while the clock is behind the server's, as when it was set back before: put right, it keeps the time left.
  const int64_t behind = SecondsBehindTheServer();
  record.unlimitedSecondsMovedBack = std::max(record.unlimitedSecondsMovedBack, behind);
  record.unlimitedSecondsBehindTheServer = std::max(record.unlimitedSecondsBehindTheServer, behind);
}

int64_t Lives::NextCheck(const Record& record, int64_t now) const {
  int64_t next = now + kMillisecondsPerSecond;
  for (const int64_t moment :
       {record.lastAddEnergyTime + RefillStep(), record.unlimitedEndSeconds * kMillisecondsPerSecond}) {
    if (moment > now) next = std::min(next, moment);
  }
  return next;
}

bool Lives::SetEnergy(int num) {
  if (num < 0) return false;
  Record record = Load();
  const int cap = MaxEnergy();
  const int old = std::exchange(record.energy, std::min(num, cap + MaxUserExtraEnergy()));
  if (old >= cap && record.energy < cap) record.lastAddEnergyTime = TimeUtils::DeviceMilliseconds();
  Save(record);
  Announce(record.energy - old);
  return true;
}

void Lives::SetEnergyFull() {
  if (!IsEnergyFull()) SetEnergy(MaxEnergy());
}

bool Lives::AddEnergy(int addNum, const ItemChangeReasonArgs& reason, bool ignoreBi) {
  if (addNum < 1) return false;
  SetEnergy(static_cast<int>(std::min<int64_t>(int64_t{EnergyNumber()} + addNum, INT_MAX)));
  if (!ignoreBi) Report(addNum, EnergyNumber(), reason);
  return true;
}

bool Lives::CostEnergy(int costNum, const ItemChangeReasonArgs& reason) {
  if (costNum < 1) return false;
  if (IsEnergyUnlimited()) return true;
  if (EnergyNumber() < costNum) return false;
  SetEnergy(EnergyNumber() - costNum);
  Report(-costNum, EnergyNumber(), reason);
  return true;
}

int64_t Lives::LeftAutoAddEnergyTime() const { return Until(Load().lastAddEnergyTime + RefillStep()); }

int64_t Lives::MilisecondsBeforeEnergyFull() const {
  return IsEnergyFull() ? 0 : LeftAutoAddEnergyTime() + RefillStep() * (MaxEnergy() - EnergyNumber() - 1);
}

bool Lives::IsTimeToAutoAddEnergy() {
  if (Load().lastAddEnergyTime < 1) StorageAutoAddEnergyTime(TimeUtils::DeviceMilliseconds());
  return Load().lastAddEnergyTime >= 1 && LeftAutoAddEnergyTime() == 0;
}

void Lives::AutoAddEnergy() {
  const Record record = Load();
  const int64_t now = TimeUtils::DeviceMilliseconds();
  const int64_t step = RefillStep();
  const int64_t steps = step == 0 ? 0 : (now - record.lastAddEnergyTime) / step;
  if (steps < 1) return;

  const int64_t earned = steps * Setting("EnergyRefillAmount");
  const int missing = MaxEnergy() - record.energy;
  // Short of the cap, the part of a step that has already run still counts.
  StorageAutoAddEnergyTime(earned < missing ? record.lastAddEnergyTime + steps * step : now);
  AddEnergy(static_cast<int>(std::min<int64_t>(earned, missing)), ItemChangeReasonArgs{RefillReason()});
}

void Lives::StorageAutoAddEnergyTime(int64_t timeStamp) {
  Record record = Load();
  record.lastAddEnergyTime = timeStamp;
  Save(record);
}

int64_t Lives::EnergyUnlimitedLeftTime() const { return Until(Load().unlimitedEndSeconds * kMillisecondsPerSecond); }

void Lives::AddEnergyUnlimitedTime(int64_t timeMillSecond, const ItemChangeReasonArgs& reason, bool ignoreBi) {
  Record record = Load();
  const int64_t now = TimeUtils::DeviceMilliseconds();
  const int64_t from = std::max(record.unlimitedEndSeconds * kMillisecondsPerSecond, now);
  record.unlimitedEndSeconds = (from + timeMillSecond) / kMillisecondsPerSecond;
  SeenWithTheEnd(record, now);
  Save(record);
  if (!ignoreBi) Report(timeMillSecond, EnergyUnlimitedLeftTime(), reason);
}

void Lives::SetEnergyUnlimitedTimeDirectly(int64_t timeMillSecond) {
  if (timeMillSecond < 0) return;
  Record record = Load();
  const int64_t now = TimeUtils::DeviceMilliseconds();
  record.unlimitedEndSeconds = (now + timeMillSecond) / kMillisecondsPerSecond;
  SeenWithTheEnd(record, now);
  Save(record);
}

void Lives::SetEnergyUnlimitedTimeDelay(int64_t timeMillSecond) {
  if (std::exchange(_unlimitedDelayShowTime, timeMillSecond) == timeMillSecond) return;
  EventDispatcher::Instance().DispatchEvent(EventEnum::InfiniteEnergyChanged);
}

int64_t Lives::EnergyUnlimitedLeftShowTime() const {
  return Until(Load().unlimitedEndSeconds * kMillisecondsPerSecond - _unlimitedDelayShowTime);
}

void Lives::Announce(int change) const {
  EventDispatcher::Instance().DispatchEvent(EventEnum::EnergyChanged, {IsEnergyUnlimited(), EnergyNumber(), change});
}

void Lives::Report(int64_t amount, int64_t current, const ItemChangeReasonArgs& reason) const {
  GameBIManager::Instance().SendItemChangeEvent(Resource(), amount, current, reason);
}

}  // namespace velmora
