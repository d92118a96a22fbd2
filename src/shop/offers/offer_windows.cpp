/*
 * Drives three offers: the start pack, the end of forced ads, and the popup for a room short of
 * keys. The first two decide for themselves whether to open, so a caller asks CanShowUI and takes
 * true to mean that the window has been asked for and the showing recorded. Texts and prices are
 * filled from config rows, and purchases go through a shop store. What differs between modes comes
 * in through a traits table held by reference, which must outlive its window. The remove-ads
 * window learns its shop id when it is made and uses that id at every later opening.
 */
#include "shop/offers/offer_windows.h"

#include <fmt/format.h>

#include "app/scenes/scene_fsm.h"
#include "economy/wallet/user_data.h"
#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "engine/data/format.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "game/tile/progress/m3_game_helper.h"
#include "home/rooms/room_manager.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ads/ad_sub_system.h"
#include "shop/core/ports.h"
#include "shop/core/shop_model.h"
#include "shop/core/shop_rows.h"
#include "shop/offers/push_pack_manager.h"
#include "shop/offers/start_pack_model.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_kinds.h"

namespace velmora {

bool UIPopupNoviceGiftController::CanShowUI() {
  if (!PushPackManager::Instance().CanShow(PushPackType::NewerPack)) return false;
  UIManager::Instance().OpenWindow(UINameConst::UIPopupNoviceGift);
  offerLog->NewerPackShown();
  return true;
}

void UIPopupNoviceGiftController::PrivateAwake() {
  OnClick("Root/WindowsGroup/CloseButton", [this] { CloseWithAnimator(); });
  OnClick("Root/WindowsGroup/ButtonsGroup/BuyButton", Bind(this, &UIPopupNoviceGiftController::OnPurchaseClick));
  InitUI();
}

void UIPopupNoviceGiftController::InitUI() {
  _pack = StartPackModel::Instance().StartPackCfg();
  // Without a start pack the window keeps the texts of its layout, and OnPurchaseClick does
  // nothing.
  if (!_pack) return;
  SetText("Root/WindowsGroup/TextTitle", Localized(_pack->name));
  SetText("Root/WindowsGroup/TipGroup/Text", FormatPercent(_pack->discount));
  SetText("Root/WindowsGroup/ButtonsGroup/BuyButton/Text", ShopModel::Instance().GetPrice(_pack->shopItemId));

  // Slots are numbered from 1 in the order of the rewards, so the third reward goes to Property3.
  // A reward without a slot in the layout is skipped, but the number still moves on.
  int number = 0;
  for (const ResData& reward : ResData::FromColumns(_pack->bundleItemList, _pack->bundleItemCountList)) {
    const std::string path = fmt::format("Root/WindowsGroup/ButtonsGroup/RewardGroup/Property{}", ++number);
    const Ref<Node> slot = Find(path);
    if (!slot) continue;
    slot->SetActive(true);
    slot->Child<Image>("Icon")->SetSprite(UserData::GetResourceIcon(reward.id, ResourceSubType::Big));
    // Something timed, as unlimited lives, reads as the time that it lasts, after the "x" as a count does: "x2h".
    SetText(path + "/Text", "x" + ShopRows::AmountText(reward));
  }
}

void UIPopupNoviceGiftController::OnPurchaseClick() {
  if (_pack) ShopModel::Instance().Purchase(_pack->shopItemId);
}

bool UISkipAdsController::CanShowUI() {
  const StatusType scene = SceneFsm::Instance().GetCurrSceneType();
  if (scene != StatusType::Home && scene != StatusType::BackHome) return false;
  auto* home = StorageManager::GetStorage<StorageHome>();
  // The limit read here is 1 until a window has been made, as configuredShopId sets it. With 3
  // configured, the first showing passes because 0 < 1, and once the window has been made the next
  // passes because 1 < 3.
  if (home->ShopData().GotNoAds() || home->TodayPopUpRemoveAdsPanel() >= _limitPerDay) return false;
  if (!AdSubSystem::Instance().PlayedInterstitialDuringLogin) return false;

  UIManager::Instance().OpenWindow(UINameConst::UISKIPADS, /*isPop=*/true, {});
  home->SetTodayPopUpRemoveAdsPanel(home->TodayPopUpRemoveAdsPanel() + 1);
  return true;
}

const SkipAdsTraits UISkipAdsController::kTraits{
    .closeButtons = {"Root/UIBg/WindowsGroup/ButtonClose", ""},
    .hideState = UIAnimationConst::DisAppear,
    .paidEvent = EventEnum::OnIAPItemPaid,
    .store = []() -> ShopCore& { return ShopModel::Instance(); },
    .configuredShopId =
        [] {
          const auto offer = AdConfigHandle::Instance().GetGlobalRemoveAd();
          if (!offer) return 99;
          // The limit is taken before the id is tested, so it holds also when the row sold falls
          // back to 99.
          _limitPerDay = offer->LimitPerDay;
          return ShopIds::Has(ShopIds::kRemoveAds, offer->RemoveAdId) ? offer->RemoveAdId : 99;
        },
    .onOpened = nullptr,
    .afterPaid = nullptr,
};

void UISkipAdsController::PrivateAwake() {
  for (const std::string_view close : _traits.closeButtons) {
    if (!close.empty()) OnClick(close, [this] { Hide(); });
  }
  // The id is read at the click, so it is soon enough to set it after this line.
  OnClick("Root/UIBg/WindowsGroup/ButtonBuy", [this] { _traits.store().Purchase(_curRemoveAdShopID); });
  EventDispatcher::Instance().AddEventListener(_traits.paidEvent, Bind(this, &UISkipAdsController::OnIAPItemPaid));
  _curRemoveAdShopID = _traits.configuredShopId();
}

void UISkipAdsController::OnOpenWindow(const Args&) {
  SetText("Root/UIBg/WindowsGroup/ButtonBuy/TextPrice", _traits.store().GetPrice(_curRemoveAdShopID));
  if (_traits.onOpened) _traits.onOpened(*this, _curRemoveAdShopID);
  ShowPurchaseState();
}

// Exactly one of the two buttons shows. This runs at opening and again after a payment, so a
// player who already owns the offer sees no buy button.
void UISkipAdsController::ShowPurchaseState() {
  const bool isBought = ShopRows::Record().GotNoAds();
  Child("Root/UIBg/WindowsGroup/ButtonObtained")->SetActive(isBought);
  Child("Root/UIBg/WindowsGroup/ButtonBuy")->SetActive(!isBought);
}

// The window turns to its bought state first, as it is still in view while the closing animation
// plays.
void UISkipAdsController::OnIAPItemPaid() {
  ShowPurchaseState();
  if (_traits.afterPaid) _traits.afterPaid();
  Hide();
}

void UISkipAdsController::Hide() { CloseWithAnimator(_traits.hideState); }

const NoMoneyTraits UIPopupNoMoneyController::kTraits{
    .closeButton = "Root/WindowsGroup/ButtonClose",
    .start = [](UIWindowController& window) { M3GameHelper::CheckLevelOrEnergyPlay(&window, window.Get<Animator>()); },
};

void UIPopupNoMoneyController::ShowUI() { UIManager::Instance().OpenHomeWindow(UINameConst::UIPopupNoMoney); }

void UIPopupNoMoneyController::PrivateAwake() {
  OnClick(_traits.closeButton, [this] { CloseWithAnimator(); });
  OnClick("Root/WindowsGroup/ButtonStart", [this] { _traits.start(*this); });
  Child<Image>("Root/WindowsGroup/MiddleGroup/CurrencyIcon")
      ->SetSprite(RoomManager::Instance().GetCurRoomKeyIcon(ResourceSubType::Big));
}

}  // namespace velmora
