/*
 * Runs the offer to go on with a lost level, in two windows that share one controller and differ
 * only in their traits. Opening fills the window from the revive row for the number of revives
 * already counted, then play, a video or a purchase event leads on from there. A paid or free
 * continue and the fallback video meet in Revive, which closes the window, announces the rewards
 * and answers true; a confirmed give-up answers false. The revive count is shared with the boost
 * system, so the row must be read before the count is raised.
 */
#include "modes/triplematch/screens/level/revive_windows.h"

#include "economy/fx/res_fly_func.h"
#include "economy/items/item_model.h"
#include "economy/items/item_sprites.h"
#include "economy/wallet/res_data.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/render/screen.h"
#include "engine/scene/rect_transform.h"
#include "framework/utils/utils.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/level/match_purchase_boost_system.h"
#include "modes/triplematch/core/level/rc_system.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "modes/triplematch/screens/level/level_offers_port.h"
#include "modes/triplematch/screens/level/level_windows.h"
#include "network/kept_claims.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ads/ad_logic_manager.h"
#include "sdk/ads/ad_sub_system.h"
#include "storage/records/activities/storage_activity.h"
#include "ui/localization/localization_manager.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/touch_block.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

constexpr int kClockType = 209, kLightingType = 208;
constexpr auto kBuyRevivePackEvent = "BuyReviveGiftPackSuccess";
constexpr auto kBuyGoldenPassEvent = "BuyGoldenPassSuccess";

// Gives 0 when no level controller is set, so the difficulty lookup and the item change reasons
// still get a number.
int LevelNumber() { return RcSystem::LevelCtl ? RcSystem::LevelCtl->LevelData().level : 0; }
// Hands out a reference because Revive raises the count in place. Without the boost system it
// refers to a local static, so callers can still read and increment it.
int& ReviveCount() {
  static int none = 0;
  return MatchPruchaseBoostSystemTM::HasInstance()
             ? MatchPruchaseBoostSystemTM::Instance().RetainPurchaseCntInSingleLevel
             : none;
}

int EffectOf(int id) {
  const auto config = ItemModel::Instance().GetConfigById(id);
  return config ? config->EffectValue1 : 0;
}

}  // namespace

// A free continue leaves the count as it was here, so the next time-out offer reads the same
// revive row again.
const ReviveTraits IFRcTimeOutController::kTraits{
    .path = "UIRcMain/UISettlementTimeout",
    .type = 1,
    .fallbackPlacement = "MONETIZATION_AD_EVENT_PLACEMENT_TM_GAME_CONTINUE_TIME",
    .buttonGroup = "GameObject/",
    .playText = "NumberText (1)",
    .freeTextTerm = "UI_special_offer_freecontinue1",
    .freeContinueCounts = false,
};

// Here a free continue raises the count like a paid one, so the next offer looks up the row after
// it.
const ReviveTraits IFRcSpaceOutController::kTraits{
    .path = "UIRcMain/UISettlementInsufficientSpace",
    .type = 2,
    .fallbackPlacement = "MONETIZATION_AD_EVENT_PLACEMENT_TM_GAME_CONTINUE",
    .buttonGroup = "Button/",
    .playText = "Text",
    .freeTextTerm = "UI_special_offer_freecontinue2",
    .freeContinueCounts = true,
};

namespace {

// A second call while the window is open returns early: the window keeps the callback it was
// opened with and the new one is dropped.
template <class T>
void OpenRevive(Action<bool> handleClick) {
  UIManagerForRcOnly& windows = UIManagerForRcOnly::Instance();
  if (windows.IsWindowOpened<T>()) return;
  auto data = std::make_shared<IFRcReviveController::Data>();
  data->handleClick = std::move(handleClick);
  windows.OpenWindow<T>(T::kTraits.path, data);
}

}  // namespace

void IFRcTimeOutController::Open(Action<bool> handleClick) {
  OpenRevive<IFRcTimeOutController>(std::move(handleClick));
}

void IFRcSpaceOutController::Open(Action<bool> handleClick) {
  OpenRevive<IFRcSpaceOutController>(std::move(handleClick));
}

// The count moves the offer along the sheet: with one revive counted, the time-out window asks for
// type 1 and count 1. Every call looks it up afresh, so the answer changes once Revive has raised
// the count.
RowPtr<Rc::Revive> IFRcReviveController::Row() const {
  return RcModel::Instance().GetRevive(_traits.type, ReviveCount());
}

