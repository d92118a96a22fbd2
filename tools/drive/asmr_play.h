#pragma once

#include <string>
#include <vector>

#include "drive/driver.h"

namespace velmora {

// How a care level went when played by taps: finished, or why the player could not go on.
struct AsmrReplay {
  bool finished = false;
  std::string failure;
  // The gestures made, in order: "tap", "drag", "rub", "pinch", "video".
  std::vector<std::string> gestures;
};

// Makes the gesture that the running care level waits for, if it can be made now, and names it: "tap", "drag", "rub",
// "pinch" or "video". Empty when no level runs or nothing can be done yet.
std::string AnswerCareStep(Driver& game);
// Enters the level and plays it by taps, drags, rubs and pinches where its camera shows their targets, until its
// result window shows. Its content must be on the device.
AsmrReplay PlayAsmrLevel(Driver& game, int levelId, double patience = 120);
// Plays the level that is running to its result window or, when `untilStep` is given, until that step (from 1) runs.
AsmrReplay PlayRunningAsmrLevel(Driver& game, double patience = 120, int untilStep = 0);
// From the mode's lobby as a new player sees it: skips its intro once the skip button shows, and waits for the guide
// to its first level.
void PassAsmrIntro(Driver& game);
// Plays the level that has been entered to its end, collects its reward and waits to be home.
void PlayAsmrLevelHome(Driver& game);
// The player has played this many tile levels and finished the first creature levels; the intro has been seen.
void SetAsmrProgress(int played, int finished);
// Downloads a level's content, when it is not on the device, and waits for it. False when it failed.
bool FetchAsmrLevel(Driver& game, int levelId);
// Plays every level of the table to its end, one after the other, and prints how each went. True when all ended.
bool CheckAsmrLevels(const DriveOptions& options);

}  // namespace velmora
