#pragma once

namespace velmora {

class Driver;
class PassActivity;
struct PassTraits;

// A player who may take part in the passes: one who has played this many levels.
inline constexpr int kPassPlayedLevels = 20;

// Lets the player take part, moves the clocks on until the pass's season is open, and waits for its entrance.
PassActivity& OpenPassSeason(Driver& game, const PassTraits& traits);
// Sets the season's wins as if so many normal levels had been won, and shows the lobby's entrances again.
void SetPassWins(Driver& game, const PassTraits& traits, int wins);

}  // namespace velmora
