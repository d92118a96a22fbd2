#pragma once

namespace velmora {

class Driver;

// Whether a guide's window is up, rather than waiting for its target.
bool SeesGuide(const Driver& game);
// Does what the guide on screen asks: taps where it points, or anywhere when any tap ends it. False if no guide shows.
bool FollowGuide(Driver& game);

}  // namespace velmora
