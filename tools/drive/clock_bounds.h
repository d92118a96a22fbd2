#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

class Driver;

// The seconds of a countdown as the bars write it ("29:59", "01:02:05"), or nothing for any other text.
std::optional<int64_t> SecondsOf(const std::string& text);

// What no clock, however it is moved, may make the game show or hold: a count of lives or tickets above its most, or
// a wait for the next one longer than one refill. Read from the models and from the bars on the screen; nothing when
// all is within bounds.
std::optional<std::string> CountOrWaitOutOfBounds(const Driver& game);

// The same, once it has held for more than a second of play: the bars write their texts anew once a second, so after a
// jump of the clock they may read the moment before it until then.
class CountsAndWaitsWatch {
 public:
  std::optional<std::string> Check(const Driver& game);

 private:
  double _outSince = -1;
};

}  // namespace velmora
