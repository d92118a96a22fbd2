/*
 * Connects the level's screens to code that knows them only through ports. Three small adapters
 * without state pass port calls on to the prop offer, the victory chests and the revive window.
 * RegisterTileScreens puts them in place, hosts the board and registers the window components.
 */
#include "game/tile/screens/register.h"

#include "game/tile/progress/ports.h"
#include "game/tile/screens/hud/collection_target.h"
#include "game/tile/screens/hud/game_main.h"
#include "game/tile/screens/level_board_host.h"
#include "game/tile/screens/loss/failure_windows.h"
#include "game/tile/screens/loss/pause_windows.h"
#include "game/tile/screens/loss/revive_window.h"
#include "game/tile/screens/offers/gift_windows.h"
#include "game/tile/screens/offers/prop_offers.h"
#include "game/tile/screens/victory/victory_chests.h"
#include "game/tile/screens/victory/victory_window.h"
#include "shop/core/ports.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

struct PropOffers : PropOffersPort {
  void Offer(int propId) override { UIPopupPurchasePropController::Offer(propId); }
};

struct ChestsOfTheVictory : VictoryChestsPort {
  void PayAhead() override { VictoryChests::PayAhead(); }
};

struct ReviveShop : ReviveShopPort {
  void PackBought() override {
    // The pack may be bought while no revive window is open; the purchase then changes nothing
    // here.
    const auto window = UIManager::Instance().GetOpenedWindowByPath<UIReviveController>(UIReviveController::kPath);
    if (window) window->BuyBundleSuccessBack();
  }
};

}  // namespace

// Must run before the ports are used or these windows are opened. A new window component of these
// screens has to be added to one of the lists below.
void RegisterTileScreens() {
  reviveShop.Emplace<ReviveShop>();
  propOffers.Emplace<PropOffers>();
  victoryChests.Emplace<ChestsOfTheVictory>();
  HostBoardInLevels();
  RegisterComponents<UIGameMainController, UIGameCollectionTargetController, UIGameCollectionTargetItem>();
  RegisterComponents<UIPopupPauseController, UIGamePauseController, UIReviveController>();
  RegisterComponents<UIGameFailedController, UIGameGoldLevelFailedController, UIGameFailedForDungeonController,
                     UINoMuchCoinController>();
  RegisterComponents<UIPopupPurchasePropController, UIGameGetPropsController>();
  RegisterComponents<UIPromptController, UIGameGetGiftController>();
  RegisterComponents<UIGameVictoryController>();
}

}  // namespace velmora
