/*
 * Adapts the shared row of currency bars to the screw mode and keeps its "+" buttons out of sight
 * while the shop is open. InitForHomeUI gathers the buttons; a row where it never ran has an empty
 * list, which turns the shop handlers and LateUpdate into no-ops. Shop events hide and show the
 * buttons, and LateUpdate watches the closing animation to show them sooner. These paths share
 * isOpenShop.
 */
#include "modes/screw/screens/shop/screw_currency_bar.h"

#include "app/scenes/scene_fsm.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "modes/screw/core/energy/screw_energy_model.h"
#include "modes/screw/screens/shop/screw_offer_windows.h"
#include "modes/screw/screens/shop/screw_shop_window.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_kinds.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {

UIResourcesGroupController::Currencies UIResourcesGroupController::Shown() const {
  return {ResourceId::SMCoin, ResourceId::SMEnergy, ResourceId::SMInfinity_Energy, ResourceId::SMKey};
}

const Lives& UIResourcesGroupController::GetLives() const { return EnergyModel::Instance(); }

bool UIResourcesGroupController::InLevel() const {
  return SceneFsm::Instance().GetCurrSceneType() == StatusType::SMGame;
}

void UIResourcesGroupController::Awake() {
  using Self = UIResourcesGroupController;
  velmora::UIResourcesGroupController::Awake();
  EventDispatcher& events = EventDispatcher::Instance();
  // A screw purchase's goods are shown in a window that flies nothing, so its bars count them as soon as they are paid.
  events.AddEventListener(EventEnum::OnIAPItemPaidForSM, Bind(this, &Self::UpdateUI));
  events.AddEventListener(EventEnum::OnShopViewOpen, Bind(this, &Self::OnShopOpened));
  events.AddEventListener(EventEnum::OnShopViewClose, Bind(this, &Self::OnShopClosed));
}

void UIResourcesGroupController::LateUpdate() {
  // OnShopClosed clears isOpenShop, so the early return ends this polling once the buttons are
  // back.
  if (!isOpenShop || btnList.empty()) return;
  const Ref<UIWindow> shop = UIManager::Instance().GetOpenedWindowByPath(SMUINameConst::UIShop);
  const Ref<Animator> animator = shop ? shop->Get<Animator>() : nullptr;
  const Ref<CanvasGroup> fade = shop ? shop->Get<CanvasGroup>() : nullptr;
  // Zero alpha alone is not enough, as a window that is still fading in could have it too; the
  // animator must also be in its way-out state.
  if (animator && fade && animator->IsInState(UIAnimationConst::DisAppear) && fade->Alpha() <= 0) OnShopClosed();
}

void UIResourcesGroupController::OnDestroy() {
  btnList.clear();
  isOpenShop = false;
}

void UIResourcesGroupController::InitForHomeUI() {
  isOpenShop = false;
  // The order matters: OnShopClosed shows places 0 and 1 outright and leaves place 2, energy, to
  // UpdateInfiniteEnergy. It differs from the numbering of the bars, which runs 0, 2, 1 here.
  btnList = {
      BindAdd("CurrencyBarGroup0/ButtonAdd",
              [] {
                if (!UIManager::Instance().GetOpenedWindowByPath(SMUINameConst::UIShop))
                  UIShopMainController::OpenShopUI(/*isShowBg=*/false, "lobby");
              }),
      BindAdd("CurrencyBarGroup2/ButtonAdd", &UIPopupNoMoneyController::ShowUI),
      BindAdd("CurrencyBarGroup1/ButtonAdd", [] { UIManager::Instance().OpenHomeWindow(SMUINameConst::UIBuyEnergy); }),
  };
}

void UIResourcesGroupController::OnShopOpened() {
  if (btnList.empty()) return;
  isOpenShop = true;
  for (const Ref<Button>& button : btnList) button->OwnNode().SetActive(false);
}

// May run twice for one closing, first from LateUpdate and then from the close event; the second
// run sets the same state again.
void UIResourcesGroupController::OnShopClosed() {
  if (btnList.empty()) return;
  isOpenShop = false;
  btnList[0]->OwnNode().SetActive(true);
  btnList[1]->OwnNode().SetActive(true);
  UpdateInfiniteEnergy();
}

}  // namespace velmora::ScrewScripts
