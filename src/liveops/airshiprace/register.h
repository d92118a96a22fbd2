#pragma once

namespace velmora {

// The airship race: its module, activity, windows, entrance and home popup.
void RegisterAirshipRace();

}  // namespace velmora
