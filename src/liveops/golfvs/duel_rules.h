#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace velmora {

// What the ball duels of the modes do differently.
struct DuelTraits {
  // For the logs.
  std::string_view name;
  // The duel's free energy is given once per activity and remembered in the record, so that neither a restart in the
  // start animation nor a later duel gives it again.
  bool remembersStartEnergy = false;
  // The drawn prize is held to the rows' ids 1 to n: with nothing left to draw it is the first row.
  bool clampsPrize = false;
};

// The settings the duel reads, from the mode's sheets. Durations are seconds.
struct DuelSettings {
  struct Reward {
    std::vector<int> rewardIds, nums;
  };

  std::vector<int> rewardGroupIds;
  std::vector<int> npcBalls, npcWeights;
  std::vector<int> cdTime;
  int showMatchingTime = 0;
  int matchingTime = 0;
  int vsTimes = 0;
  int64_t vsTime = 0;
  std::vector<int> vsPhoto;
  // Robot names by id, and the reward groups by id.
  std::map<int, std::string> names;
  std::map<int, Reward> rewards;
};

// Timed duels against one robot: the player's won levels score 10, 3 or 1 balls by the try; the robot scores a
// weighted draw of balls on a timetable of intervals. The duel's time over, the result waits until a window shows
// it; a won duel pays the group drawn as it began. Times are server milliseconds. Draws use the shared generator.
//
// `Record` is the mode's saved duel record; the rules keep no state of their own.
template <class Record>
class DuelRules {
 public:
  DuelRules(const DuelTraits& traits, Record& record, const DuelSettings& settings)
      : _traits(traits), _record(record), _settings(settings) {}

  Record& record() { return _record; }
  const DuelSettings& settings() const { return _settings; }

  bool IsMaxCount() const { return _record.BattleCount() >= _settings.vsTimes; }

  // Starts a duel; false, with nothing changed, when the duels are used up or one runs already (a second tap on
  // start must not start another).
  bool StartDuel(int64_t now) {
    if (IsMaxCount() || _record.IsBattle()) return false;
    _record.SetIsBattle(true);
    _record.SetBattleCount(_record.BattleCount() + 1);
    _record.SetBeginBattleTime(static_cast<uint64_t>(std::max<int64_t>(now, 0)));
    _record.SetCurFailCount(-1);
    _record.SetPlayerBallCount(0);
    _record.SetRobotBallCount(0);
    _record.SetRobotNameID(RandomRobotNameId());
    SetRobotIcon();
    SetCurReward();
    // A mode that remembers the free energy keeps it for the whole activity, across its duels.
    if constexpr (requires { _record.SetIsAddStartEnergy(false); }) {
      if (!_traits.remembersStartEnergy) _record.SetIsAddStartEnergy(false);
    }
    return true;
  }

  // Whether the duel just started is to give its free energy. A mode that remembers it gives it once per duel;
  // the others give it with each start that StartDuel granted.
  bool TakeStartEnergy() {
    if constexpr (requires { _record.IsAddStartEnergy(); }) {
      if (_traits.remembersStartEnergy) {
        if (_record.IsAddStartEnergy()) return false;
        _record.SetIsAddStartEnergy(true);
      }
    }
    return true;
  }

  // Time since the duel began; a clock before its start counts none.
  int64_t Elapsed(int64_t now) const {
    return std::max<int64_t>(now - static_cast<int64_t>(_record.BeginBattleTime()), 0);
  }
  int64_t LeftTime(int64_t now) const { return std::max<int64_t>(_settings.vsTime * 1000 - Elapsed(now), 0); }

  // The due time of the robot's next shot; the last interval repeats. None without intervals.
  bool CheckIsCanAddRobot(int64_t now) const {
    if (_settings.cdTime.empty() || !_record.IsBattle()) return false;
    int64_t due = 0;
    const int last = static_cast<int>(_settings.cdTime.size()) - 1;
    for (int i = 0; i <= _record.RobotBallTimes(); ++i) due += _settings.cdTime[static_cast<size_t>(std::min(i, last))];
    if (due > _settings.vsTime) return false;
    return Elapsed(now) >= due * 1000;
  }

