#pragma once

#include "home/lobby/lobby_kinds.h"
#include "home/sidebars/aux_item_base.h"

namespace velmora::ScrewScripts {

// An entry in a side bar of the screw home. An activity's entry sets its key for its bar in its Awake, after the
// base's, decides its own visibility in UpdateUI, and opens its window in OnButtonClick after the base's click.
class SMAux_ItemBase : public Aux_ItemBase {};

}  // namespace velmora::ScrewScripts
