#pragma once

#include <cstdint>
#include <string>

#include "framework/utils/common_time.h"

// Timestamps are Unix milliseconds, and their calendar is the universal one.
namespace velmora::CommonUtils3 {

inline constexpr int OneDayMillSecond = 86'400'000;
inline constexpr int OneHourMillSecond = 3'600'000;

using CommonUtils::ConvertDateTimeToTimeStamp;
using CommonUtils::ConvertFromUnixTimestamp;

int GetTotalDays(uint64_t milliseconds);
// Whether the server's date is a later one.
bool IsDayAfter(uint64_t time);
// The midnight that began its day, and one that many days on.
int64_t GetMorningTimestamp(int64_t time);
int64_t GetDaysMorningTimestamp(int64_t time, int day);
DateTime GetServerTime();
// 0 until the server has told its time; asking then sends a heartbeat, at most every 30 seconds.
uint64_t GetLastSyncServerTime();
// 0 for a time outside the years 2020 to 2039.
uint64_t ProcessServerTimeValidate(uint64_t serverTime);

// "01:02:05" below a day; above, "2d 3h" or in full "2d 03:05".
std::string FormatLongToTimeStr(int64_t milliseconds, bool usingFullFormat = false);
// The two largest units: "2d 3h", "1h 30m", and "1m 30s" only with `isShowS`.
std::string FormatPropItemTime(int64_t milliseconds, bool isShowS = false);
// "59s", "30m", "1h30m".
std::string GetLimitTimeNumText(int64_t seconds);
// "59:59" below an hour; above, the nearest number of hours or days.
std::string GetUnlimiteLeftTimeString(int64_t milliseconds);
// "25:01:01"
std::string GetFormatTimeString(int64_t seconds);

}  // namespace velmora::CommonUtils3