void IFRcReviveController::OnOpenWindow(const UIWindowDataPtr& data) {
  CommonUtils3::TMatchRefreshImageByDifficulty(&OwnNode(), RcModel::Instance().GetDifficulty(LevelNumber()));
  SetClickListener(Node("Top/CloseButton"), Bind(this, &IFRcReviveController::OnGiveUp), false);
  SetClickListener(ButtonPath("PlayButton"), Bind(this, &IFRcReviveController::OnContinue));
  SetClickListener(ButtonPath("ButtonWatch"), Bind(this, &IFRcReviveController::OnWatch));
  showReviveType = tripleMatchLevelOffers->ShowRevivePackType();
  const auto* revive = dynamic_cast<const Data*>(data.get());
  // Stays empty when the window is opened without data or with data of another kind; both places
  // that answer check it before calling.
  _handleClick = revive ? revive->handleClick : nullptr;

  // A level whose sheet has no row for this count has no price to ask: it can still be won back by a video.
  const RowPtr<Rc::Revive> row = Row();
  const Ref<velmora::Node> play = Child(ButtonPath("PlayButton"));
  play->SetActive(row != nullptr);
  if (row) {
    play->Child<Text>("Coin/NumberText")->SetText(CommonUtils::FormatNumber(row->ReviveCost));
    ShowRewards(*row);
  } else {
    Child(Node("Top/InsideGroup"))->SetActive(false);
  }
  // Hidden until a purchase makes the continue free; OnFreeContinue then shows it in place of the
  // price.
  if (const Ref<velmora::Node> free = play->Find("FreeText")) free->SetActive(false);

  const Ref<velmora::Node> host = Child("Root/Root2/ReviveGift");
  host->SetActive(showReviveType == 1 || showReviveType == 2);
  if (showReviveType == 1 || showReviveType == 2)
    tripleMatchLevelOffers->ShowReviveOffer(*host, showReviveType, _traits.type);
  RefreshWatchView();
  ShowItemBar({.left1 = ResBarData{.Id = RcModel::kTMTicket, .IsShowAddBtn = false},
               .left2 = ResBarData{.Id = RcModel::kTMCash, .IsShowAddBtn = false},
               .style = ItemBarStyle::TMatchRoot});
  // Both purchases lead to the same free continue, and the handler doesn't look at what the event
  // carries.
  _listening.Add(kBuyRevivePackEvent, Bind(this, &IFRcReviveController::OnFreeContinue));
  _listening.Add(kBuyGoldenPassEvent, Bind(this, &IFRcReviveController::OnFreeContinue));
  StartRoutine(BannerFit());
}

void IFRcReviveController::ShowRewards(const Rc::Revive& row) {
  const Ref<velmora::Node> inside = Child(Node("Top/InsideGroup"));
  // The shorter list sets the number, so three ids with two counts give two rewards and neither
  // list is read past its end.
  const size_t rewards = std::min(row.RewardID.size(), row.RewardCnt.size());
  // The time-out window always has its row of cells; the full bar's has a lone cell for a lone reward.
  const bool row2 = _traits.type == 1 || rewards >= 2;
  if (_traits.type != 1) {
    inside->Child("PropGroup")->SetActive(row2);
    inside->Child("PropGroup1")->SetActive(!row2);
  }
  const std::string group = row2 ? "PropGroup/Item" : "PropGroup1/Item";
  // Each cell shows the reward in its place, by the boost that it works as: a continue's rewards are stand-ins that
  // the wallet does not hold, and the sheet may list a clock or a broom in either place.
  for (size_t i = 0; i < rewards && i < (row2 ? 2u : 1u); ++i) {
    const int id = row.RewardID[i], count = row.RewardCnt[i];
    const Ref<velmora::Node> cell = inside->Child(group + std::to_string(i + 1));
    const auto config = ItemModel::Instance().GetConfigById(id);
    const int shown = config && config->Kind() == ItemType::AddDuration ? config->Target() : id;
    if (const auto sprite = CommonUtils3::GetItemSprite(shown)) cell->Child<Image>("Icon")->SetSprite(sprite);
    std::string text = fmt::format("X{0}", count);
    // Boosts of these two types show their whole effect rather than a number of items. With an
    // effect value of 60 and a count of 2 the first reads "+120s"; with an effect value of 3 and a
    // count of 2 the second reads "X6".
    if (ItemModel::Instance().IsItemType(id, static_cast<ItemType>(kClockType))) {
      text = fmt::format("+{0}s", EffectOf(id) * count);
    } else if (ItemModel::Instance().IsItemType(id, static_cast<ItemType>(kLightingType))) {
      text = fmt::format("X{0}", EffectOf(id) * count);
    }
    cell->Child<Text>("Text")->SetText(std::move(text));
  }
  // The time-out window keeps its row even for a lone reward, so the second cell has to be hidden
  // by itself.
  if (_traits.type == 1) inside->Child("PropGroup/Item2")->SetActive(rewards >= 2);
}

