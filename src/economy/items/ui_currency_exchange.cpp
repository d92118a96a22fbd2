/*
 * Tells the player how many of an item are missing and offers one button to deal with it. Open
 * hands the data to the window manager, OnOpenWindow copies it and lays the window out for coins
 * or for other items, and OnExchangeClick makes the same distinction again when the button is
 * pressed.
 */
#include "economy/items/ui_currency_exchange.h"

#include "app/modes.h"
#include "economy/items/item_model.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "framework/utils/utils.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {

Ref<UICurrencyExchange> UICurrencyExchange::Open(UICurrencyExchangeData data) {
  return UIManagerForRcOnly::Instance().OpenWindow<UICurrencyExchange>(
      RES_PATH, std::make_shared<UICurrencyExchangeData>(std::move(data)));
}

void UICurrencyExchange::PrivateAwake() {
  OnClick("Root/BGGroup/Frame/BtClose", Guard(this, [this] { CloseWindowWithinUIMgr(); }));
  OnClick("Root/ExchangeBtn", Bind(this, &UICurrencyExchange::OnExchangeClick));
}

void UICurrencyExchange::OnOpenWindow(const UIWindowDataPtr& data) {
  // The cast is to a reference, so window data of another type throws std::bad_cast.
  _data = dynamic_cast<const UICurrencyExchangeData&>(*data);
  const bool isCoin = _data.itemId == ToInt(ResourceId::Coin);
  if (!_data.title.empty()) Child<LocalizeTextMeshProUGUI>("Root/BGGroup/Frame/Text")->SetTerm(_data.title);
  Child<Image>("Root/ExchangeGroup/Icon")->SetSprite(ItemModel::Instance().GetItemSprite(_data.itemId));
  SetText("Root/ExchangeGroup/Count", CommonUtils::FormatNumber(_data.itemCount));
  Child("Root/Desc2")->SetActive(isCoin);
  Child("Root/ExchangeBtn/PriceGroup")->SetActive(isCoin);
  const auto goShop = Child<LocalizeTextMeshProUGUI>("Root/ExchangeBtn/GoShop");
  goShop->SetActive(!isCoin);
  // With the store already open the button only closes this window, hence the plain "ok" text.
  goShop->SetTerm(ModeOf(GameMode::TripleMatch).IsStoreOpen() ? "UI_button_ok" : "UI_button_go_shop");
}

void UICurrencyExchange::OnExchangeClick() {
  if (!IsOpening()) return;
  // The handler works on its own copy, so what the payment, the callback or the closing does to
  // the window's data cannot change it midway.
  const UICurrencyExchangeData data = _data;
  const ResourceId id{data.itemId};
  if (id == ResourceId::Coin) {
    ItemModel::Instance().PayAndGet(data.itemId, data.itemCount,
                                    ItemChangeReasonArgs(ItemChangeReason::BuyEnergy, data.itemId),
                                    /*dispatchEvent=*/true);
    // Runs after the coins are added, so the callback can count on them: with 30 held of 100
    // needed, itemCount is 70 and is paid first.
    data.onFinish();
  }
  CloseWindowWithinUIMgr();
  if (id == ResourceId::Coin || ModeOf(GameMode::TripleMatch).IsStoreOpen()) return;
  // A range test on the enum's values, both ends included: an id numbered between the two counts
  // as the mode's money.
  const bool isModeMoney = id >= ResourceId::TMCash && id <= ResourceId::TMStar;
  isModeMoney ? ModeOf(GameMode::TripleMatch).OpenStorePartPopup()
              : ModeOf(GameMode::TripleMatch).OpenStoreFromCurrency();
}

}  // namespace velmora
