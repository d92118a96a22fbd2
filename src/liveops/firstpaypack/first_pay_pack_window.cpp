/*
 * Runs the first-purchase pack window for both modes, with a traits table supplying what differs:
 * pack lookup, shop, analytics, layout and animation names. Opening finds the pack at the stored
 * place in the chain and fills in the goods, price and discount. If the pack has extra items, a
 * chain of tweens drops them into their slots and then swaps the discount badge. These tweens are
 * collected in one list, which closing the window kills.
 */
#include "liveops/firstpaypack/first_pay_pack_window.h"

#include "assets/resources_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "engine/canvas/masks.h"
#include "engine/data/format.h"
#include "engine/layout/layout.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "shop/core/shop_model.h"
#include "shop/offers/push_pack_manager.h"
#include "storage/records/storage_home.h"
#include "storage/records/storage_sm_home.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// Seconds between filling the window and the first extra item's drop.
constexpr float kExtraDelay = 0.6f;
constexpr float kDropHeight = 200;
constexpr float kDropSeconds = 0.2f;
constexpr float kDropStagger = 0.1f;
constexpr float kBadgeSeconds = 0.3f;
constexpr int kExtraSlots = 4;
// The tiles of a lone row grow by so much, to fill the place of the two rows.
constexpr float kLoneRowScale = 1.6f;

// Null when the group has no push rule, the stored place lies outside the chain or the id has no
// pack row. OnOpenWindow closes the window on null.
RowPtr<FirstPayPack::Pack> TilePack() {
  FirstPayPackConfigHandle& handle = FirstPayPackConfigHandle::Instance();
  const RowPtr<FirstPayPack::PackPush> push = handle.GetPackPush();
  const int index = StorageManager::GetStorage<StorageHome>()->FirstPayPackData().CurShowPackIndex();
  if (!push || index < 0 || index >= static_cast<int>(push->FirstPayPackChain.size())) return nullptr;
  return handle.GetPack(push->FirstPayPackChain[index]);
}

// The same lookup through the screw mode's own storage record and tables, so the two modes move
// along their chains independently.
RowPtr<FirstPayPack::Pack> ScrewPack() {
  FirstPayPackConfigHandle& handle = FirstPayPackConfigHandle::Instance();
  const RowPtr<FirstPayPack::SMPackPush> push = handle.GetSMPackPush();
  const int index = StorageManager::GetStorage<StorageSMHome>()->FirstPayPackData().CurShowPackIndex();
  if (!push || index < 0 || index >= static_cast<int>(push->FirstPayPackChain.size())) return nullptr;
  return handle.GetSMPack(push->FirstPayPackChain[index]);
}

}  // namespace

// The screw shop is reached through screwPackShop inside the lambdas, so it is read when a price
// or purchase is asked for, not when this table is built. This mode names a paid event, which
// makes the window listen for the purchase and close itself.
const FirstPayPackWindowTraits ScrewScripts::SMFirstPayPackController::kTraits{
    .currentPack = &ScrewPack,
    .price = [](int shopItemId) { return screwPackShop->GetPrice(shopItemId); },
    .purchase = [](int shopItemId) { screwPackShop->Purchase(shopItemId); },
    .biOpen = [] { FirstPayPackConfigHandle::Instance().BIScrewIcebreakPackOpen(); },
    .biClick = [] { FirstPayPackConfigHandle::Instance().BIScrewIcebreakPackClick(); },
    .paidEvent = EventEnum::OnIAPItemPaidForSM,
    .itemLayout = "ScrewExport/ScrewMatch/Activities/SMFirstPayPack/Prefabs/SMFirstPayPackItem",
    .hideState = "SMFirstPayPack_hide",
    .itemOpenState = "SMFirstPayPackItem_open",
    .hideSound = false,
    .amount = &ResData::GetResNumShowNew,
};

// The empty paid event means the window adds no purchase listener in this mode. hideSound and
// amount are not set here, so they keep the defaults of the traits type.
const FirstPayPackWindowTraits FirstPayPackController::kTraits{
    .currentPack = &TilePack,
    .price = [](int shopItemId) { return ShopModel::Instance().GetPrice(shopItemId); },
    .purchase = [](int shopItemId) { ShopModel::Instance().Purchase(shopItemId); },
    .biOpen = [] { FirstPayPackConfigHandle::Instance().BITileIcebreakPackOpen(); },
    .biClick = [] { FirstPayPackConfigHandle::Instance().BITileIcebreakPackClick(); },
    .paidEvent = {},
    .itemLayout = "UI/Activities/FirstPayPack/Prefabs/FirstPayPackItem",
    .hideState = "FirstPayPack_hide",
    .itemOpenState = "FirstPayPackItem_open",
};

