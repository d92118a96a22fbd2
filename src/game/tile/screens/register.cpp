#include "game/tile/screens/register.h"

#include "game/tile/screens/hud/collection_target.h"
#include "game/tile/screens/hud/game_main.h"
#include "game/tile/screens/loss/failure_windows.h"
#include "game/tile/screens/loss/pause_windows.h"
#include "game/tile/screens/loss/revive_window.h"
#include "game/tile/screens/offers/gift_windows.h"
#include "game/tile/screens/offers/prop_offers.h"
#include "game/tile/screens/victory/victory_window.h"

namespace velmora {

void RegisterTileScreens() {
  RegisterComponents<UIGameMainController, UIGameCollectionTargetController, UIGameCollectionTargetItem>();
  RegisterComponents<UIPopupPauseController, UIGamePauseController, UIReviveController>();
  RegisterComponents<UIGameFailedController, UIGameGoldLevelFailedController, UIGameFailedForDungeonController,
                     UINoMuchCoinController>();
  RegisterComponents<UIPopupPurchasePropController, UIGameGetPropsController>();
  RegisterComponents<UIPromptController, UIGameGetGiftController>();
  RegisterComponents<UIGameVictoryController>();
}

}  // namespace velmora
