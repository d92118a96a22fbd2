#pragma once

namespace velmora::ScrewScripts {

// The screw pass, the trophy contest, the duel and the weekly challenge: their activities, config modules, windows,
// entries, home popups and the calls of the screw screens into them.
void RegisterScrewContests();

}  // namespace velmora::ScrewScripts
