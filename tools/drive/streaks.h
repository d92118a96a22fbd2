#pragma once

namespace velmora {

class ActivityLevelRushManager;
class ActivityMushroomManager;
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

// The same for the level rush; `seen` marks its window as shown once, from when its wins count.
ActivityLevelRushManager& OpenLevelRush(Driver& game, bool seen = true);
// The same for the baskets; `seen` marks their first popup as shown.
ActivityMushroomManager& OpenBaskets(Driver& game, bool seen = true);

}  // namespace velmora
