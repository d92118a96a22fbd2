#pragma once

#include <cstdint>

namespace velmora {

// The server's time, carried on by the device's clock between replies. Everything is in milliseconds since 1970.
class ServerClock {
 public:
  void Save(int64_t serverTime);
  // The device's time until the first reply, but never before 1970 nor earlier than the latest time it has read and
  // the real time since: a device's clock set back under the game makes nothing that the server dated come back.
  // While the device's clock is behind the last reply's moment or over two hours past it, it carries on from that
  // reply by the real time since, for two hours at most, and then stands: moving the clock gains a player nothing,
  // and a countdown neither jumps nor stands until the next reply.
  int64_t Now() const;
  // Whether Now() is the server's time carried on from a reply, rather than a stand-in that may lie behind it.
  bool Known() const;

  int64_t LastSyncServerTime() const { return _lastSyncServerTime; }
  int64_t LastSyncLocalTime() const { return _lastSyncLocalTime; }
  int64_t Offset() const { return _lastSyncServerTime - _lastSyncLocalTime; }

 private:
  int64_t Unsynced(int64_t deviceNow) const;
  // Whether the device's clock has run on from the last reply's moment for no more than the time it is trusted.
  bool CarriesOn(int64_t deviceNow) const;

  int64_t _lastSyncServerTime = 0;
  int64_t _lastSyncLocalTime = 0;
  double _lastSyncRealSeconds = 0;
  // Before the first reply: the latest time known, and the real seconds at which it was.
  mutable int64_t _known = 0;
  mutable double _knownAtRealSeconds = -1;
  // The clock is read many times a frame; one line in the log is enough.
  mutable bool _doubtLogged = false;
};

}  // namespace velmora
