#pragma once

#include "engine/data/json.h"

namespace velmora {

// What the packer asks of every mode's three-gift module: each pack has a row and as many amounts as items.
void CheckThreeGiftPackModule(const Json& table);

// The three gift packs and the bee gift packs: their modules, managers, windows, entries and popups.
void RegisterThreeGiftPacks();

}  // namespace velmora
