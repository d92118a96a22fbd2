#pragma once

namespace velmora {

// The daily features: the challenge calendar and its album, the sign-in, the golden tiles, the shop of daily videos,
// the daily bonus and the small video popups. They fill the lobby's and the level's ports and slots.
void RegisterDaily();

}  // namespace velmora
