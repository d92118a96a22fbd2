#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "drive/driver.h"
#include "drive/monkey.h"

namespace velmora {

// Writes a line to the pipe that a child game's parent reads, its own line breaks folded into bars.
void SendToParent(int out, std::string line);

// What a run of kills found.
struct KillReport {
  int kills = 0;
  // Of those, the ones that came while a purchase was under way.
  int killsWhileBuying = 0;
  // Starts after a kill that read the saved profile. The others were killed before they got so far.
  int restarts = 0;
  // The longest stretch of play that a restart did not find, in seconds.
  double mostSecondsLost = 0;
  // Taken by the store, and booked by the game, over the whole run.
  int purchasesCharged = 0;
  int purchasesBooked = 0;
  // Charged, and after the last start still neither booked nor delivered.
  int purchasesLost = 0;
  // Through faults: the frames played before the last start.
  bool throughFaults = false;
  int framesPlayed = 0;
  // Anything that must never happen, a line each.
  std::vector<std::string> faults;

  bool Passed() const { return faults.empty(); }
  std::string Summary() const;
};

// Plays on one data folder in a child process at a time, at random in the mode and buying that mode's coins now and
// then, and kills it with SIGKILL at a moment that the seed chooses, as often as asked. Each start after a kill must
// find the profile as it was at some moment of the last two seconds of play. A last start, which is not killed, must
// deliver every purchase charged. Each start is described on the log, if there is one.
KillReport KillAndRestart(const DriveOptions& options, int kills, std::ostream* log = nullptr,
                          MonkeyMode mode = MonkeyMode::Any);

// The monkey through faults: plays on one data folder in a child process at a time, as KillAndRestart does, for that
// many frames in all, while the disk fills, the store turns read-only and answers are lost or cut after the server
// acted, each for a while at random; each life is killed or quits. A last start with no fault must deliver every
// purchase charged, and book none twice.
KillReport PlayThroughFaults(const DriveOptions& options, int frames, std::ostream* log = nullptr,
                             MonkeyMode mode = MonkeyMode::Any);

}  // namespace velmora