// The push manager decides whether the pack is due. The result tells the caller whether a window
// was requested.
bool FirstPayPackController::CanShowUI() {
  if (!PushPackManager::Instance().CanShow(PushPackType::FirstPayPack)) return false;
  UIManager::Instance().OpenWindow(kPath, true, {});
  return true;
}

void FirstPayPackWindow::PrivateAwake() {
  _tempItem = ResourcesManager::Instance().LoadResource<Layout>(std::string(_traits.itemLayout));
  // InitViewInfo moves this row for a small pack, so its original place is remembered here to put
  // it back for a larger one.
  _topRowAt = Child("Root/ZJ/RewardGroup/Top")->LocalPosition();
  OnClick("Root/PayButton", [this] { OnPay(); });
  OnClick("Root/CloseButton", [this] { OnClose(); });
}

void FirstPayPackWindow::OnOpenWindow(const Args&) {
  _traits.biOpen();
  // The check for an empty list keeps a second opening without a close between from subscribing
  // twice, which would run OnPaid twice for one purchase.
  if (!_traits.paidEvent.empty() && _listening.Empty()) {
    _listening.Add(_traits.paidEvent, Bind(this, &FirstPayPackWindow::OnPaid));
  }
  _curPack = _traits.currentPack();
  // InitViewInfo, PlayExtraItems and the deferred steps dereference the pack without a check, so
  // nothing may be filled in or scheduled without one.
  if (!_curPack) return CloseWindowWithinUIMgr(true);
  InitViewInfo();
}

void FirstPayPackWindow::InitViewInfo() {
  const FirstPayPack::Pack& pack = *_curPack;
  const bool extra = !pack.ExtraBundleItemList.empty();
  Child("Root/ZJ/CoinBG")->SetActive(!extra);
  Child("Root/ZJ/Extra")->SetActive(extra);
  Child("Root/PayButton/BuyAll/TEX")->SetActive(false);
  SetText("Root/PayButton/Text", _traits.price(pack.ShopItemId));
  SetText("Root/TitleGroup/TitleText", Localized(pack.Name));
  SetText("Root/ZJ/CoinBG/DescText", Localized(pack.Description));
  SetText("Root/ZJ/Extra/DescText", Localized(pack.Description));

  const ResList items = ResData::FromColumns(pack.BundleItemList, pack.BundleItemCountList);
  // Goods with an index below this count go to the top row, the rest to the lower one, in the
  // order of the pack's columns.
  const int top = TopRowCount(static_cast<int>(items.size()));
  const Ref<Node> topRow = Child("Root/ZJ/RewardGroup/Top");
  const Ref<Node> downRow = Child("Root/ZJ/RewardGroup/Down");
  // The window can be filled more than once, so goods from an earlier opening are removed first.
  topRow->DestroyChildren();
  downRow->DestroyChildren();
  topRow->SetActive(true);
  downRow->SetActive(items.size() > 2);
  // One or two goods stand in one row in the middle of the goods' place, larger, where the lower row's half of it would
  // stand empty.
  const bool lone = items.size() <= 2;
  // Place and scale are both set in either case, so a row enlarged for a small pack returns to
  // normal for a bigger one.
  topRow->SetLocalPosition(lone ? Vec3(_topRowAt.x, 0, _topRowAt.z) : _topRowAt);
  topRow->SetLocalScale(Vec3(lone ? kLoneRowScale : 1));
  for (int i = 0; i < static_cast<int>(items.size()); ++i) MakeItem(i < top ? topRow.Get() : downRow.Get(), items[i]);

  const auto label = [&](std::string_view badge, int value) {
    SetText(fmt::format("Root/PayButton/BuyAll/{}/OffText", badge),
            Localized("UI_FirstPayGiftPack_%", FormatPercent(value)));
  };
  Child("Root/PayButton/BuyAll/BuyAllB")->SetActive(true);
  Child("Root/PayButton/BuyAll/BuyAllR")->SetActive(false);
  // Without extras, BuyAllB shows the final discount at once and no swap follows. With extras, it
  // starts with DiscountAniValue while the hidden BuyAllR already holds the final value.
  if (!extra) return label("BuyAllB", pack.DiscountValue);
  label("BuyAllR", pack.DiscountValue);
  label("BuyAllB", pack.DiscountAniValue);
  const Ref<Node> holder = Child("Root/ZJ/Extra/ExtraItemPar");
  // The mask clips the extras while they wait above their slots. PlayExtraItems turns it off after
  // the drops, so it has to be turned on again here.
  if (const Ref<RectMask> mask = holder->Get<RectMask>()) mask->SetEnabled(true);
  for (const Ref<Node>& slot : holder->Children()) {
    slot->DestroyChildren();
    slot->SetActive(false);
  }
  _tweens.push_back(Tweens::DelayedCall(kExtraDelay, Bind(this, &FirstPayPackWindow::PlayExtraItems)));
}