void IFRcReviveController::RefreshWatchView() {
  const Ref<velmora::Node> watch = Child(ButtonPath("ButtonWatch"));
  // Hidden first, so that the early return below, when neither placement can play, leaves no
  // button to tap.
  watch->SetActive(false);
  AdSubSystem& ads = AdSubSystem::Instance();
  // The placement chosen here is the one OnWatch plays, and it decides what the video brings: the
  // first pays its bonus and leaves the offer open, the fallback revives at once.
  constPlaceId = kFirstPlacement;
  if (!ads.CanPlayRV(constPlaceId)) {
    constPlaceId = std::string(_traits.fallbackPlacement);
    if (!ads.CanPlayRV(constPlaceId)) return;
  }
  const std::vector<ResData> bonus = AdConfigHandle::Instance().GetBonus(constPlaceId, false);
  const Ref<velmora::Node> badge = watch->Child("EneryCount");
  badge->SetActive(!bonus.empty());
  // The badge has room for one reward, so it shows the first entry, while OnVideo pays out each of
  // them.
  if (!bonus.empty()) {
    const int id = static_cast<int>(bonus.front().id);
    if (const auto sprite = CommonUtils3::GetItemSprite(id)) badge->Child<Image>("icon_energy")->SetSprite(sprite);
    badge->Child<Text>("Text2")->SetText("+" + std::to_string(bonus.front().count));
  }
  watch->SetActive(true);
}

void IFRcReviveController::OnWatch() {
  // The flag stops a second tap from starting another video before the first has answered; OnVideo
  // clears it whether or not the video was watched.
  if (isAdPlay || !AdLogicManager::Instance().ShouldShowRV(constPlaceId, true)) return;
  isAdPlay = true;
  // Lifted whatever becomes of this window.
  const auto answer = Guard(this, [this, placement = constPlaceId](bool watched) { OnVideo(watched, placement); });
  AdSubSystem::Instance().PlayRV(constPlaceId, AddTouchBlockUntilAnswer(kTouchBlockSeconds, answer), true);
}

// The placement comes as the copy taken when the video started, because RefreshWatchView may set
// constPlaceId anew in the meantime.
void IFRcReviveController::OnVideo(bool watched, std::string placement) {
  isAdPlay = false;
  if (!watched) return;
  if (placement != kFirstPlacement) return Revive(/*countIt=*/true);
  const Ref<velmora::Node> from = Child(ButtonPath("ButtonWatch"));
  for (const ResData& entry : AdConfigHandle::Instance().GetBonus(placement, true)) {
    const int id = static_cast<int>(entry.id);
    ItemModel::Instance().PayAndGet(
        id, entry.count, ItemChangeReasonArgs(ItemChangeReason::Ads, LevelNumber(), EnumName(entry.id), placement));
    // Once an entry has flown, the button is worked out again, since the placement may no longer
    // be playable and the fallback may take its place.
    ResFlyFunc::Instance().PlayItemAdd(id, entry.count, from.Get(), Guard(this, [this] { RefreshWatchView(); }));
  }
  KeptClaims::SaveWithProfile();
}

void IFRcReviveController::OnContinue() {
  const RowPtr<Rc::Revive> row = Row();
  if (!row) return;
  // Built before Revive raises the count, so the spending is recorded with the number of revives
  // taken before this one.
  const ItemChangeReasonArgs reason(ItemChangeReason::MatchRetry, LevelNumber(),
                                    RcModel::StorageTMatch().MainLevelFailCnt(), ReviveCount());
  if (!canFreeRevive) {
    ItemModel& items = ItemModel::Instance();
    // Too little cash leaves the offer open and leads to a gift pack, or to the store when none is
    // shown, so the player can come back and continue.
    if (!items.IsEnough(RcModel::kTMCash, row->ReviveCost)) {
      if (!tripleMatchLevelOffers->ShowThreeGiftPack(2)) LevelWindows::OpenStorePart();
      return;
    }
    if (!items.Cost(RcModel::kTMCash, row->ReviveCost, reason, true)) return;
  }
  // A paid continue counts in both windows. A free one passes false in the time-out window and
  // true in the full-bar one.
  Revive(/*countIt=*/!canFreeRevive || _traits.freeContinueCounts);
}