  // One shot: an outcome drawn by its weight; one ball when every weight is 0.
  void AddRobotBall() {
    int total = 1 + std::accumulate(_settings.npcWeights.begin(), _settings.npcWeights.end(), 0);
    int balls = 1;
    for (size_t i = 0; i < _settings.npcWeights.size() && i < _settings.npcBalls.size(); ++i) {
      const int weight = _settings.npcWeights[i];
      if (total > 1 && Random::Range(1, total) <= weight) {
        balls = _settings.npcBalls[i];
        break;
      }
      total -= weight;
    }
    _record.SetRobotBallCount(_record.RobotBallCount() + balls);
    _record.SetRobotBallTimes(_record.RobotBallTimes() + 1);
  }

  // Ends a duel whose time is over; its result then waits.
  bool CheckIsCanReceiveAward(int64_t now) {
    if (!_record.IsBattle() || Elapsed(now) < _settings.vsTime * 1000) return false;
    _record.SetIsCanReceiveAward(true);
    _record.SetRobotBallTimes(0);
    _record.SetIsBattle(false);
    return true;
  }

  // A duel level starts: one more try.
  void OnLevelStart() { _record.SetCurFailCount(_record.CurFailCount() + 1); }

  // A duel level is won: 10 balls at the first try, 3 at the second, 1 after; the tries count again.
  int OnLevelWin() {
    const int fails = _record.CurFailCount();
    const int balls = fails > 1 ? 1 : fails == 1 ? 3 : 10;
    _record.SetPlayerBallCount(_record.PlayerBallCount() + balls);
    _record.SetCurFailCount(-1);
    return balls;
  }

  bool PlayerWins() const { return _record.PlayerBallCount() >= _record.RobotBallCount(); }

  // The reward of the waiting result, cleared in every case: a group without a row pays nothing.
  std::vector<std::pair<int, int>> TakeAward() {
    std::vector<std::pair<int, int>> paid;
    if (const auto* reward = CurReward())
      for (size_t i = 0; i < reward->rewardIds.size() && i < reward->nums.size(); ++i)
        paid.emplace_back(reward->rewardIds[i], reward->nums[i]);
    _record.SetIsCanReceiveAward(false);
    return paid;
  }

  // A lost duel's result is shown: it clears without paying.
  void DropResult() { _record.SetIsCanReceiveAward(false); }

  const DuelSettings::Reward* CurReward() const {
    const auto found = _settings.rewards.find(_record.LastRewardGroupId());
    return found == _settings.rewards.end() ? nullptr : &found->second;
  }

  std::string RobotName() const {
    const auto found = _settings.names.find(_record.RobotNameID());
    return found == _settings.names.end() ? "name" : found->second;
  }

  void SetPlayerIcon() { _record.SetPlayerIconId(DrawOther(_settings.vsPhoto, _record.RobotIconId())); }
  void SetRobotIcon() { _record.SetRobotIconId(DrawOther(_settings.vsPhoto, _record.PlayerIconId())); }

 private:
  int RandomRobotNameId() const {
    if (_settings.names.empty()) return 1;
    auto it = _settings.names.begin();
    std::advance(it, Random::Range(0, static_cast<int>(_settings.names.size())));
    return it->first;
  }

  // Never the group of the last duel while another is listed; none without groups.
  void SetCurReward() {
    int drawn = DrawOther(_settings.rewardGroupIds, _record.LastRewardGroupId());
    if (_traits.clampsPrize && !_settings.rewards.empty())
      drawn = std::clamp(drawn, 1, static_cast<int>(_settings.rewards.size()));
    _record.SetLastRewardGroupId(drawn);
  }

  static int DrawOther(const std::vector<int>& ids, int other) {
    std::vector<int> left;
    for (int id : ids)
      if (id != other) left.push_back(id);
    if (left.empty()) return 0;
    Random::Shared().Shuffle(left);
    return left.front();
  }

  const DuelTraits& _traits;
  Record& _record;
  const DuelSettings& _settings;
};

}  // namespace velmora
