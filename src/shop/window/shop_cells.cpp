/*
 * Draws one shop row per cell and acts on a tap on the cell or its button. Init keeps the row and
 * the window's traits and then calls the subclass's Fill, which writes the texts, icons and
 * badges, while Awake attaches the taps and event listeners. Prices and purchases go through the
 * traits' store, so one cell class can serve several windows; pass cells open their activity's
 * window instead of buying. Fill may run again on the same cell, so it has to replace what it
 * showed before.
 */
#include "shop/window/shop_cells.h"

#include "assets/resources_manager.h"
#include "configs/global_config_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/common_time.h"
#include "framework/utils/utils.h"
#include "game/tile/core/global_ab_test.h"
#include "shop/core/shop_model.h"
#include "shop/core/shop_rows.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"

namespace velmora {
namespace {

constexpr auto kCommonAtlas = "CoomonAtlas";
// A row's `best_deal`.
constexpr int kPopular = 1;
constexpr int kBestValue = 2;

SpritePtr SpriteOf(std::string_view atlas, std::string_view name) {
  return ResourcesManager::Instance().GetSpriteVariant(atlas, name);
}

// Destroys every other child of the parent, not only clones, so a layout must keep nothing else
// beside the original.
void RemoveCopies(const Ref<Node>& original) {
  for (const Ref<Node>& sibling : original->Parent()->Children()) {
    if (sibling != original) DestroyNow(sibling);
  }
}

}  // namespace

// The row and the traits are set before Fill, which reads both. The traits are held by address and
// must outlive the cell.
void ShopCell::Init(RowPtr<TableShop> row, const ShopWindowTraits& traits) {
  _shopConfig = std::move(row);
  _traits = &traits;
  Fill();
}

void ShopCell::Awake() { BuyOnTap("ButtonBuy"); }

void ShopCell::BuyOnTap(std::string_view path) {
  const Ref<Node> node = path.empty() ? GetNode() : Child(path);
  // Handlers add up, so giving the same path twice would buy twice for one tap. Before Init there
  // is no row, and a tap only plays the sound.
  node->GetOrAdd<Button>()->onClick += Guard(this, [this] {
    PlayButtonSound();
    if (_shopConfig) OnBuyButton();
  });
}

void ShopCell::OnBuyButton() { Traits().store().Purchase(_shopConfig->id); }

void ShopCell::Write(std::string_view path, std::string_view text) {
  Child<LocalizeTextMeshProUGUI>(path)->SetText(text);
}

void ShopCell::ShowPrice(std::string_view path) { Write(path, Traits().store().GetPrice(_shopConfig->id)); }

void ShopCell::ShowIcon(std::string_view atlas) {
  const auto icon = Child<Image>("Icon");
  icon->SetSprite(SpriteOf(atlas, _shopConfig->icon));
  icon->SetNativeSize();
}

void ShopCell::ShowDiscount(bool allowed) {
  Child("Discount")->SetActive(allowed && _shopConfig->discount > 0);
  Write("Discount/0", Traits().store().GetDiscount(_shopConfig->id));
}

void UICoinGiftItem::Awake() {
  ShopCell::Awake();
  BuyOnTap("");
}

void UICoinGiftItem::Fill() {
  ShowPrice();
  Write("Text", CommonUtils::FormatNumber(Traits().coinAmount(*_shopConfig)));
  ShowIcon(Traits().coinAtlas);
  ShowDiscount();
}

void UINoAdsItem::Awake() {
  ShopCell::Awake();
  // Runs for any paid item. HideIfBought reads the record anew, so the removal of ads must be
  // recorded before this event goes out for the cell to vanish.
  EventDispatcher::Instance().AddEventListener(EventEnum::OnIAPItemPaid, Bind(this, &UINoAdsItem::HideIfBought));
}

void UINoAdsItem::Fill() {
  ShowPrice();
  Write("Text", Localized(_shopConfig->name));
  ShowIcon(kCommonAtlas);
  HideIfBought();
}

void UINoAdsItem::OnBuyButton() { Traits().store().Purchase(_shopConfig->id, {}, GetNode()); }
void UINoAdsItem::HideIfBought() { SetActive(!ShopRows::Record().GotNoAds()); }

void ShopBundleCell::ShowContents(ResourceSubType currencyIcon, const SpritePtr& currencyPlate,
                                  const SpritePtr& propPlate) {
  const Ref<Node> currency = Child("RewardGroup/TopGroup/Currency");
  const Ref<Node> property = Child("RewardGroup/BottomGroup/Property");
  // Clears the clones of an earlier Fill; otherwise a second Offer on the same node would list the
  // rewards twice.
  RemoveCopies(currency);
  RemoveCopies(property);

  const auto bundle = Traits().bundleOf(_shopConfig->id);
  const ResList rewards =
      bundle ? ResData::FromColumns(bundle->bundleItemList, bundle->bundleItemCountList) : ResList();
  for (const ResData& reward : rewards) {
    const int type = ShopRows::RewardType(reward.id);
    // Whatever is neither timed nor a prop counts as currency and goes to the top group.
    const bool isCurrency = type != ShopRewardType::kTimed && type != ShopRewardType::kProp;
    const Ref<Node>& original = isCurrency ? currency : property;
    const Ref<Node> copy = original->Clone(original->Parent());
    copy->SetActive(true);
    copy->Child<Image>("Icon")->SetSprite(
        UserData::GetResourceIcon(reward.id, isCurrency ? currencyIcon : ResourceSubType::Small));
    copy->Child<LocalizeTextMeshProUGUI>("Text")->SetText(ShopRows::AmountText(reward));
    if (isCurrency && currencyPlate) copy->Child<Image>("BG")->SetSprite(currencyPlate);
    if (!isCurrency && propPlate) copy->Child<Image>("BG")->SetSprite(propPlate);
    // A layout may lack the red text. Where it exists, both texts are written and _red picks the
    // one shown, so _red must be set before this method runs.
    if (const Ref<Node> red = copy->Find("TextRed")) {
      red->GetOrAdd<LocalizeTextMeshProUGUI>()->SetText(ShopRows::AmountText(reward));
      red->SetActive(_red);
      copy->Child("Text")->SetActive(!_red);
    }
    for (const char* hidden : {"UITxt_Add", "UITxt_Multiple"})
      if (const Ref<Node> node = copy->Find(hidden)) node->SetActive(false);
  }
}

void ShopBundleCell::ShowTag(std::string_view name) {
  const Ref<Node> tags = Child("TagGroup");
  tags->SetActive(!name.empty());
  for (const Ref<Node>& tag : tags->Children()) tag->SetActive(tag->Name() == name);
}

void UIBundleGiftItem::Awake() {
  ShopCell::Awake();
  BuyOnTap("");
}

void UIBundleGiftItem::Fill() {
  ShowPrice();
  ShowIcon(Traits().bundleAtlas);
  const auto bundle = Traits().bundleOf(_shopConfig->id);
  // Stays false without a bundle row or when the traits name no plain background. It is set ahead
  // of ShowContents, which reads it for each reward.
  _red = bundle && !Traits().plainBackground.empty() && bundle->bgImage != Traits().plainBackground;
  Write("ContentText", Localized(_shopConfig->name));
  if (const Ref<Node> red = Find("ContentTextRed")) {
    red->GetOrAdd<LocalizeTextMeshProUGUI>()->SetText(Localized(_shopConfig->name));
    red->SetActive(_red);
    Child("ContentText")->SetActive(!_red);
  }
  // Without a bundle row the backgrounds and the reward list stay as they are.
  if (bundle) {
    const SpritePtr plate = SpriteOf(Traits().plateAtlas, bundle->bgMiniImage);
    Child<Image>("BG/UIBg")->SetSprite(SpriteOf(Traits().plateAtlas, bundle->bgImage));
    Child<Image>("RewardGroup/BG")->SetSprite(plate);
    // A bundle row without its own item plate leaves the props bare.
    const SpritePtr propPlate =
        bundle->bundleImage.empty() ? nullptr : SpriteOf(Traits().plateAtlas, bundle->bundleImage);
    ShowContents(ResourceSubType::Shop, plate, propPlate);
  }

  const bool isLimited = _shopConfig->limitedPerDay > 0;
  const int deal = _shopConfig->best_deal;
  // A daily limit outranks the deal. The tag names belong to the layout: best value is "2" here
  // but "0" in UIBundleContinueItem.
  ShowTag(isLimited ? "0" : deal == kPopular ? "1" : deal == kBestValue ? "2" : "");
  ShowDiscount(!isLimited);
  if (!isLimited) return;

  StorageShop& shop = Traits().record();
  const int64_t lastBought = shop.BuyBundleLastTime();
  // Clears a count left from an earlier day. With a limit of 2 and 2 bought yesterday, the count
  // goes to 0; left at 2, it would mark the cell sold out as soon as one purchase today renewed
  // the time.
  if (lastBought > 0 && !CommonUtils::IsSameDayWithToday(lastBought)) shop.SetBuyBundleCount(0);
  Child("ButtonBuy")->SetActive(!IsSoldOut());
  Child("ButtonDis")->SetActive(IsSoldOut());
}

bool UIBundleGiftItem::IsSoldOut() const {
  const StorageShop& shop = Traits().record();
  const int limit = _shopConfig->limitedPerDay;
  // Both the count and the day are needed, since yesterday's full count must not block today. A
  // limit of 0 never sells out.
  return limit > 0 && shop.BuyBundleCount() >= limit && CommonUtils::IsSameDayWithToday(shop.BuyBundleLastTime());
}

// The cell stays on the page after a purchase, and all of it is a button: a tap on a cell sold out for the day shows
// it sold out rather than selling past the day's limit.
void UIBundleGiftItem::OnBuyButton() { IsSoldOut() ? Fill() : ShopCell::OnBuyButton(); }

void UIBundleContinueItem::Offer(Node& purchaseGroup, int shopId, const ShopWindowTraits& traits) {
  const auto row = traits.store().GetRow(shopId);
  purchaseGroup.SetActive(row != nullptr);
  if (row) purchaseGroup.GetOrAdd<UIBundleContinueItem>()->Init(row, traits);
}

void UIBundleContinueItem::Fill() {
  ShowPrice();
  Write("ContentText", Localized(_shopConfig->name));
  ShowContents(ResourceSubType::Small, nullptr);
  const int deal = _shopConfig->best_deal;
  ShowTag(deal == kBestValue ? "0" : deal == kPopular ? "1" : "");
  ShowDiscount();
}

void ShopPassCell::Awake() {
  BuyOnTap("Root/BuyButton");
  BuyOnTap("");
  // The tap only opens the activity's window, so the outcome reaches the cell through these
  // events. Either one hides it, the failure as well as the success.
  for (const std::string_view event : _resultEvents) {
    EventDispatcher::Instance().AddEventListener(event, Guard(this, [this] { SetActive(false); }));
  }
}

}  // namespace velmora
