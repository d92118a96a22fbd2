/*
 * Runs three windows of the triple match mode: buying a bundle of one boost, refilling lives, and
 * offering to remove the ads. The first two take either coins or a rewarded video; when coins fall
 * short they try a gift pack and, if none is shown, open the store. Payments go through ItemModel
 * with a reason that names the level or place they came from, and a video's reward is saved with
 * the profile once it is paid. The shared helpers at the top work out that reason and draw a
 * video's bonus on its button. The remove-ads offer decides by itself whether it may appear, and
 * closes once the stored purchase flag is set.
 */
#include "modes/triplematch/screens/level/buy_windows.h"

#include <utility>

#include "economy/fx/res_fly_func.h"
#include "economy/items/item_auto_claim_model.h"
#include "economy/items/item_model.h"
#include "economy/items/item_sprites.h"
#include "economy/utils/time_texts.h"
#include "economy/utils/value_helpers.h"
#include "economy/wallet/res_data.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "framework/events/event_enum.h"
#include "framework/events/item_events.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/core/states/rc_states.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "modes/triplematch/screens/level/level_offers_port.h"
#include "modes/triplematch/screens/level/level_windows.h"
#include "network/kept_claims.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ads/ad_logic_manager.h"
#include "sdk/ads/ad_sub_system.h"
#include "shop/core/shop_model.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/touch_block.h"

