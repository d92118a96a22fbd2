#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/timing/date_time.h"

// Stamps and day tests; ui/localization/duration_texts.h writes count-downs. time_utils.h tells the three clocks apart.
namespace velmora::CommonUtils {

// Device stamps, in milliseconds and in seconds.
int64_t GetTimeStamp();
int64_t GetTimeStampSecond();
// Unix milliseconds by the device's clock.
int64_t GetUTCTime();
// The local wall clock, in milliseconds counted from the epoch.
int64_t GetCurTime();
// Milliseconds of the game's own running, for waits of a few seconds: a device clock set back or forward does not move
// it, nor does it count on from one start to the next.
int64_t GetElapsedMilliseconds();

// Milliseconds from the epoch to the reading, whatever its zone.
int64_t ConvertDateTimeToTimeStamp(DateTime date);
// The universal date of Unix milliseconds.
DateTime ConvertFromUnixTimestamp(uint64_t timestamp);
DateTime FormatLongToTimeDate(int64_t timestamp);
// The local date of a device stamp.
DateTime ConvertFromTimestampWithZone(uint64_t timestamp);
// The universal date of Unix seconds.
DateTime Convert2UnixDateTime(uint64_t timestamp);

// Whether Unix milliseconds fall on today's local date.
bool IsSameDayWithToday(uint64_t milliseconds);
// These take seconds, and a day ends at each multiple of 86400 on whatever clock they were read from.
bool IsSameDay(uint64_t time1, uint64_t time2);
bool IsNewDay(uint64_t timePre, uint64_t timeNow);
int64_t GetRemainingTimeToZeroClock(uint64_t curTime);

// "07"
std::string ConvertDateNumber(int number);

}  // namespace velmora::CommonUtils
