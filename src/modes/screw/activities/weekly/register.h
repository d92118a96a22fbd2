#pragma once

namespace velmora::ScrewScripts {

// The screw weekly challenge: its windows, its collect widget, the screw screens' port into it and its home popup.
void RegisterScrewWeekly();

}  // namespace velmora::ScrewScripts
