#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "framework/core/debug_util.h"

namespace velmora {

// What the win-streak challenges of the modes do differently.
struct WinStreakTraits {
  // For the logs.
  std::string_view name;
  // The out rate's list entry follows the difficulty mark of the level played (1 normal, 2 hard, 3 demon); otherwise
  // the first entry always applies.
  bool outRateByDifficulty = false;
  // The boosts used in a level from which on the row's UpRate adds to the out rate; a revive always adds it.
  int upRateBoosts = 1;
};

// The settings the rules read, from the mode's sheets. Durations are seconds.
struct WinStreakSettings {
  struct OutRate {
    int levelRange = 0;
    std::vector<int> outRateMin, outRateMax;
    int upRate = 0;
  };

  int64_t turnTime = 0;
  int64_t timeLimit = 0;
  int64_t failWaitTime = 0;
  // One entry each for the steps 5, 6 and 7.
  std::array<int, 3> hardControlCount{}, hardControlMin{}, hardControlMax{};
  int rewardId = 0;
  int rewardCount = 0;
  std::vector<OutRate> outRates;
  // The least time between two automatic showings on one day.
  int64_t popCooldown = 0;
};

// How a settled step left the challenge.
enum class WinStreakStep { Continues, Won, Lost };

// Seven level wins in a row against 99 robots that drop out step by step; the survivors split the prize. The turns of
// equal length cut the activity's time; one win per turn, and a retry after a failure once the wait is over, when
// that is still inside the turn. Times are server milliseconds; every product of seconds and 1000 is 64-bit.
//
// `Record` is the mode's saved challenge record; the rules keep no state of their own.
template <class Record>
class WinStreakRules {
 public:
  static constexpr int kRobotCount = 99;
  static constexpr int kMaxLevel = 7;
  static constexpr std::array<int, 3> kNeedForceLevels{5, 6, 7};
  static constexpr int kRobotPortraitCount = 40;
  static constexpr int64_t kDay = 86'400'000;
  static constexpr int64_t kOverflow = INT64_MAX - 999;

  // `localTicks`, when given, reseeds the shared generator before each draw of falling heads; without it the draws go
  // on from the generator as it stands.
  WinStreakRules(const WinStreakTraits& traits, Record& record, const WinStreakSettings& settings, int64_t startTime,
                 std::function<int64_t()> localTicks)
      : _traits(traits),
        _record(record),
        _settings(settings),
        _startTime(startTime),
        _localTicks(std::move(localTicks)) {}

  Record& record() { return _record; }
  const WinStreakSettings& settings() const { return _settings; }

  // Turns count from 1; a time less than one turn before the start also falls in turn 1.
  int TurnTimes(int64_t time) const {
    const int64_t length = _settings.turnTime * 1000;
    if (length <= 0) return 1;
    return static_cast<int>((time - _startTime) / length) + 1;
  }
  int64_t TurnEndTime(int turn) const { return _startTime + static_cast<int64_t>(turn) * _settings.turnTime * 1000; }
  int64_t TurnEndTime() const { return TurnEndTime(_record.Turn()); }
  int64_t ChallengeWaitEndTime() const {
    return static_cast<int64_t>(_record.EndChallengeTime()) + _settings.failWaitTime * 1000;
  }

  void CheckUpdateTurn(int64_t now) {
    if (TurnEndTime() < now) UpdateTurn(now);
  }

  // Moves the record into the turn of `now`; a turn change also ends a challenge still marked running.
  void UpdateTurn(int64_t now) {
    if (now < _startTime) {
      DebugUtil::LogError(_traits.name, ": the clock is before the start, now=", now, " start=", _startTime);
      return;
    }
    _record.SetTurn(TurnTimes(now));
    _record.SetEndChallengeTime(0);
    _record.SetInChallenge(false);
    _record.SetChallengeResult(false);
    _record.SetLevel(0);
  }

  // The old, negative time left when the turn is over (the record moves on meanwhile).
  int64_t TurnLeftTime(int64_t now) {
    const int64_t left = TurnEndTime() - now;
    if (left < 0) UpdateTurn(now);
    return Guarded(left);
  }

  // Negative once a retry is allowed.
  int64_t NextChallengeCountDown(int64_t now) const {
    const int64_t turnEnd = TurnEndTime();
    if (now < turnEnd) return ChallengeWaitEndTime() - now;
    return Guarded(turnEnd - now);
  }

  int64_t ChallengeLeftTime(int64_t now) const {
    const auto end = static_cast<int64_t>(_record.EndChallengeTime());
    if (end < now) return 0;
    return Guarded(end - now);
  }

  int64_t GetCountDown(int64_t now) { return _record.InChallenge() ? ChallengeLeftTime(now) : TurnLeftTime(now); }

  bool IsCanStartInCurrentTurn() const { return ChallengeWaitEndTime() < TurnEndTime(); }
  bool FinishedIsCanStart(int64_t now) const {
    return ChallengeWaitEndTime() < now && ChallengeWaitEndTime() < TurnEndTime();
  }

