#pragma once

#include <cstdint>
#include <string>

namespace velmora {

// The device's start, and its moment in milliseconds by a clock that stands in for the server's: noted with a time
// begun on that clock before any answer from the server, to tell once the server's time is known how far behind it
// stood.
struct DeviceStart {
  std::string boot;
  int64_t at = 0;
};

DeviceStart DeviceStartBy(uint64_t now);

// How far the clock that `start` was noted by stood behind the server's time `now`. In the same start of the device, by
// the moment of that start on each clock, which no setting of the device's clock moves; after another start, or where
// the device does not tell, as far as the device's clock stands behind the server's now: unless it was moved in
// between, that is as far.
int64_t BehindTheServer(const DeviceStart& start, uint64_t now);

}  // namespace velmora
