#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Count-downs and durations, their units in the player's language.
namespace velmora {
namespace CommonUtils {

// "04:59", "03:04:59", "2d" or "2d 03h".
std::string DisplayTimeStr(int second);
// The time left until a server second, or `finishStr` once none is.
std::string CountDown(int64_t endSeconds, bool& isCountEnd, std::string_view finishStr = {});
// "03:04:59" below a day; above, "2d 3h", or in full "2d 03:04".
std::string FormatLongToTimeStr(int64_t milliseconds, bool usingFullFormat = false);
// Equal for two durations exactly when FormatLongToTimeStr writes them alike, so that a timer can skip making a text
// that cannot have changed.
int64_t TimeTextKey(int64_t milliseconds, bool usingFullFormat = false);
// The same, except that the short form leaves out zero hours: "04:59".
std::string FormatLongToTimeStrMin(int64_t milliseconds, bool usingFullFormat = false);

}  // namespace CommonUtils

namespace TimeUtils {

// The largest unit ("3h"), or else the two largest ("03:20").
std::string GetTimeString(int second, bool shortStr = false);

}  // namespace TimeUtils
}  // namespace velmora
