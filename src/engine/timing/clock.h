#pragma once

#include <cstdint>
#include <optional>

#include "engine/timing/date_time.h"

namespace velmora {

// Where every reading of time comes from.
class ClockSource {
 public:
  virtual ~ClockSource() = default;

  // Never goes back, whatever is done to the device's clock.
  virtual double RealSeconds() const = 0;
  virtual DateTime UtcNow() const = 0;
  // The device's zone at that moment: a zone's offset changes over the years.
  virtual TimeSpan UtcOffsetAt(DateTime utc) const = 0;
};

// A clock that moves only when it is told to.
class ManualClock final : public ClockSource {
 public:
  double RealSeconds() const override { return _realSeconds; }
  DateTime UtcNow() const override;
  TimeSpan UtcOffsetAt(DateTime utc) const override;

  void Advance(double seconds) { _realSeconds += seconds; }
  // Moves the device's clock alone, as a player can in the settings.
  void SetUtcNow(DateTime utc);
  void SetUtcOffset(TimeSpan offset, std::optional<TimeSpan> offsetIn1970 = std::nullopt);

 private:
  double _realSeconds = 0;
  DateTime _utcAtStart{2025, 6, 11, 12, 0, 0};
  TimeSpan _offset;
  TimeSpan _offsetIn1970;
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

}  // namespace Clock

}  // namespace velmora
