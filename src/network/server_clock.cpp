#include "network/server_clock.h"

#include <algorithm>
#include <utility>

#include "engine/timing/clock.h"
#include "framework/core/debug_util.h"

namespace velmora {
namespace {

// How long after a reply the device's clock, or the real time when that clock has been moved, carries it on.
constexpr int64_t kTrustedMilliseconds = 2 * 3600 * 1000;

}  // namespace

void ServerClock::Save(int64_t serverTime) {
  _lastSyncServerTime = serverTime;
  _lastSyncLocalTime = Clock::UnixMilliseconds();
  _lastSyncRealSeconds = Clock::RealSeconds();
  _doubtLogged = false;
}

bool ServerClock::CarriesOn(int64_t deviceNow) const {
  const int64_t sinceSync = deviceNow - _lastSyncLocalTime;
  return sinceSync >= 0 && sinceSync <= kTrustedMilliseconds;
}

bool ServerClock::Known() const { return _lastSyncLocalTime != 0 && CarriesOn(Clock::UnixMilliseconds()); }

int64_t ServerClock::Now() const {
  const int64_t now = Clock::UnixMilliseconds();
  if (_lastSyncLocalTime == 0) return Unsynced(now);
  if (CarriesOn(now)) return now + Offset();

  if (!std::exchange(_doubtLogged, true)) DebugUtil::LogError("时间前调");
  const double sinceSync = Clock::RealSeconds() - _lastSyncRealSeconds;
  // Real time goes back only when the run's clocks are replaced: then the reply's moment is all there is.
  if (sinceSync < 0) return _lastSyncServerTime;
  return _lastSyncServerTime + std::min(static_cast<int64_t>(sinceSync * 1000), kTrustedMilliseconds);
}

int64_t ServerClock::Unsynced(int64_t deviceNow) const {
  // The game's times count from 1970, unsigned: a device's clock set before it stands there, and waits that lie ahead
  // of it are brought back as for any clock set back.
  deviceNow = std::max<int64_t>(deviceNow, 0);
  const double real = Clock::RealSeconds();
  // Real time goes back only when the run's clocks are replaced: what was known of the old ones counts for nothing.
  if (real < _knownAtRealSeconds) _knownAtRealSeconds = -1;
  if (_knownAtRealSeconds < 0) {
    _known = deviceNow;
    _knownAtRealSeconds = real;
  }
  const int64_t earliest = _known + static_cast<int64_t>((real - _knownAtRealSeconds) * 1000);
  if (deviceNow >= earliest) {
    _known = deviceNow;
    _knownAtRealSeconds = real;
    return deviceNow;
  }
  if (!std::exchange(_doubtLogged, true)) DebugUtil::LogError("时间前调");
  return earliest;
}

}  // namespace velmora
