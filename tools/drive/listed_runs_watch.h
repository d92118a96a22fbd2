#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace velmora {

class Driver;

// Whether the home of a mode is on the screen, where the game asks for the list of activities again and again.
bool IsAtAHome();

// What a player who stays at a home must never meet: an activity that the server lists, and that the game knows by
// its type, missing for more than a minute of play because the game still holds an older run of it or none. Only the
// frames played online at a home count, as the game asks for the list there; a skip of the clock counts for nothing.
class ListedRunsWatch {
 public:
  static constexpr int64_t kLongestFrames = 60 * 60;

  // Nothing while every listed run has come, or has been missing for less than a minute; the types missing longer
  // otherwise.
  std::optional<std::string> Check(Driver& game);

 private:
  struct Missing {
    std::string run;
    // The frame of the last check that did not find it missing: a run listed between two checks, as after a skip of
    // the clock, has been missing since the first of them.
    int64_t sinceFrame = 0;
  };
  // By type.
  std::map<std::string, Missing> _missing;
  std::optional<int64_t> _lastCheckFrame;
};

}  // namespace velmora
