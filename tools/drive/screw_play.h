#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "drive/driver.h"
#include "modes/screw/core/level/level_data.h"

namespace velmora {

namespace ScrewScripts {
class ScrewItemData;
}

// Plays the current screw level of the profile, or the given level file in its place, by tapping the screws of those
// ids in turn where the level camera shows them. Each tap waits until its screw can be taken. The ending, or why the
// taps could not go on. The level's windows stand aside from then on, for the rest of the run: the board plays alone.
struct ScrewReplay {
  bool won = false;
  std::string failure;  // Empty when won.
};
ScrewReplay ReplayScrewLevel(Driver& game, int levelNumber, const std::vector<int>& screwIds,
                             const std::optional<ScrewScripts::LevelDataNew>& file = std::nullopt);

// The same taps on the level that is being played, with its windows as they come; it stays as it ends.
ScrewReplay TapScrews(Driver& game, const std::vector<int>& screwIds);

// One tap where the level camera shows that screw.
void TapScrew(Driver& game, ScrewScripts::ScrewItemData& screw);

// The number of the screw level being played; 0 outside one.
int PlayingScrewLevel();
// Taps each start notice and unlock popup away, one after another, until the level is in play or `reached` holds.
void PastScrewNotices(Driver& game, const std::function<bool()>& reached = {});
// Waits for that screw level to be played and wins it by taps with the solver's moves on the file that it plays.
ScrewReplay WinScrewLevel(Driver& game, int level);
// Loses the level being played by taps: on a board as it was dealt, the taps that the rules find to lose it; otherwise,
// or after them, the screws that no box can take first, into the spare holes, until they are full. Waits for the
// failure window; false when the level did not fail.
bool LoseScrewLevel(Driver& game);
// Clears the screw level being played, past its notices, and returns at the moment of victory: with the solver's way
// through its file while no screw has left the board, and after a revive by taking first the screws that a box takes.
// Throws when the level does not end in a win.
void SolveScrewLevel(Driver& game);
// Takes one screw that a tap would take now, one that a box takes if there is any; its id, or 0 when none went.
int TakeAScrew(Driver& game);
// Loses the screw level being played, past its notices, and returns once its revive is offered; throws otherwise.
void FailScrewLevel(Driver& game);
// Leaves the level being played for the screw home through its pause and settlement.
void LeaveScrewLevelForHome(Driver& game);

}  // namespace velmora
