#pragma once

#include <cstdint>
#include <string>

// An activity's moments against the server's clock, in milliseconds, for the activities of every mode.
namespace velmora::ActivityClock {

// The server's time now.
uint64_t Now();
// The time left until the moment; 0 once it has passed.
int64_t Until(uint64_t moment);
// The same as a countdown's text.
std::string UntilText(uint64_t moment);
// Whole days from the start until the moment, or until now when the moment is not above 0.
int DayNumber(uint64_t start, int64_t moment);

}  // namespace velmora::ActivityClock
