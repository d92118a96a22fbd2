#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "economy/core/resource_id.h"
#include "network/analytics/game_bi_manager.h"

namespace velmora {

// The rules of a mode's lives: they come back in steps up to a cap, rewards may push them some way above it, and while
// unlimited time runs none is spent. Times are milliseconds of the device's clock. A mode says where they are kept.
class Lives {
 public:
  virtual ~Lives() = default;

  int MaxEnergy() const;
  int MaxEnergyNum() const { return MaxEnergy(); }
  int MaxUserExtraEnergy() const;
  int EnergyNumber() const { return Load().energy; }
  bool IsEnergyFull() const { return EnergyNumber() >= MaxEnergy(); }
  bool IsEnergyEmpty() const { return EnergyNumber() < 1 && !IsEnergyUnlimited(); }

  // False for a negative count.
  bool SetEnergy(int num);
  void SetEnergyFull();
  bool AddEnergy(int addNum, const ItemChangeReasonArgs& reason, bool ignoreBi = false);
  bool CostEnergy(int costNum, const ItemChangeReasonArgs& reason);

  int64_t LeftAutoAddEnergyTime() const;
  int64_t MilisecondsBeforeEnergyFull() const;
  // Starts the wait for the next life if none has ever begun.
  bool IsTimeToAutoAddEnergy();
  void AutoAddEnergy();
  void StorageAutoAddEnergyTime(int64_t timeStamp);

  bool IsEnergyUnlimited() const { return EnergyUnlimitedLeftTime() > 0; }
  int64_t EnergyUnlimitedLeftTime() const;
  void AddEnergyUnlimitedTime(int64_t timeMillSecond, const ItemChangeReasonArgs& reason, bool ignoreBi = false);
  void SetEnergyUnlimitedTimeDirectly(int64_t timeMillSecond);
  // The bars show this much less than is left, until the reward has flown to them.
  void SetEnergyUnlimitedTimeDelay(int64_t timeMillSecond);
  int64_t UnlimitedDelayShowTime() const { return _unlimitedDelayShowTime; }
  int64_t EnergyUnlimitedLeftShowTime() const;
  // As of the last frame.
  bool IsEnergyUnlimitedState() const { return _wasUnlimited; }

 protected:
  struct Record {
    int energy = 0;
    // When the wait for the next life began.
    int64_t lastAddEnergyTime = 0;
    int64_t unlimitedEndSeconds = 0;
    // The clock at the last check while unlimited time ran (0 in a record kept before it was): a later moment than now
    // shows that the clock went back at least that far while the game was closed.
    int64_t lastCheckTime = 0;
    // The whole seconds of unlimited time moved back with the clock: a clock that then runs ahead gives them back, and
    // never more.
    int64_t unlimitedSecondsMovedBack = 0;
    // Of those, the seconds that the clock was behind the server's when the unlimited time was given. A start cannot
    // tell them from the time the game was closed: they wait for the server's time.
    int64_t unlimitedSecondsBehindTheServer = 0;

    bool operator==(const Record&) const = default;
  };

  virtual Record Load() const = 0;
  virtual void Save(const Record& record) = 0;

  // The record as a mode's saved home keeps it: each mode's home names its fields alike.
  template <class Home>
  static Record RecordOf(const Home& home) {
    return {home.Energy(),
            home.LastAddEnergyTime(),
            home.UnlimitEnergyEndUTCTimeInSeconds(),
            home.LastEnergyCheckTime(),
            home.UnlimitedSecondsMovedBack(),
            home.UnlimitedSecondsBehindTheServer()};
  }
  template <class Home>
  static void Keep(const Record& record, Home& home) {
    home.SetEnergy(record.energy);
    home.SetLastAddEnergyTime(record.lastAddEnergyTime);
    home.SetUnlimitEnergyEndUTCTimeInSeconds(record.unlimitedEndSeconds);
    home.SetLastEnergyCheckTime(record.lastCheckTime);
    home.SetUnlimitedSecondsMovedBack(record.unlimitedSecondsMovedBack);
    home.SetUnlimitedSecondsBehindTheServer(record.unlimitedSecondsBehindTheServer);
  }
  // The id under which changes are reported.
  virtual ResourceId Resource() const = 0;
  virtual int Setting(std::string_view key) const;
  // Under which the lives that came back by themselves are reported.
  virtual ItemChangeReason RefillReason() const { return ItemChangeReason::TimeEnergy; }
  // The cap while something, such as a mode's gold pass, raises it.
  virtual std::optional<int> RaisedCap() const { return std::nullopt; }

  // Once a frame. Its checks run when the record has changed, when the clock reaches a life's return or the end of
  // unlimited time or is set back, and otherwise once a second of the clock, which takes up a changed setting or cap.
  void Tick();

 private:
  // A clock that goes back, while the game runs or while it is closed, gives or takes nothing: the wait for the next
  // life and the unlimited time left stay as they were, and a wait begun at a later moment than now begins now. Put
  // right again, the clock leaves the unlimited time that was left, up to what its going back took: while the game
  // runs, by the real time passed; after a start, or once the server's copy has been taken, a jump forward up to the
  // latest moment that the record saw counts as no time passed. What the clock was behind the server's when the time
  // was given comes back after a start only once the server's time is known, by as much as the clock has come nearer
  // to it: on a clock that stays behind, the time the game was closed is time passed.
  void KeepWaitsOnAClockSetBack(int64_t now);
  // After a start, by how much the clock has come nearer to the server's since the record's last check.
  void TakeWhatTheServersTimeGivesBack(Record& record);
  // A new end of unlimited time is saved with the moment it was set at: the moment of a later check is kept only with
  // the next save, which may not come before the game is killed. Set while the device's clock is behind the server's,
  // it counts that much as moved back.
  static void SeenWithTheEnd(Record& record, int64_t now);
  // The clock's moment at which the checks must run again, at most a second after `now`.
  int64_t NextCheck(const Record& record, int64_t now) const;
  int64_t RefillStep() const;
  void Announce(int change) const;
  void Report(int64_t amount, int64_t current, const ItemChangeReasonArgs& reason) const;

  int64_t _unlimitedDelayShowTime = 0;
  bool _wasUnlimited = false;
  // What the checks last ran on, and when they run again.
  Record _checked;
  int64_t _checkedAt = 0;
  double _checkedAtRealSeconds = -1;
  int64_t _checkAgainAt = 0;
  // How many times the server's copy had replaced the profile at the last check.
  int _copiesTaken = 0;
  // From a start on a record that ran unlimited time given on a clock behind the server's until the server's time is
  // known.
  bool _waitsForTheServersTime = false;
};

}  // namespace velmora
