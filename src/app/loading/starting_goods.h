#pragma once

namespace velmora {

// What a new player begins with: once for an installation, and the screw mode's share once for a profile.
void GrantStartingGoods();

}  // namespace velmora