namespace velmora {
namespace {

constexpr float kTouchBlockSeconds = 1.5f;
// Sent after a watched video of the placement that pays the boost itself; the coins placement
// refreshes this window's own button instead.
constexpr auto kRefreshBoostEvent = "RefreshBoost";

// The boosts' video placements: one that pays coins, tried first, and one that pays the boost.
struct BoostPlacements {
  // Matched against the item's id in RefreshAd. A boost without a row here keeps its video button
  // hidden.
  int id;
  std::string_view coins, item;
};
constexpr BoostPlacements kPlacements[] = {
    {50010, "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_MAGNET_COINS", "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_MAGNET"},
    {50011, "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_BROOM_COINS", "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_BROOM"},
    {50012, "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_WIND_COINS", "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_WIND"},
    {50013, "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_FROZEN_COINS", "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_FROZEN"},
    {50014, "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_THUNDER_COINS", "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_THUNDER"},
    {50015, "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_TIME_COINS", "MONETIZATION_AD_EVENT_PLACEMENT_TM_ITEM_TIME"},
};

// Presses wait while the video starts, and no longer than its answer.
Action<bool> BlockTouchesUntil(Action<bool> answer) {
  return AddTouchBlockUntilAnswer(kTouchBlockSeconds, std::move(answer));
}

// The controller is tested along with the state because callers dereference LevelCtl straight
// after a true answer.
bool InLevel() { return RcFsmMainCtr::Instance().IsIn(RcFsmStateEnum::TripleMatch) && RcSystem::LevelCtl; }

// The level number booked with a boost video's reward: the one being played, or the main level
// when no level runs.
int LevelOrMain() { return InLevel() ? RcSystem::LevelCtl->LevelData().level : RcModel::Instance().GetMainLevel(); }

// Tells apart a purchase before a level, during it and after it has ended. Before a level the main
// level's fail count goes along as well.
ItemChangeReasonArgs PurchaseReason() {
  if (!InLevel()) {
    return ItemChangeReasonArgs(ItemChangeReason::MatchPregame, RcModel::Instance().GetMainLevel(),
                                RcModel::StorageTMatch().MainLevelFailCnt());
  }
  const RcLevelData& level = RcSystem::LevelCtl->LevelData();
  // Asked before the in-game case, since a level being settled still passes InLevel and would
  // otherwise be booked as MatchIngame.
  if (level.isSettlement) return ItemChangeReasonArgs(ItemChangeReason::MatchFailed, level.level, "forceexit");
  return ItemChangeReasonArgs(ItemChangeReason::MatchIngame, level.level);
}

// Draws the first entry alone, though OnVideo pays the whole list. A first entry of 3 with the
// prefix "x" reads "x3". An empty list leaves the icon and text as they were, and a missing sprite
// leaves just the icon.
void ShowBonus(const std::vector<ResData>& bonus, Image& icon, Text& text, std::string_view prefix) {
  if (bonus.empty()) return;
  if (const auto sprite = CommonUtils3::GetItemSprite(static_cast<int>(bonus.front().id))) icon.SetSprite(sprite);
  text.SetText(std::string(prefix) + std::to_string(bonus.front().count));
}

}  // namespace

// The boost purchase.

Ref<IFRcBuyProps> IFRcBuyProps::Open(int itemId, Action<> cbClose) {
  const Ref<IFRcBuyProps> window = UIManagerForRcOnly::Instance().OpenWindow<IFRcBuyProps>(kPath);
  // The item arrives after OpenWindow has returned, so whatever depends on it is drawn in Init and
  // not in OnOpenWindow. Without a window the close callback is dropped uncalled.
  if (window) window->Init(itemId, std::move(cbClose));
  return window;
}

void IFRcBuyProps::PrivateAwake() {
  Child("Root/ButtonGroup/BtnAd/EneryCount")->SetActive(true);
  SetClickListener("Root/BGGroup/CloseButton", Bind(this, &IFRcBuyProps::OnClickClose));
  SetClickListener("Root/MiddleGroup/Text", Bind(this, &IFRcBuyProps::OnClickClose));
  // OnClickAd calls PlayBtnTap itself, as do the other handlers in these windows that are bound
  // with false.
  SetClickListener("Root/ButtonGroup/BtnAd", Bind(this, &IFRcBuyProps::OnClickAd), false);
  SetClickListener("Root/ButtonGroup/BtnBuy", Bind(this, &IFRcBuyProps::OnClickBuy));
}

void IFRcBuyProps::OnOpenWindow(const UIWindowDataPtr&) {
  CommonUtils3::TMatchRefreshImageByDifficulty(&OwnNode(),
                                               RcModel::Instance().GetDifficulty(RcModel::Instance().GetMainLevel()));
  // OnClickClose takes this bar down again, so a new way of closing the window has to go through
  // it or hide the bar itself.
  ShowItemBar({.left1 = ResBarData{.Id = RcModel::kTMTicket, .IsShowAddBtn = false},
               .left2 = ResBarData{.Id = RcModel::kTMCash, .IsShowAddBtn = false},
               .style = ItemBarStyle::TMatchRoot});
}

void IFRcBuyProps::Init(int itemId, Action<> cbClose) {
  itemConfig = ItemModel::Instance().GetConfigById(itemId);
  // Stored before the check on the row, so that closing still reports back when the item id is
  // unknown.
  _cbClose = std::move(cbClose);
  if (!itemConfig) return;
  const int bundle = TMatchConfigManager::Instance().GlobalConfig().BoosterBuyLimit;
  SetText("Root/MiddleGroup/NumberText", fmt::format("x{0}", bundle));
  // The price is for the whole bundle: at a limit of 3 and a price of 100 the texts read "x3" and
  // "x300". OnClickBuy works out the same product, so the two have to change together.
  SetText("Root/ButtonGroup/BtnBuy/Text", fmt::format("x{0}", itemConfig->Price * bundle));
  if (const auto sprite = CommonUtils3::GetItemSprite(itemId))
    Child<Image>("Root/MiddleGroup/Item/Icon")->SetSprite(sprite);
  Child<LocalizeTextMeshProUGUI>("Root/BGGroup/Title")->SetTerm(itemConfig->Name);
  // The catalogue keeps the boosts' descriptions under their ids when the row names none.
  Child<LocalizeTextMeshProUGUI>("Root/MiddleGroup/DesText")
      ->SetTerm(itemConfig->Desc.empty() ? fmt::format("UI_boost_desc_{0}", itemId) : itemConfig->Desc);
  RefreshAd();
}

// Chooses the placement behind the video button. It starts from no placement and a hidden button,
// so each early return leaves both that way, and OnClickAd does nothing on an empty _rvStr. Init
// calls it, and so does a coin reward when its flight ends, as the choice may differ by then.
void IFRcBuyProps::RefreshAd() {
  _rvStr.clear();
  isCoinAd = false;
  const Ref<Node> button = Child("Root/ButtonGroup/BtnAd");
  button->SetActive(false);
  // A negative position means this boost has no video at present, whatever the table above holds.
  if (!itemConfig || RcModel::GetAdPos(itemConfig->Id) < 0) return;
  const auto placements = std::find_if(std::begin(kPlacements), std::end(kPlacements),
                                       [&](const BoostPlacements& p) { return p.id == itemConfig->Id; });
  if (placements == std::end(kPlacements)) return;
  AdLogicManager& ads = AdLogicManager::Instance();
  if (ads.ShouldShowRV(placements->coins, false)) {
    _rvStr = placements->coins;
    isCoinAd = true;
  } else if (ads.ShouldShowRV(placements->item, false)) {
    _rvStr = placements->item;
  } else {
    return;
  }
  ShowBonus(AdConfigHandle::Instance().GetBonus(_rvStr, false), *button->Child<Image>("EneryCount/icon_energy"),
            *button->Child<Text>("EneryCount/Text2"), "x");
  button->SetActive(true);
}

void IFRcBuyProps::OnClickAd() {
  RcModel::Instance().PlayBtnTap();
  // Availability is asked again because it may have changed since the button was drawn. isPlayAd
  // refuses a second video until OnVideo has answered the first.
  if (_rvStr.empty() || isPlayAd || !AdLogicManager::Instance().ShouldShowRV(_rvStr, true)) return;
  isPlayAd = true;
  // The placement and its kind are copied into the answer: coins still flying from an earlier
  // video may call RefreshAd meanwhile and rewrite both members.
  AdSubSystem::Instance().PlayRV(
      _rvStr,
      BlockTouchesUntil(Guard(
          this, [this, placement = _rvStr, coin = isCoinAd](bool watched) { OnVideo(watched, placement, coin); })),
      true);
}

void IFRcBuyProps::OnVideo(bool watched, std::string placement, bool coinAd) {
  // Cleared before the result is looked at, so a video broken off can be started again.
  isPlayAd = false;
  if (!watched) return;
  const std::vector<ResData> bonus = AdConfigHandle::Instance().GetBonus(placement, true);
  if (!bonus.empty()) {
    // One reason serves the whole list and carries the name of the first entry.
    const ItemChangeReasonArgs reason(ItemChangeReason::Ads, LevelOrMain(), EnumName(bonus.front().id), placement);
    const Ref<Node> from = Child("Root/ButtonGroup/BtnAd");
    for (const ResData& entry : bonus) {
      const int id = static_cast<int>(entry.id);
      ItemModel::Instance().PayAndGet(id, entry.count, reason);
      // Coins leave the window open, since they may now pay for the bundle, and their arrival
      // looks for the next placement.
      if (coinAd) ResFlyFunc::Instance().PlayItemAdd(id, entry.count, from.Get(), Guard(this, [this] { RefreshAd(); }));
    }
    // One save after the loop covers all the entries paid.
    KeptClaims::SaveWithProfile();
  }
  // A paid boost ends the window's purpose. It closes first, so the opener's callback has run
  // before the listeners of the event are told.
  if (!coinAd) {
    OnClickClose();
    EventDispatcher::Instance().DispatchEvent(kRefreshBoostEvent);
  }
}

void IFRcBuyProps::OnClickBuy() {
  if (!itemConfig) return;
  const int bundle = TMatchConfigManager::Instance().GlobalConfig().BoosterBuyLimit;
  const int cost = itemConfig->Price * bundle;
  ItemModel& items = ItemModel::Instance();
  if (items.IsEnough(RcModel::kTMCash, cost)) {
    const ItemChangeReasonArgs reason = PurchaseReason();
    // Coins are taken before the boosts are given. When the charge fails nothing is handed out and
    // the window stays open.
    if (!items.Cost(RcModel::kTMCash, cost, reason, true)) return;
    items.PayAndGet(itemConfig->Id, bundle, reason);
    return OnClickClose();
  }
  // The store opens just when no gift pack was shown. This window is not closed in either case.
  if (!tripleMatchLevelOffers->ShowThreeGiftPack(1)) LevelWindows::OpenStorePart();
}

void IFRcBuyProps::OnClickClose() {
  HideItemBar();
  // Copied out so that the call below does not rely on a member of a window already closed. The
  // callback comes last and may therefore open another window in its place.
  const Action<> cbClose = _cbClose;
  CloseWindowWithinUIMgr(true);
  if (cbClose) cbClose();
}

// Lives.

void IFRcOutLivesController::Open() { UIManagerForRcOnly::Instance().OpenWindow<IFRcOutLivesController>(kPath); }

void IFRcOutLivesController::PrivateAwake() {
  Child("Root/ButtonGruop/SettingButton")->SetActive(false);
  SetClickListener("Root/ButtonGruop/RefillButton", Bind(this, &IFRcOutLivesController::OnRefillButtonClicked));
  SetClickListener("Root/ButtonGruop/SettingButton", [this] {
    Child<Button>("Root/ButtonGruop/SettingButton")->SetInteractable(false);
    RcModel::Instance().ExitMatchLobby();
    CloseWindowWithinUIMgr(true);
  });
  SetClickListener("Root/CloseButton", [this] { CloseWindowWithinUIMgr(true); });
  SetClickListener("Root/ButtonGruop/ButtonWatch", Bind(this, &IFRcOutLivesController::OnClickWatchAd), false);
}

void IFRcOutLivesController::OnOpenWindow(const UIWindowDataPtr&) {
  const Ref<Node> watch = Child("Root/ButtonGruop/ButtonWatch");
  watch->SetActive(AdLogicManager::Instance().ShouldShowRV(kPlacement, false));
  ShowBonus(AdConfigHandle::Instance().GetBonus(kPlacement, true), *watch->Child<Image>("EneryCount/icon_energy"),
            *watch->Child<Text>("EneryCount/Text2"), "+");
  Redraw();
  Update();
  // Added at each opening and cleared in OnCloseWindow, so a window opened again does not hear the
  // same event twice.
  _listening.Add(ItemUpdateEvent::kName, Bind(this, &IFRcOutLivesController::OnItemUpdate));
}

void IFRcOutLivesController::OnCloseWindow(bool) { _listening.Clear(); }

void IFRcOutLivesController::OnItemUpdate(const BaseEvent& event) {
  // The count, the price and the full state all hang on the tickets; changes to other items need
  // no redraw.
  if (event.As<ItemUpdateEvent>().Id == RcModel::kTMTicket) Redraw();
}

// Price of filling up to the maximum: with 2 of 5 tickets at 100 each it is 3 * 100 = 300. Holding
// more than the maximum counts as needing none, and a missing row makes the price 0.
int IFRcOutLivesController::RefillPrice() const {
  const ItemModel& items = ItemModel::Instance();
  const auto config = items.GetConfigById(RcModel::kTMTicket);
  const int need = std::max(0, items.GetItemMax(RcModel::kTMTicket) - items.GetNum(RcModel::kTMTicket));
  return (config ? config->Price : 0) * need;
}

// Draws everything but the running clock, which Update writes. Later steps override earlier ones,
// so their order matters.
void IFRcOutLivesController::Redraw() {
  const ItemModel& items = ItemModel::Instance();
  const int n = items.GetNum(RcModel::kTMTicket), max = items.GetItemMax(RcModel::kTMTicket);
  const bool unlimited = items.IsUnlimitedItem(RcModel::kTMTicket);
  SetText("Root/MiddleGruop/NomberText", std::to_string(n));
  SetText("Root/ButtonGruop/RefillButton/Coin/NumberText", CommonUtils::FormatNumber(RefillPrice()));
  const Ref<Node> time = Child("Root/MiddleGruop/TimeGruop");
  const Ref<Node> refill = Child("Root/ButtonGruop/RefillButton");
  if (n >= max || unlimited) {
    time->SetActive(false);
    SetText("Root/MiddleGruop/NomberText", Localized("UI_tm_tickets_full", CommonUtils3::CountOfMost(n, max)));
    refill->SetActive(false);
  } else {
    // Below the maximum the clock shows just while a wait is known; Update sets the flag and calls
    // back here when it changes.
    time->SetActive(_waitKnown);
    refill->SetActive(true);
  }
  Child("Root/ButtonGruop/SettingButton")->SetActive(false);
  // Comes last to override the full state: with 2 of 5 tickets and unlimited lives, the branch
  // above hides the clock and the refill button, then this brings the clock back for the unlimited
  // time and replaces the count.
  if (unlimited) {
    time->SetActive(true);
    SetText("Root/MiddleGruop/NomberText", Localized("ui_common_icon_live"));
  }
}

// Writes the clock at each call but redraws the rest on a change of state alone. _isTMEnergy is
// true while the clock counts to the next ticket and false while it counts down unlimited lives.
void IFRcOutLivesController::Update() {
  if (!IsWindowOpened()) return;
  const uint64_t unlimited = ItemModel::Instance().GetCountdown(RcModel::kTMTicket);
  const Ref<Text> text = Child<Text>("Root/MiddleGruop/TimeGruop/TimeText");
  if (unlimited < 1) {
    // While no refill is waited for (none runs without a login) there is no time to show: the clock is hidden then,
    // rather than standing at zero, and comes back with the wait.
    const bool known =
        ItemAutoClaimModel::HasInstance() && ItemAutoClaimModel::Instance().IsWaiting(RcModel::kTMTicket);
    const int64_t next = known ? ItemAutoClaimModel::Instance().GetNextClaimCD(RcModel::kTMTicket) : 0;
    text->SetText(CommonUtils3::FormatLongToTimeStr(next));
    // Stores the new value and compares it with the old in one step; Redraw reads the member, so
    // it must be set before the call below.
    const bool waitChanged = std::exchange(_waitKnown, known) != known;
    if (!_isTMEnergy || waitChanged) {
      _isTMEnergy = true;
      Redraw();
    }
  } else {
    // The countdown is in milliseconds and the division drops the remainder: 90500 shows as 90
    // seconds.
    text->SetText(CommonUtils3::GetLimitTimeNumText(static_cast<int64_t>(unlimited / kMillisecondsPerSecond)));
    if (_isTMEnergy) {
      _isTMEnergy = false;
      Redraw();
    }
  }
}

void IFRcOutLivesController::OnRefillButtonClicked() {
  const Ref<Button> refill = Child<Button>("Root/ButtonGruop/RefillButton");
  // Disabled at once, so a second tap cannot buy again while the tickets fly in and the window is
  // still open.
  refill->SetInteractable(false);
  ItemModel& items = ItemModel::Instance();
  // The same count RefillPrice multiplies by, read before the purchase changes it; it is also the
  // number bought and shown flying.
  const int need = std::max(0, items.GetItemMax(RcModel::kTMTicket) - items.GetNum(RcModel::kTMTicket));
  const int price = RefillPrice();
  if (items.IsEnough(RcModel::kTMCash, price)) {
    // The state before the present one tells where the player came from: out of a level the
    // purchase is booked as "LEVELFAILED", otherwise as "MAINUI".
    const IFsmStateRc* previous = RcFsmMainCtr::Instance().PreviousStateRc();
    const bool fromLevel = previous && previous->TypeRc() == RcFsmStateEnum::TripleMatch;
    const ItemChangeReasonArgs reason(ItemChangeReason::MatchBuylives, RcModel::Instance().GetMainLevel(),
                                      fromLevel ? "LEVELFAILED" : "MAINUI");
    if (items.BuyWithExchange(RcModel::kTMTicket, need, reason, reason, true, false)) {
      const Ref<Node> from = Child("Root/ButtonGruop/RefillButton/Coin/NumberText");
      ResFlyFunc::Instance().PlayItemAdd(RcModel::kTMTicket, need, from.Get(),
                                         Guard(this, [this] { CloseWindowWithinUIMgr(true); }));
    }
    return;
  }
  if (tripleMatchLevelOffers->ShowThreeGiftPack(2)) return;
  LevelWindows::OpenStorePart();
  // With the store opened nothing has been bought here, so the button must work again for a player
  // who returns with coins.
  refill->SetInteractable(true);
}

void IFRcOutLivesController::OnClickWatchAd() {
  RcModel::Instance().PlayBtnTap();
  if (!AdLogicManager::Instance().ShouldShowRV(kPlacement, true)) return;
  const auto answer = Guard(this, [this](bool watched) {
    if (!watched || !IsWindowOpened()) return;
    const ItemChangeReasonArgs reason(ItemChangeReason::Ads, RcModel::Instance().GetMainLevel(),
                                      EnumName(ResourceId::TMTicket), kPlacement);
    // A payment that fails is neither saved nor shown, and the window stays open.
    if (!ItemModel::Instance().PayAndGet(RcModel::kTMTicket, 1, reason, true)) return;
    // On the disk before the ticket is seen flying in.
    KeptClaims::SaveWithProfile();
    const Ref<Node> from = Child("Root/ButtonGruop/RefillButton/Coin/NumberText");
    ResFlyFunc::Instance().PlayItemAdd(RcModel::kTMTicket, 1, from.Get(),
                                       Guard(this, [this] { CloseWindowWithinUIMgr(true); }));
  });
  AdSubSystem::Instance().PlayRV(kPlacement, BlockTouchesUntil(answer), true);
}

// The remove-ads offer.

bool IFRcADSController::CanShowUI() {
  // Does more than answer: true means the offer has been opened and counted for today. Each
  // refusal returns before that and leaves the count alone.
  StorageHome& home = *StorageManager::GetStorage<StorageHome>();
  if (home.ShopData().GotNoAds()) return false;
  if (MatchGuideSubSystemTM::HasInstance() && MatchGuideSubSystemTM::Instance().IsShowingGuide()) return false;
  // With a limit of 1 the first showing raises the count from 0 to 1, and the next call stops
  // here.
  if (home.TodayPopUpRemoveAdsPanelForTM() >= _limitPerDay) return false;
  if (!AdSubSystem::Instance().PlayedInterstitalDurLoginForTM) return false;
  Open();
  home.SetTodayPopUpRemoveAdsPanelForTM(home.TodayPopUpRemoveAdsPanelForTM() + 1);
  return true;
}

void IFRcADSController::Open() { UIManagerForRcOnly::Instance().OpenWindow<IFRcADSController>(kPath); }

void IFRcADSController::PrivateAwake() {
  // The limit is static because CanShowUI reads it before there is a window. It stays at 1 until a
  // window wakes and finds a row.
  if (const auto row = AdConfigHandle::Instance().GetGlobalRemoveAd()) _limitPerDay = row->LimitPerDay;
  Ref<Node> node;
  // Both buttons are looked up softly, so a layout lacking one still opens, without that listener.
  if (TryGetItem("Root/Root2/layout2/BGGroup/CloseButton", node))
    SetClickListener("Root/Root2/layout2/BGGroup/CloseButton", Bind(this, &IFRcADSController::OnClose), false);
  if (TryGetItem("Root/Root2/layout2/PlayButton", node))
    SetClickListener("Root/Root2/layout2/PlayButton", Bind(this, &IFRcADSController::OnPurchase), false);
  _listening.Add(EventEnum::OnIAPItemPaid, Bind(this, &IFRcADSController::OnPaid));
}

void IFRcADSController::OnOpenWindow(const UIWindowDataPtr&) {
  // The bought text and the price share the button: the price shows now, and OnPaid swaps them.
  Child("Root/Root2/layout2/PlayButton/Text")->SetActive(false);
  SetText("Root/Root2/layout2/PlayButton/TextPrice", ShopModel::Instance().GetPrice(curRemoveAdShopID));
}

void IFRcADSController::OnPurchase() {
  // Once the ads are bought, a tap during the closing animation starts no second purchase.
  if (StorageManager::GetStorage<StorageHome>()->ShopData().GotNoAds()) return;
  RcModel::Instance().PlayBtnTap();
  ShopModel::Instance().Purchase(curRemoveAdShopID);
}

void IFRcADSController::OnPaid(const BaseEvent&) {
  // The event's own content is not read; the stored flag decides. A payment that leaves the flag
  // unset therefore keeps the offer open, and the flag has to be set before this handler runs.
  if (!StorageManager::GetStorage<StorageHome>()->ShopData().GotNoAds()) return;
  const Ref<Node> text = Child("Root/Root2/layout2/PlayButton/Text");
  text->SetActive(true);
  text->Require<LocalizeTextMeshProUGUI>()->SetTerm("UI_button_purchased");
  Child("Root/Root2/layout2/PlayButton/TextPrice")->SetActive(false);
  StartRoutine(CloseAnimated());
}

void IFRcADSController::OnClose() {
  RcModel::Instance().PlayBtnTap();
  StartRoutine(CloseAnimated());
}

// Shared ending for the close button and a finished purchase. The window is closed after the
// animation, which needs it alive; without an animator or a "disappear" state it closes straight
// away.
Routine IFRcADSController::CloseAnimated() {
  RcModel::Instance().PlaySound("sfx_pop_close");
  if (const Ref<Animator> animator = OwnNode().Get<Animator>(); animator && animator->HasState("disappear")) {
    co_await animator->PlayAndWait("disappear");
  }
  CloseWindowWithinUIMgr(true);
}

}  // namespace velmora
