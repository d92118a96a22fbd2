#pragma once

namespace velmora {

// The three gift packs and the bee gift packs: their modules, managers, windows, entries and popups.
void RegisterThreeGiftPacks();

}  // namespace velmora
