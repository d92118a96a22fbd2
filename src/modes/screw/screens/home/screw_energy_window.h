#pragma once

#include "shop/window/ui_buy_energy_controller.h"

namespace velmora::ScrewScripts {

// The screw energy window: the tile game's on the screw lives, coins and shop, with no pack below it.
class UIBuyEnergyController : public velmora::UIBuyEnergyController {
 public:
  static const EnergyWindowTraits kTraits;
  static constexpr auto RV_ForEnergy_SCREW = "MONETIZATION_AD_EVENT_PLACEMENT_R_ASK_FOR_ENERGY_SCREW";

  UIBuyEnergyController() : velmora::UIBuyEnergyController(kTraits) {}
};

}  // namespace velmora::ScrewScripts
