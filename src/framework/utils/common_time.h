#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/timing/date_time.h"

// Conversions of stamps and day tests; ui/localization/duration_texts.h writes count-downs. The time itself is read
// through TimeUtils (time_utils.h).
namespace velmora::CommonUtils {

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
// Whether they fall on a local date before today's: a moment that a clock set back has not reached yet is not.
bool IsBeforeToday(uint64_t milliseconds);
// Whether they fall on a local date after tomorrow's: a moment that only a clock run ahead and put right could leave.
bool IsAfterTomorrow(uint64_t milliseconds);
// These take seconds, and a day ends at each multiple of 86400 on whatever clock they were read from, as in
// TimeUtils::IsSameDay.
bool IsNewDay(uint64_t timePre, uint64_t timeNow);
int64_t GetRemainingTimeToZeroClock(uint64_t curTime);

// "07"
std::string ConvertDateNumber(int number);

}  // namespace velmora::CommonUtils
