/*
 * Runs the energy window: how much is held, the time to the next refill or to the end of an
 * unlimited spell, and a button that buys all that is missing. Refresh draws what follows from the
 * count and decides which nodes show, while RefreshCountdown runs with every Update for the time
 * text and calls Refresh when the unlimited or the waiting state flips. A purchase goes through
 * ItemModel, and the window closes when the fly animation calls back.
 */
#include "economy/fx/ui_item_energy.h"

#include "economy/fx/res_fly_func.h"
#include "economy/items/item_auto_claim_model.h"
#include "economy/items/item_model.h"
#include "economy/utils/common_utils3.h"
#include "engine/canvas/image.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/item_events.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "ui/localization/localization_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {
namespace {

constexpr int kEnergy = ToInt(ResourceId::Energy);
constexpr auto kCountdown = "Root/Content/TxtCD";
constexpr auto kCount = "Root/Content/ImgEnergy/TxtEnergy";
constexpr auto kFullText = "Root/Content/fullText";
constexpr auto kPrice = "Root/Content/ButtonGroup/BtnBuy/TxtPrice";

// Asks for the cap afresh, since held raises move it: 3 held under a cap of 5 gives 2.
int Missing() { return ItemModel::Instance().GetItemMax(kEnergy) - ItemModel::Instance().GetNum(kEnergy); }

}  // namespace

Ref<UIItemEnergy> UIItemEnergy::Open() {
  return UIManagerForRcOnly::Instance().OpenWindow<UIItemEnergy>("Item/Prefabs/UIItemEnergy");
}

void UIItemEnergy::PrivateAwake() {
  OnClick("Root/Content/ButtonGroup/BtnBuy", Bind(this, &UIItemEnergy::OnBuyClick));
  OnClick("Root/BGGroup/Frame/BtClose", Guard(this, [this] { CloseWindowWithinUIMgr(); }));
  Child<Image>("Root/Content/ImgEnergy")->SetSprite(CommonUtils3::GetItemSprite(kEnergy));
}

void UIItemEnergy::OnOpenWindow(const UIWindowDataPtr&) {
  // Set before Refresh, which reads it to decide whether the countdown shows.
  _waitKnown = ItemAutoClaimModel::HasInstance() && ItemAutoClaimModel::Instance().IsWaiting(kEnergy);
  Refresh();
  RefreshCountdown();
  _listening.Add(ItemUpdateEvent::kName, Bind(this, &UIItemEnergy::OnItemUpdate));
  ShowDefaultItemBar();
}

void UIItemEnergy::OnCloseWindow(bool) { _listening.Clear(); }

void UIItemEnergy::OnItemUpdate(const BaseEvent& event) {
  if (event.As<ItemUpdateEvent>().Id == kEnergy) Refresh();
}

void UIItemEnergy::Refresh() {
  const ItemModel& items = ItemModel::Instance();
  const int held = items.GetNum(kEnergy);
  const bool unlimited = items.IsUnlimitedItem(kEnergy);
  const bool wantsMore = !unlimited && !items.IsNumMax(kEnergy);
  SetText(kCount, std::to_string(held));
  // Covers the whole refill: 2 missing at 100 each shows 200, for the same amount that OnBuyClick
  // asks for.
  SetText(kPrice, CommonUtils::FormatNumber(items.GetItemPrice(kEnergy) * Missing()));
  SetText(kFullText,
          unlimited ? Localized("ui_lives_fulllives_unlimited")
                    : Localized("ui_lives_fulllives_info_2", fmt::format("{}/{}", held, items.GetItemMax(kEnergy))));
  Child(kCount)->SetActive(!unlimited);
  // While no refill is waited for (none runs without a login) there is no time to show: the countdown is hidden then,
  // rather than standing at zero, and comes back with the wait.
  Child(kCountdown)->SetActive(unlimited || (wantsMore && _waitKnown));
  Child(kFullText)->SetActive(!wantsMore);
  Child("Root/Content/ButtonGroup")->SetActive(wantsMore);
}

void UIItemEnergy::RefreshCountdown() {
  const auto left = static_cast<int64_t>(ItemModel::Instance().GetCountdown(kEnergy));
  const bool unlimited = left > 0;
  SetText(kCountdown, unlimited
                          ? CommonUtils3::GetLimitTimeNumText(left / kMillisecondsPerSecond)
                          : CommonUtils3::FormatLongToTimeStr(ItemAutoClaimModel::Instance().GetNextClaimCD(kEnergy)));
  const bool known = ItemAutoClaimModel::HasInstance() && ItemAutoClaimModel::Instance().IsWaiting(kEnergy);
  // Worked out ahead of the condition: inside it, a flip of the unlimited state would skip this
  // exchange, and Refresh would read the old _waitKnown.
  const bool waitChanged = std::exchange(_waitKnown, known) != known;
  if (std::exchange(_wasUnlimited, unlimited) != unlimited || waitChanged) Refresh();
}

void UIItemEnergy::OnBuyClick() {
  // Taken before the purchase, as Missing() counts what is held and would give the animation a
  // smaller amount afterwards.
  const int missing = Missing();
  // With addEvent false no ItemUpdateEvent is sent for the energy gained, so the purchase does not
  // itself set off OnItemUpdate here.
  if (!ItemModel::Instance().BuyWithExchange(kEnergy, missing, {}, {}, /*costEvent=*/true, /*addEvent=*/false)) return;
  ResFlyFunc::Instance().PlayItemAdd(kEnergy, missing, Child(kPrice),
                                     Guard(this, [this] { CloseWindowWithinUIMgr(); }));
}

}  // namespace velmora
