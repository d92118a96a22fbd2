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
// its type, missing for more than a minute of play because the game still holds an older run of it or none; or held,
// with its button at its home missing, hidden, off the screen or under another of the home's buttons while the
// activity's own rules show it. The 3D game holds one run of a type at a time: of those listed, the first that its own
// schedule started and has not closed, or the server's run of the type once no earlier run of it still holds the
// type. Only the frames played online at a home count, as the game asks for the list there, and for a button only
// those at its own home with nothing over it; a skip of the clock counts for nothing.
class ListedRunsWatch {
 public:
  static constexpr int64_t kLongestFrames = 60 * 60;
  // It looks once a second of play, however often it is asked.
  static constexpr int64_t kFramesBetweenLooks = 60;

  // Nothing while every listed run has come and shows its button, or has been missing for less than a minute; what is
  // missing longer otherwise.
  std::optional<std::string> Check(Driver& game);

 private:
  struct Missing {
    std::string run;
    // The frame of the last look that did not find it missing: a run listed between two looks, as after a skip of
    // the clock, has been missing since the first of them.
    int64_t sinceFrame = 0;
  };
  struct Unseen {
    std::string run;
    std::string why;
    // Of play at its home with nothing over the button, since the run was listed.
    int64_t frames = 0;
  };
  // By type.
  std::map<std::string, Missing> _missing;
  std::map<std::string, Unseen> _unseen;
  std::optional<int64_t> _lastCheckFrame;
};

}  // namespace velmora