void IFRcReviveController::Revive(bool countIt) {
  // The row in force before this revive is counted.
  const RowPtr<Rc::Revive> row = Row();
  // Must follow the row lookup above: counted first, the row would be the next offer's and the
  // wrong rewards would be announced.
  if (countIt) ++ReviveCount();
  HideItemBar();
  // Copied out before closing, because the close may end this window and its members with it; the
  // lines after it use locals and globals alone.
  const Action<bool> handleClick = _handleClick;
  CloseWindowWithinUIMgr(true);
  if (row) {
    // One event goes out for each listed id, whatever its count, and before the callback lets the
    // level go on. A revive by video without a row sends none.
    for (const int id : row->RewardID)
      EventDispatcher::Instance().DispatchEvent(std::make_shared<GameItemUseEvent>(id));
  }
  tripleMatchLevelOffers->AddReviveCount();
  if (handleClick) handleClick(true);
}

void IFRcReviveController::OnGiveUp() {
  RcModel::Instance().PlaySound("sfx_button_m");
  LevelWindows::OpenInterrupt(Guard(this, [this](bool quit) {
    if (!quit) return;
    HideItemBar();
    const Action<bool> handleClick = _handleClick;
    CloseWindowWithinUIMgr(true);
    if (handleClick) handleClick(false);
  }));
  // Started after the question is opened, since the routine ends as soon as no question is up.
  // Stopping the earlier one keeps a single routine in charge of the panel.
  StopRoutine(_standingAside);
  _standingAside = StartRoutine(StandAsideForTheQuestion());
}

// Its ribbon and panel would show around the smaller question, two titles at once.
Routine IFRcReviveController::StandAsideForTheQuestion() {
  const Ref<velmora::Node> panel = Child("Root");
  panel->SetActive(false);
  while (LevelWindows::AsksToQuit()) co_await NextFrame();
  // The window may have been closed while the routine waited, so the panel is checked again before
  // it is shown.
  if (panel) panel->SetActive(true);
}

// Buying doesn't revive by itself: it drops the price from the play button, and the next tap on it
// goes through OnContinue without a cost.
void IFRcReviveController::OnFreeContinue(const BaseEvent&) {
  canFreeRevive = true;
  const Ref<velmora::Node> play = Child(ButtonPath("PlayButton"));
  if (const Ref<velmora::Node> text = play->Find(_traits.playText)) text->SetActive(false);
  play->Child("Coin")->SetActive(false);
  if (const Ref<velmora::Node> free = play->Find("FreeText")) {
    if (const Ref<Text> label = free->GetInChildren<Text>(true)) label->SetText(Localized(_traits.freeTextTerm));
    free->SetActive(true);
  }
}

// Waits out the frame in which the window was filled, so that the fit measures the panel after its
// contents have been set.
Routine IFRcReviveController::BannerFit() {
  co_await EndOfFrame();
  FitAboveBanner();
}

void IFRcReviveController::OnRectChanged() {
  UIWindowForRcOnlyController::OnRectChanged();
  // A window resized while the offer is open: the banner and the room above it have another height.
  if (_laidScale) FitAboveBanner();
}

void IFRcReviveController::FitAboveBanner() {
  const Ref<RectTransform> rect = Child("Root/Root2")->GetRect();
  // Taken once only: on a later fit the scale may already be the shrunk one, and centring would
  // then keep the offer small.
  if (!_laidScale) _laidScale = rect->OwnNode().LocalScale();
  const auto centre = [&](float y) {
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetAnchoredPosition({0, y});
    rect->OwnNode().SetLocalScale(*_laidScale);
  };
  const float a = RcModel::Instance().GetAdaptiveBannerHeight();
  if (a <= 0) return centre(0);
  const float H = UIRoot::Instance().mRootCanvas->OwnNode().GetRect()->Height();
  const float c = rect->Height();
  // The gap above and below a centred offer. With H = 1000 and c = 800 it is 100, so a banner of
  // 80 lifts the offer by 80: its foot stands at 180 and its top at 980, still on the screen.
  const float d = (H - c) * 0.5f;
  if (a <= d) return centre(a);
  // Too tall for the room above the banner: its foot stands on the banner's margin and it shrinks to reach no higher
  // than the screen's top. The offset counts from the screen's middle, so the anchors stay there.
  const float e = Screen::SafeArea().y;
  rect->SetPivot({0.5f, 0});
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetAnchoredPosition({0, -(H * 0.5f - a - d)});
  // With H = 1000, c = 800, a = 150 and e = 50, d is 100: the foot stands at 250 and the scale is
  // 700 / 800 = 0.875, which puts the top at 950, just under the margin e.
  rect->OwnNode().SetLocalScale((H - a - d - e) / c);
}

void IFRcReviveController::OnDestroy() {
  // Dropped before the base class tears the window down, so a later purchase can't call into a
  // window that is gone.
  _listening.Clear();
  UIWindowForRcOnlyController::OnDestroy();
}

}  // namespace velmora