  int StartChallengeTurn() const {
    const auto start = static_cast<int64_t>(_record.StartChallengeTime());
    if (start == 0) return 0;
    if (start >= _startTime) return TurnTimes(start);
    DebugUtil::LogError(_traits.name, ": a challenge began before the start, began=", start, " start=", _startTime);
    return 0;
  }

  bool IsCanStartChallenge(int64_t now) const {
    if (_record.ChallengeTimes() == 0) return true;
    if (_record.Turn() > StartChallengeTurn()) return true;
    if (_record.ChallengeResult()) return false;
    return FinishedIsCanStart(now);
  }

  bool CurrentTurnRewardState(int64_t now) const { return _record.ChallengeResult() && now < TurnEndTime(); }
  bool LevelChange() const { return _record.Level() != _record.EnterLevel(); }

  // A challenge never outlasts its turn.
  void StartChallenge(int64_t now) {
    if (_record.Turn() == 0 || _record.ChallengeResult()) _record.SetTurn(_record.Turn() + 1);
    _record.SetChallengeTimes(_record.ChallengeTimes() + 1);
    _record.SetInChallenge(true);
    _record.SetStartChallengeTime(static_cast<uint64_t>(now));
    const int64_t end = std::min(now + _settings.timeLimit * 1000, TurnEndTime(_record.Turn()));
    _record.SetEndChallengeTime(static_cast<uint64_t>(std::max<int64_t>(end, 0)));
    _record.SetLevel(0);
    _record.SetEnterLevel(0);
    _record.SetEnterLevelResult(false);
    _record.SetChallengeResult(false);
    _record.SetRobotCount(kRobotCount);
  }

  // A challenge level starts; a level started after the challenge's time ends the challenge there and still counts as
  // entered. `difficulty` is the level's mark, kept where the mode reads it.
  void OnLevelStart(int64_t now, bool isReplay, int difficulty = 0) {
    if (static_cast<int64_t>(_record.EndChallengeTime()) < now && _record.Level() < kMaxLevel) {
      _record.SetInChallenge(false);
      _record.SetChallengeResult(false);
    }
    if (_record.EnterLevel() < kMaxLevel) _record.SetEnterLevel(_record.EnterLevel() + 1);
    if constexpr (requires { _record.SetIsTryAgain(true); }) _record.SetIsTryAgain(isReplay);
    if constexpr (requires { _record.SetLevelDifficult(0); }) _record.SetLevelDifficult(difficulty);
    _record.SetEnterLevelResult(false);
    _record.SetUseBoost(0);
    _record.SetReviveCount(0);
  }

  // A level started as a replay never counts as a won step.
  void OnLevelWin() { _record.SetEnterLevelResult(!IsTryAgain()); }

  bool IsTryAgain() const {
    if constexpr (requires { _record.IsTryAgain(); })
      return _record.IsTryAgain();
    else
      return false;
  }

  // Settles the step just played; `levelNumber` is the player's current level number. Robots drop out after a lost
  // step too.
  WinStreakStep UpdateLevelInfo(int64_t now, int levelNumber) {
    _record.SetLevel(_record.Level() + 1);
    UpdateRobotCount(levelNumber);
    if (_record.EnterLevelResult()) {
      if (_record.Level() < kMaxLevel) return WinStreakStep::Continues;
      _record.SetChallengeResult(true);
      _record.SetInChallenge(false);
      _record.SetEndChallengeTime(static_cast<uint64_t>(now));
      return WinStreakStep::Won;
    }
    _record.SetChallengeResult(false);
    _record.SetInChallenge(false);
    _record.SetEndChallengeTime(static_cast<uint64_t>(now));
    _record.SetLevel(_record.Level() - 1);
    return WinStreakStep::Lost;
  }

  // The first row in sheet order whose range reaches the level; the first row when none does.
  const WinStreakSettings::OutRate* RobotOutRateCfg(int level) const {
    if (_settings.outRates.empty()) return nullptr;
    for (const auto& row : _settings.outRates)
      if (row.levelRange >= level) return &row;
    return &_settings.outRates.front();
  }

  // A share in per cent, from the minimum up to but not including the maximum.
  int RobotOutRate(const WinStreakSettings::OutRate& row, int difficulty) const {
    const auto index = static_cast<size_t>(difficulty > 1 ? difficulty - 1 : 0);
    if (row.outRateMin.empty() || row.outRateMax.empty()) return 0;
    const int min = row.outRateMin[std::min(index, row.outRateMin.size() - 1)];
    const int max = row.outRateMax[std::min(index, row.outRateMax.size() - 1)];
    return Random::Range(min, max);
  }

  void OutRobot(int rate) {
    const int out = static_cast<int>(static_cast<float>(rate) * static_cast<float>(_record.RobotCount()) / 100.0f);
    _record.SetRobotCount(std::max(_record.RobotCount() - out, 0));
  }

