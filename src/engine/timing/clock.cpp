/*
 * Answers each question about time from one of two sources: the system's clocks, or a manual clock
 * that code steps by hand. The functions in Clock ask for the source on every call, so a switch
 * takes effect at once. The manual clock keeps one count of real seconds and stores its date and
 * boot time relative to it, so that Advance moves them all together.
 */
#include "engine/timing/clock.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <utility>

#include "engine/timing/time.h"

namespace velmora {
namespace {

class SystemClock final : public ClockSource {
 public:
  double RealSeconds() const override {
    // Set by the first call, which therefore reads about 0; the steady clock is unaffected by
    // changes to the date.
    static const auto kStart = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
  }

  DateTime UtcNow() const override {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, TimeSpan::kTicksPerSecond>>;
    const auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime::UnixEpoch() + TimeSpan(sinceEpoch.count());
  }

  TimeSpan UtcOffsetAt(DateTime utc) const override {
    const std::time_t seconds = utc.ToUnixSeconds();
    std::tm local{};
    localtime_r(&seconds, &local);
    return TimeSpan(local.tm_gmtoff * TimeSpan::kTicksPerSecond);
  }

  Uptime SinceBoot() const override {
    // Read once, since the id stays the same until the device restarts. If it cannot be read, the
    // uptime is left empty.
    static const std::string kBoot = [] {
      std::string boot;
      std::ifstream("/proc/sys/kernel/random/boot_id") >> boot;
      return boot;
    }();
    timespec now{};
    if (kBoot.empty() || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return {};
    return {kBoot, int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000};
  }
};

ManualClock* manual = nullptr;

const ClockSource& Source() {
  // Never deleted, so that the time can still be read while other statics are destroyed at exit.
  static const auto* const kSystem = new SystemClock;
  if (manual) return *manual;
  return *kSystem;
}

}  // namespace

DateTime ManualClock::UtcNow() const { return _utcAtStart.AddSeconds(_realSeconds); }

TimeSpan ManualClock::UtcOffsetAt(DateTime utc) const { return utc.Year() <= 1970 ? _offsetIn1970 : _offset; }

// Set to 12:00:00 at real second 30, the start becomes 11:59:30, and ten seconds later the clock
// reads 12:00:10.
void ManualClock::SetUtcNow(DateTime utc) { _utcAtStart = utc.AddSeconds(-_realSeconds); }

Uptime ManualClock::SinceBoot() const {
  if (_boot.empty()) return {};
  return {_boot, static_cast<int64_t>((_realSeconds - _bootedAtRealSeconds) * 1000)};
}

void ManualClock::SetUptime(std::string boot, double seconds) {
  _boot = std::move(boot);
  // May lie before zero: 40 seconds of uptime set at real second 10 gives -30, and SinceBoot still
  // returns 40000.
  _bootedAtRealSeconds = _realSeconds - seconds;
}

void ManualClock::SetUtcOffset(TimeSpan offset, std::optional<TimeSpan> offsetIn1970) {
  _offset = offset;
  _offsetIn1970 = offsetIn1970.value_or(offset);
}

ManualClock& Clock::UseManual() {
  static auto* const kClock = new ManualClock;
  *kClock = {};
  // The same object serves every call, so earlier pointers to it see the fresh state. Time is
  // reset after the switch because the two sources' real seconds do not continue each other.
  manual = kClock;
  Time::Reset();
  return *manual;
}

void Clock::UseSystem() {
  manual = nullptr;
  Time::Reset();
}

ManualClock* Clock::Manual() { return manual; }
double Clock::RealSeconds() { return Source().RealSeconds(); }
DateTime Clock::UtcNow() { return Source().UtcNow(); }
int64_t Clock::UnixSeconds() { return UtcNow().ToUnixSeconds(); }
int64_t Clock::UnixMilliseconds() { return UtcNow().ToUnixMilliseconds(); }
TimeSpan Clock::UtcOffset() { return UtcOffsetAt(UtcNow()); }
TimeSpan Clock::UtcOffsetAt(DateTime utc) { return Source().UtcOffsetAt(utc); }
Uptime Clock::SinceBoot() { return Source().SinceBoot(); }

}  // namespace velmora
