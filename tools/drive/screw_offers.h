#pragma once

namespace velmora {

class Driver;

// In the lobby: lists the screw mode's sand treasure, three gift pack and circus gift as open for
// the next hours, each in a run of its own, for a player who has passed `passed` screw levels; the local server lists
// them so from then on.
void ListScrewOffers(Driver& game, int passed = 12);

}  // namespace velmora
