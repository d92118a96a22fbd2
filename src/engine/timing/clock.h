#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/timing/date_time.h"

namespace velmora {

// How long the device has been on, the time asleep included: a clock that the player cannot set. `boot` names the
// device's start that it counts from, and is empty where the device does not tell.
struct Uptime {
  std::string boot;
  int64_t milliseconds = 0;
};

// Where every reading of time comes from.
class ClockSource {
 public:
  virtual ~ClockSource() = default;

  // Never goes back, whatever is done to the device's clock.
  virtual double RealSeconds() const = 0;
  virtual DateTime UtcNow() const = 0;
  // The device's zone at that moment: a zone's offset changes over the years.
  virtual TimeSpan UtcOffsetAt(DateTime utc) const = 0;
  virtual Uptime SinceBoot() const = 0;
};

// A clock that moves only when it is told to.
class ManualClock final : public ClockSource {
 public:
  double RealSeconds() const override { return _realSeconds; }
  DateTime UtcNow() const override;
  TimeSpan UtcOffsetAt(DateTime utc) const override;
  // Runs on with the real seconds. No boot is named until one is set.
  Uptime SinceBoot() const override;

  void Advance(double seconds) { _realSeconds += seconds; }
  // Moves the device's clock alone, as a player can in the settings.
  void SetUtcNow(DateTime utc);
  void SetUtcOffset(TimeSpan offset, std::optional<TimeSpan> offsetIn1970 = std::nullopt);
  // As if the device had started `seconds` ago, the start named `boot`.
  void SetUptime(std::string boot, double seconds);

 private:
  double _realSeconds = 0;
  DateTime _utcAtStart{2025, 6, 11, 12, 0, 0};
  TimeSpan _offset;
  TimeSpan _offsetIn1970;
  std::string _boot;
  double _bootedAtRealSeconds = 0;
};

// The clocks of this run: the machine's own, until UseManual is called.
namespace Clock {

// Changes to a fresh hand-stepped clock.
ManualClock& UseManual();
void UseSystem();
// Null while the machine's clock is in use.
ManualClock* Manual();

// Since the program started.
double RealSeconds();
DateTime UtcNow();
int64_t UnixSeconds();
int64_t UnixMilliseconds();
TimeSpan UtcOffset();
TimeSpan UtcOffsetAt(DateTime utc);
Uptime SinceBoot();

}  // namespace Clock

}  // namespace velmora
