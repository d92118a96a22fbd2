#include "network/server_time.h"

#include "framework/utils/time_utils.h"
#include "network/api_manager.h"

namespace velmora::TimeUtils {

uint64_t GetServerMilliseconds() { return APIManager::Instance().GetServerTime(); }

uint64_t GetServerUTCTime() { return GetServerMilliseconds() / kMillisecondsPerSecond; }

uint64_t GetTimeStampServer() {
  return (GetServerMilliseconds() + ConvertUtcToLocalTimeStamp(0)) / kMillisecondsPerSecond;
}

uint64_t GetServerLocalTime() { return GetTimeStampServer(); }

}  // namespace velmora::TimeUtils
