#include "network/server_clock.h"

#include <utility>

#include "engine/timing/clock.h"
#include "framework/core/debug_util.h"

namespace velmora {

void ServerClock::Save(int64_t serverTime) {
  _lastSyncServerTime = serverTime;
  _lastSyncLocalTime = Clock::UnixMilliseconds();
  _doubtLogged = false;
}

int64_t ServerClock::Now() const {
  constexpr int64_t kTrustedMilliseconds = 2 * 3600 * 1000;

  const int64_t now = Clock::UnixMilliseconds();
  const int64_t sinceSync = now - _lastSyncLocalTime;
  if (sinceSync >= 0 && (_lastSyncLocalTime == 0 || sinceSync <= kTrustedMilliseconds)) return now + Offset();

  if (!std::exchange(_doubtLogged, true)) DebugUtil::LogError("时间前调");
  return _lastSyncServerTime;
}

}  // namespace velmora
