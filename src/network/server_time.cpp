/*
 * Reads the connection's server time in milliseconds and derives the second counts from it by
 * integer division, so 1999 ms gives 1.
 */
#include "network/server_time.h"

#include "framework/utils/time_utils.h"
#include "network/api_manager.h"

namespace velmora::TimeUtils {

uint64_t ServerMilliseconds() { return APIManager::Instance().GetServerTime(); }

uint64_t ServerSeconds() { return ServerMilliseconds() / kMillisecondsPerSecond; }

uint64_t ServerLocalSeconds() {
  return (ServerMilliseconds() + ConvertUtcToLocalTimeStamp(0)) / kMillisecondsPerSecond;
}

}  // namespace velmora::TimeUtils
