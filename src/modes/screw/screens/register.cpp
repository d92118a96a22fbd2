/*
 * Joins the screw screens to code that reaches them by a registered name or through a port.
 * Component and window classes go in under string names, a running level opens and closes its
 * windows through an adapter, the home popup queue gets a condition for each slot and sometimes
 * the arguments to open with, and the first-purchase window buys through the screw store.
 * RegisterScrewScreens does all of this in one pass; WireScrewLevelWindows can also be called
 * alone to put the level adapter back. The adapters have no fields and look their managers up at
 * the time of a call.
 */
#include "modes/screw/screens/register.h"

#include "account/mail/mail_window.h"
#include "engine/scene/component_class.h"
#include "liveops/firstpaypack/first_pay_pack_window.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/level/level_windows_port.h"
#include "modes/screw/screens/home/module_manager.h"
#include "modes/screw/screens/home/screw_energy_window.h"
#include "modes/screw/screens/home/screw_rate_us.h"
#include "modes/screw/screens/level/booster_popups.h"
#include "modes/screw/screens/level/level_notices.h"
#include "modes/screw/screens/level/quit_windows.h"
#include "modes/screw/screens/level/ui_game_controller.h"
#include "modes/screw/screens/level/ui_game_fail.h"
#include "modes/screw/screens/level/ui_game_victory.h"
#include "modes/screw/screens/shop/screw_offer_windows.h"
#include "modes/screw/screens/shop/screw_shop_model.h"
#include "modes/screw/screens/shop/screw_shop_window.h"
#include "sdk/ads/ad_sub_system.h"
#include "ui/windows/home_popup_queue.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/ui_window.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

struct LevelWindowsOfScreens : ScrewLevelWindowsPort {
  // Opens the game window before popup checks are allowed and before the start notices are queued;
  // the result is whatever QueueStartNotices answers.
  bool OpenGameWindow() override {
    UIManager::Instance().OpenWindow(SMUINameConst::UIWin_Game);
    if (PopupMgr* popups = GameGlobal::PopupMgr()) popups->SetCanCheckPopup(EPopupBelongType::ScrewMatch, true);
    return QueueStartNotices();
  }
  // keepHud spares the game window alone: the banner, the level's queued popups and the three
  // popups listed below go either way. The victory and fail windows are not closed here.
  void CloseLevelWindows(bool keepHud) override {
    if (AdSubSystem::HasInstance()) AdSubSystem::Instance().HideBanner();
    if (PopupMgr* popups = GameGlobal::PopupMgr()) popups->RemovePopup(EPopupBelongType::ScrewMatch);
    UIManager& windows = UIManager::Instance();
    if (!keepHud) windows.CloseWindow(SMUINameConst::UIWin_Game);
    for (const char* path :
         {SMUINameConst::UIPop_BuyItem, SMUINameConst::UIPop_GameQuit, SMUINameConst::UIPop_GameQuitConfirm})
      windows.CloseWindow(path);
  }
  void OpenVictory() override { UIManager::Instance().OpenWindow(SMUINameConst::UIWin_GameVictory); }
  // Pays without opening a window, and drops the amounts that PayWin returns.
  void PayVictory() override { UIGameVictoryController::PayWin(); }
  // The reason crosses the port as a plain int and is cast back unchecked, so the caller must pass
  // a value of EGameFailReason.
  void OpenFail(int failReason) override {
    UIManager::Instance().OpenWindow(
        SMUINameConst::UIWin_GameFail,
        {UIGameFailController::ViewData{.failReason = static_cast<EGameFailReason>(failReason)}});
  }
  void OpenQuit() override {
    UIManager& windows = UIManager::Instance();
    // A second request while the quit popup is open leaves the open one as it is.
    if (!windows.GetOpenedWindowByPath(SMUINameConst::UIPop_GameQuit))
      windows.OpenWindow(SMUINameConst::UIPop_GameQuit);
  }
};

// The screw first-purchase window sells through the screw store.
struct FirstPayPackThroughScrewShop : ScrewPackShopPort {
  std::string GetPrice(int shopItemId) const override { return ShopModel::Instance().GetPrice(shopItemId); }
  void Purchase(int shopItemId) override { ShopModel::Instance().Purchase(shopItemId); }
};

}  // namespace
}  // namespace velmora::ScrewScripts

namespace velmora {

// Emplace puts a new adapter in place of the one held before; as the adapter has no state, wiring
// again loses nothing.
void WireScrewLevelWindows() { ScrewScripts::screwLevelWindows.Emplace<ScrewScripts::LevelWindowsOfScreens>(); }

void RegisterScrewScreens() {
  using namespace ScrewScripts;
  RegisterComponent<UIItem_Resource>("UIItem_Resource");
  RegisterComponent<UIItem_ResourceGroup>("UIItem_ResourceGroup");
  RegisterComponent<UIItem_Item>("UIItem_Item");
  RegisterComponent<Item_ReviveGift>("Item_ReviveGift");
  RegisterComponent<ScrewScripts::UINoAdsItem>("ScrewScripts.UINoAdsItem");
  // Some names are qualified because the using directive sets them beside velmora's own:
  // UISkipAdsController, for one, exists in both namespaces and would be ambiguous if written
  // bare.
  RegisterScrewWindows<UIGameController, UIUnlockedController, UITimedlevelsController, UILevelPreparationController,
                       UIPopItemUnlockController, UIPopItempurchasesController, UIGameFailController,
                       UIGameVictoryController, UIQuitGameController, UISettlementInterruptController,
                       ScrewScripts::UIShopMainController, ScrewScripts::UIBuyEnergyController,
                       UIIceBreakingPackController, ScrewScripts::UIPopupNoMoneyController,
                       ScrewScripts::UISkipAdsController>();
  // The mail entrance opens the mail window at the mode's path.
  RegisterComponent<UIPopupMailController>(ScrewClassName("UIPopupMailController"));
  WireScrewLevelWindows();
  HomePopupSlots().Fill(SMUINameConst::UIPopupRateUs, {&ScrewScripts::UIPopupRateUsController::CanShowUI});
  // Asking this condition has an effect: a true answer uses up the one showing that the ShopModel
  // object allows.
  HomePopupSlots().Fill(SMUINameConst::UISKIPADS, {&ScrewScripts::UISkipAdsController::CanShowUI,
                                                   &ScrewScripts::UISkipAdsController::GetOpenParams});
  // When the offer has gone by the time the arguments are built, empty Args are passed, and the
  // window falls back on the packId it already holds, 0 in a new one.
  HomePopupSlots().Fill(SMUINameConst::UINewcomerGift,
                        {&UIIceBreakingPackController::CanShow,
                         [] { return UIIceBreakingPackController::GetNewViewData().value_or(Args{}); }});
  screwPackShop.Emplace<FirstPayPackThroughScrewShop>();
}

}  // namespace velmora
