#pragma once

#include <cstdint>

// The server's time as the connection carries it on between replies (server_clock.h). time_utils.h tells it apart from
// the device's clocks.
namespace velmora::TimeUtils {

uint64_t ServerMilliseconds();
uint64_t ServerSeconds();
// Server time moved by the zone's offset of 1970.
uint64_t ServerLocalSeconds();

}  // namespace velmora::TimeUtils
