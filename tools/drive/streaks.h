#pragma once

namespace velmora {

class Driver;
class StreakLadderActivity;
struct StreakLadderTraits;

// A player who has played this many levels sees and may climb the ladders.
inline constexpr int kStreakPlayedLevels = 5;

// Lets the player take part, moves the clock on until the ladder's run is open and unlocked, and shows the lobby's
// entrances again.
StreakLadderActivity& OpenStreakLadder(Driver& game, const StreakLadderTraits& traits);
// Puts the ladder on that layer, as if won there, with the map shown up to `lastShown`.
void SetStreakLayer(Driver& game, const StreakLadderTraits& traits, int layer, int lastShown);

}  // namespace velmora
