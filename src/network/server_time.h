#pragma once

#include <cstdint>

// The server's time as the connection carries it on between replies (server_clock.h). time_utils.h tells it apart from
// the device's clocks.
namespace velmora::TimeUtils {

// Server time, in milliseconds and in seconds.
uint64_t GetServerMilliseconds();
uint64_t GetServerUTCTime();
// Both are server-local seconds: server time moved by the zone's offset of 1970.
uint64_t GetTimeStampServer();
uint64_t GetServerLocalTime();

}  // namespace velmora::TimeUtils
