#pragma once

#include <string>

namespace velmora {

class ActivityLevelRushManager;
class ActivityMushroomManager;
class SandTreasureActivity;
class Driver;
class StreakLadderActivity;
struct StreakLadderTraits;

// A player who has played this many levels sees and may climb the ladders.
inline constexpr int kStreakPlayedLevels = 5;
// And this many the sand treasure.
inline constexpr int kSandPlayedLevels = 10;

// Lets the player take part, moves the clock on until the ladder's run is open and unlocked, and shows the lobby's
// entrances again.
StreakLadderActivity& OpenStreakLadder(Driver& game, const StreakLadderTraits& traits);
// Puts the ladder on that layer, as if won there, with the map shown up to `lastShown`.
void SetStreakLayer(Driver& game, const StreakLadderTraits& traits, int layer, int lastShown);

// The same for the level rush; `seen` marks its window as shown once, from when its wins count.
ActivityLevelRushManager& OpenLevelRush(Driver& game, bool seen = true);
// The same for the baskets; `seen` marks their first popup as shown.
ActivityMushroomManager& OpenBaskets(Driver& game, bool seen = true);
// The same for the sand treasure, open for a player of `played` levels, or only shown below its opening level.
// `joined` counts the player in, with the guide of the first visit seen.
SandTreasureActivity& OpenSandTreasure(Driver& game, bool joined = true, int played = kSandPlayedLevels);
// Lists a run of either mode's sand treasure, as the server would, that began two hours ago and ends in `hoursLeft`
// hours; at 0 it ended half an hour ago and is in its reward time, which lasts two hours from now.
void ListSandRun(Driver& game, SandTreasureActivity& treasure, const std::string& id, int hoursLeft = 1);
// Digs the first item of the layer being dug, and every third of the board's first `cells` cells.
void DigSome(SandTreasureActivity& treasure, int cells);

}  // namespace velmora