  void ForceRobotCount() {
    for (size_t i = 0; i < kNeedForceLevels.size(); ++i) {
      if (_record.Level() != kNeedForceLevels[i] || _record.RobotCount() <= _settings.hardControlCount[i]) continue;
      _record.SetRobotCount(Random::Range(_settings.hardControlMin[i], _settings.hardControlMax[i] + 1));
    }
  }

  void UpdateRobotCount(int levelNumber) {
    const int level = levelNumber - (_record.EnterLevelResult() ? 1 : 0);
    if (const auto* row = RobotOutRateCfg(level)) {
      int rate = RobotOutRate(*row, _traits.outRateByDifficulty ? LevelDifficult() : 1);
      if (_record.UseBoost() >= _traits.upRateBoosts || _record.ReviveCount() > 0) rate += row->upRate;
      OutRobot(rate);
    }
    ForceRobotCount();
  }

  int LevelDifficult() const {
    if constexpr (requires { _record.LevelDifficult(); })
      return _record.LevelDifficult();
    else
      return 1;
  }

  // The player splits the prize evenly with the robots left, rounded up.
  int RewardCount() const {
    const double share = static_cast<double>(_settings.rewardCount) / (_record.RobotCount() + 1);
    return static_cast<int>(std::ceil(share));
  }

  // `count` distinct numbers from `min` up to but not including `max`, in the order drawn (Floyd's sampling; with
  // local ticks the shared generator is reseeded from them before each draw).
  std::vector<int> GenerateRandom(int count, int min, int max) const {
    if (min >= max || count < 0 || (max - min > 0 && max - min < count))
      throw std::out_of_range("Range " + std::to_string(min) + " to " + std::to_string(max) + " (" +
                              std::to_string(max - min) + " values), or count " + std::to_string(count) +
                              " is illegal");
    std::vector<int> drawn;
    for (int i = max - count; i < max; ++i) {
      if (_localTicks) Random::Seed(static_cast<uint32_t>(_localTicks()));
      const int r = Random::Range(min, i + 1);
      drawn.push_back(std::find(drawn.begin(), drawn.end(), r) == drawn.end() ? r : i);
    }
    return drawn;
  }

  // Drawn once per record, repeats allowed; `candidates` leave out the player's own portrait.
  void InitRobotPortrait(const std::vector<int>& candidates) {
    if (!_record.RobotHeadList().empty() || candidates.empty()) return;
    for (int i = 0; i < kRobotPortraitCount; ++i)
      _record.RobotHeadList().Add(candidates[Random::Range(0, static_cast<int>(candidates.size()))]);
  }

  int GetRobotPortraitId(int index, const std::vector<int>& candidates) {
    if (_record.RobotHeadList().empty()) InitRobotPortrait(candidates);
    const auto& heads = _record.RobotHeadList();
    if (index >= 0 && index < static_cast<int>(heads.size())) return heads[index];
    DebugUtil::LogWarning(_traits.name, ": no robot portrait ", index, " of ", heads.size());
    return -1;
  }

  // The automatic showing outside a challenge: the first of a day always, later ones after the cooldown. An unset
  // time of the last showing reads 0.
  bool TakeAutoPopup(int64_t now) {
    const int day = static_cast<int>(now / kDay);
    if (day - _record.AutoOpenDay() >= 1) {
      _record.SetAutoOpenDay(day);
      return true;
    }
    const int64_t last = Numbers::TryParseInt64(_record.CdOpenTime()).value_or(0);
    if (now - last <= _settings.popCooldown * 1000) return false;
    _record.SetCdOpenTime(std::to_string(now));
    return true;
  }

  // What the contest opens by itself when the player comes back: in a challenge, the map once a level has moved it
  // on. Outside one, with the record first brought to the turn of `now`, the waiting window when a challenge may
  // start and its automatic showing is due; that showing is taken. `turnMoved` hears of the record's move to a new
  // turn as soon as it is made.
  enum class AutoWindow { None, Wait, Map };
  AutoWindow TakeAutoWindow(int64_t now, const std::function<void()>& turnMoved = {}) {
    if (_record.InChallenge()) return LevelChange() ? AutoWindow::Map : AutoWindow::None;
    if (TurnEndTime() < now) {
      UpdateTurn(now);
      if (turnMoved) turnMoved();
    }
    return IsCanStartChallenge(now) && TakeAutoPopup(now) ? AutoWindow::Wait : AutoWindow::None;
  }

 private:
  int64_t Guarded(int64_t left) const {
    if (left < kOverflow) return left;
    DebugUtil::LogError(_traits.name, ": a time left overflows, left=", left);
    return 0;
  }

  const WinStreakTraits& _traits;
  Record& _record;
  const WinStreakSettings& _settings;
  int64_t _startTime;
  std::function<int64_t()> _localTicks;
};

}  // namespace velmora
