#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/timing/date_time.h"

// The one way to read the time. Its names say the clock and the unit; the clocks are not interchangeable:
//   device stamps  the local now less the epoch in local time, which is Unix time only while the zone's offset is the
//                  one it had in 1970;
//   server time    Unix time as the server has it (network/server_time.h);
//   server-local   server time moved by the zone's offset of 1970;
//   steady         the game's own running, which the device's clock does not move.
// Unix time by the device's clock is Clock::UnixSeconds and Clock::UnixMilliseconds.
namespace velmora {

inline constexpr int kMillisecondsPerSecond = 1000;
inline constexpr int kSecondsPerMinute = 60;
inline constexpr int kSecondsPerHour = 60 * kSecondsPerMinute;
inline constexpr int kSecondsPerDay = 24 * kSecondsPerHour;

namespace TimeUtils {

// What local clocks showed at the epoch.
DateTime EpochLocalStart();

int64_t DeviceMilliseconds();
int64_t DeviceSeconds();
// The local wall clock, in milliseconds counted from the universal epoch.
int64_t LocalClockMilliseconds();
// For waits of a few seconds: it does not count on from one start to the next.
int64_t SteadyMilliseconds();

// Milliseconds, moved by the offset of 1970.
int64_t ConvertUtcToLocalTimeStamp(int64_t utcTimeStamp);
int64_t ConvertLocalToUtcTimeStamp(int64_t localTimeStamp);

int GetSecondsUTC(DateTime dateTime);
int GetSecondsLocal(DateTime dateTime);
// The universal date of Unix milliseconds.
DateTime GetDateTime(int64_t timeStamp);
// Both show a universal moment in local time.
std::string GetDateTimeString(DateTime utc);
std::string GetDateByTimeStamp(int64_t timeStamp);

// These dates are universal.
DateTime Now();
DateTime ParseTime(int64_t seconds);
DateTime ParseTimeMilliSecond(int64_t milliseconds);
DateTime ParseTimeFromNow(double seconds);
// Seconds until, and seconds since.
double Countdown(DateTime date);
double Countdown(int64_t seconds);
double PastTime(DateTime date);

// Days are seconds divided by 86400.
int GetDayBySeconds(int64_t seconds);
int GetDayInterval(int64_t seconds1, int64_t seconds2);
bool IsSameDay(int64_t seconds1, int64_t seconds2);
// The next universal midnight, in seconds.
int64_t GetTomorrowTimestamp();

std::string GetDateString();
std::string GetTimeStampDateString(int64_t milliseconds, std::string_view format);
// Fills %d, %h, %m and %s, which doubled have two digits. The largest unit present is not reduced: "%h:%mm" may give
// "25:01".
std::string GetTimeString(std::string_view format, int64_t seconds);

// `needCheckOrFill` pads the text with zeros to the format's length. A failure gives EpochLocalStart.
DateTime ParseDataTime(std::string_view time, std::string_view timeFormat, bool needCheckOrFill = false);
// The same, but the format may end in a zone ("Z", "K" or "zzz"): a "Z" gives universal time and an offset local time.
DateTime ParseDataTimeUTC(std::string_view time, std::string_view timeFormat, bool needCheckOrFill = false);

// "62:05"
std::string GetTimeMinutesString(int second);

}  // namespace TimeUtils

// Texts for a count of seconds; a negative one counts as 0.
namespace TimeSpanExtensions {

// "25:01:01"
std::string GetTimeStringByHourMinSec(int64_t seconds);
// "1D:01:01:01"
std::string GetTimeStringByDHMS(int64_t seconds);
// The universal date of Unix seconds: "1970/1/1 00:00:00".
std::string GetDateTimeString(int64_t seconds);

}  // namespace TimeSpanExtensions
}  // namespace velmora
