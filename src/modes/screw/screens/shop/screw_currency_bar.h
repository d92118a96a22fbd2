#pragma once

#include <vector>

#include "home/lobby/window/ui_resources_group_controller.h"

namespace velmora::ScrewScripts {

// The screw home's row of currency bars: screw coins, energy, keys and collect keys. The screw shop holds one too,
// whose "+" buttons stay unbound; while the shop is open the home's row hides its own, and shows them again in the
// frame that the shop's way out leaves it unseen, a frame or more before the shop closes.
class UIResourcesGroupController : public velmora::UIResourcesGroupController {
 public:
  void InitForHomeUI() override;
  void InitFromShop() { isOpenShop = true; }

 private:
  Currencies Shown() const override;
  const Lives& GetLives() const override;
  bool InLevel() const override;
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnShopOpened();
  void OnShopClosed();

  // Coins, keys and energy, in that order; empty in the shop's own row.
  std::vector<Ref<Button>> btnList;
};

}  // namespace velmora::ScrewScripts
