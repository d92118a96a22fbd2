#pragma once

namespace velmora {

// The endless sea, the endless music and the endless treasure: modules, managers, windows, entries and popups.
void RegisterEndlessOffers();

// The two line modules, for RegisterEndlessOffers.
void RegisterEndlessLineModules();

}  // namespace velmora