// Drops the extras one after another, then grows the badge, swaps it at its largest and shrinks it
// back. With four extras, counted from the filling of the window, this starts at 0.6 s, the badge
// grows from 1.4 s, swaps at 1.7 s and is back to size at 2.0 s.
void FirstPayPackWindow::PlayExtraItems() {
  const FirstPayPack::Pack& pack = *_curPack;
  const ResList extras = ResData::FromColumns(pack.ExtraBundleItemList, pack.ExtraBundleItemCountList);
  const Ref<Node> holder = Child("Root/ZJ/Extra/ExtraItemPar");
  for (int k = 0; k < kExtraSlots; ++k) {
    // Slot names count from 1, so k = 0 looks for ExtraItemPar1. Extras beyond the fourth get no
    // slot.
    const Ref<Node> slot = holder->Find(fmt::format("ExtraItemPar{}", k + 1));
    if (!slot) continue;
    if (k >= static_cast<int>(extras.size())) {
      slot->SetActive(false);
      continue;
    }
    slot->SetActive(true);
    const Ref<Node> item = MakeItem(slot.Get(), extras[k]);
    if (!item) continue;
    item->SetLocalPosition(Vec3(0, kDropHeight, 0));
    const std::string state(_traits.itemOpenState);
    _tweens.push_back(Tweens::LocalMove(item, Vec3(0), kDropSeconds)
                          .SetEase(Ease::Linear)
                          .SetDelay(k * kDropStagger)
                          .OnComplete([item, state] {
                            // The item may have been destroyed by the time the move ends, so the
                            // reference is tested before use.
                            if (!item) return;
                            if (const Ref<Animator> animator = item->Get<Animator>()) animator->TryPlay(state);
                          }));
  }
  // Four extras give 3 * 0.1 + 0.5 = 0.8 s, which is 0.3 s after the last one lands. A single
  // extra gives 0.5 s.
  const float swapAt = (static_cast<float>(extras.size()) - 1) * kDropStagger + 0.5f;
  const Ref<Node> badge = Child("Root/PayButton/BuyAll");
  _tweens.push_back(Tweens::DelayedCall(
      swapAt, Guard(this, [this, holder, badge] {
        if (const Ref<RectMask> mask = holder->Get<RectMask>()) mask->SetEnabled(false);
        _tweens.push_back(
            Tweens::Scale(badge, 1.5f, kBadgeSeconds).SetEase(Ease::Linear).OnComplete(Guard(this, [this, badge] {
              const Ref<Node> effect = Child("Root/PayButton/BuyAll/TEX");
              // Switching the effect off first makes the next line a fresh activation even if it
              // was already on.
              effect->SetActive(false);
              effect->SetActive(true);
              Child("Root/PayButton/BuyAll/BuyAllB")->SetActive(false);
              Child("Root/PayButton/BuyAll/BuyAllR")->SetActive(true);
              _tweens.push_back(Tweens::Scale(badge, 1.f, kBadgeSeconds).SetEase(Ease::Linear));
            })));
      })));
}

// Returns null without a loaded layout or a parent, which is why PlayExtraItems tests the result
// before moving the item.
Ref<Node> FirstPayPackWindow::MakeItem(Node* parent, const ResData& reward) {
  if (!_tempItem || !parent) return nullptr;
  const Ref<Node> item = _tempItem->Instantiate(parent);
  item->Child<Image>("Icon")->SetSprite(reward.GetIconSprite());
  // The traits hold a pointer to a ResData method, so each mode chooses how the amount is written.
  item->Child<LocalizeTextMeshProUGUI>("NumberText")->SetText((reward.*_traits.amount)());
  return item;
}

// Only starts the purchase and leaves the window open.
void FirstPayPackWindow::OnPay() {
  if (!_curPack) return;
  _traits.biClick();
  _traits.purchase(_curPack->ShopItemId);
}

void FirstPayPackWindow::OnClose() {
  // A second tap during the hide animation is ignored; otherwise it would start the animation and
  // the closing again.
  if (_isPlayingAnim) return;
  _isPlayingAnim = true;
  StartRoutine(CommonUtils::PlayAnimation(
      Get<Animator>(), std::string(_traits.hideState), "",
      [this] {
        _isPlayingAnim = false;
        CloseWindowWithinUIMgr(true);
      },
      _traits.hideSound));
}

// Closes directly, without the hide animation that OnClose plays.
void FirstPayPackWindow::OnPaid() { CloseWindowWithinUIMgr(true); }

void FirstPayPackWindow::OnCloseWindow(bool destroy) {
  _listening.Clear();
  // The delayed steps reach into the window's children, so pending ones are stopped here. Emptying
  // the list lets the next opening start with its own tweens.
  for (const Tween& tween : _tweens) tween.Kill();
  _tweens.clear();
}

}  // namespace velmora
