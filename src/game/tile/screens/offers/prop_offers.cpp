/*
 * Runs the two windows that sell props for coins or a video, and pays the bonus of a watched
 * video. A window is opened first; its InitData then loads the boost rows, fills the texts and
 * decides which video button shows, and the buttons rely on the rows and placement it leaves
 * behind. Both windows buy through one helper, which reports the click and takes one callback for
 * success and one for a shortage of coins. A purchase closes the window and announces the prop in
 * a global event.
 */
#include "game/tile/screens/offers/prop_offers.h"

#include "configs/ad_const_define.h"
#include "configs/global_config_manager.h"
#include "economy/rewards/common_rewards.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/image.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/utils.h"
#include "game/tile/core/global_ab_test.h"
#include "game/tile/progress/m3_game_helper.h"
#include "game/tile/screens/base/level_screens.h"
#include "network/kept_claims.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ads/ad_sub_system.h"
#include "shop/window/ui_shop_main_controller.h"
#include "ui/localization/localization_manager.h"

namespace velmora {

using namespace LevelScreens;

namespace {

struct OfferPaths {
  std::string_view icon;
  std::string_view button;
};
// Entry 0 is the single prop and entry 1 the pack, in the same order as the window's _boosts. The
// loops index both arrays together, so their lengths and order must agree.
constexpr OfferPaths kOffers[] = {
    {"Root/ChooseProgress/Progress1/Icon", "Root/ChooseProgress/Progress1/Button"},
    {"Root/ChooseProgress/Progress2/Icon", "Root/ChooseProgress/Progress2/GameButton/Button"},
};
constexpr auto kWatchButton = "Root/ChooseProgress/Progress2/GameButton/ButtonWatch";

constexpr auto kRandomAdButton = "Root/WindowsGroup/BG/ButtonsGroup/ReplayButton";
constexpr auto kPropAdButton = "Root/WindowsGroup/BG/ButtonsGroup/ADGetButton";

void ReportClick(const char* choice) {
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventInlevelBuyBoostClick, choice);
}

void AnnounceProp(int id, int amount) {
  GlobalEvents().DispatchEvent(Game::GlobalEvent::GLOBAL_Prop_Buy_Success, {.Integers = {id, amount}});
}

void RefreshCoinBar() { EventDispatcher::Instance().DispatchEvent(EventEnum::BuyPropsInGame); }

// The click is reported before the purchase is tried, so it counts even when the coins fall short.
void Buy(const TableBoost& boost, Action<> onBought, Action<> onShort) {
  ReportClick("coin");
  M3GameHelper::BuyGameProps(boost, std::move(onBought), std::move(onShort),
                             ReasonInLevel(ItemChangeReason::LevelBoostBuy));
}

SpritePtr BigIcon(int resourceId) { return UserData::GetResourceIcon(resourceId, ResourceSubType::Big); }

std::string PriceText(const TableBoost& boost) { return CommonUtils::FormatNumber(TableBoostExpansion::Price(boost)); }

// The pack's placement in that list, if its video may play now.
std::string PlayablePlacement(const std::map<int, std::string>& placements, int packId) {
  // Gives an empty string both for a pack that is not in the list and for a video that cannot play
  // now; callers take empty as no video.
  const auto found = placements.find(packId);
  return found != placements.end() && CanPlayVideo(found->second) ? found->second : std::string();
}

}  // namespace

void GrantVideoBonus(const std::string& placement) {
  // The extra true is passed only here, where the bonus is really paid. The windows leave it out
  // when they merely show what a video would give.
  const ResList bonus = AdConfigHandle::Instance().GetBonus(placement, true);
  if (bonus.empty()) return;
  // The callback keeps its own copy of the bonus, since this function's local may be gone by then.
  // Each reward is announced separately, with its own id and count.
  CommonUtils::ShowRewardUpdate(bonus, ReasonInLevel(ItemChangeReason::Ads, placement), [bonus] {
    for (const ResData& reward : bonus) AnnounceProp(ToInt(reward.id), reward.count);
  });
  KeptClaims::SaveWithProfile();
}

// Prop 2, for example, is offered beside the pack with id 2 + 3 = 5.
void UIPopupPurchasePropController::Offer(int propId) {
  const auto window = UIManager::Instance().OpenWindow<UIPopupPurchasePropController>(UINameConst::UIPopupPurchaseProp);
  if (window) window->InitData(propId, propId + kPackIdOffset);
}

void UIPopupPurchasePropController::PrivateAwake() {
  using Self = UIPopupPurchasePropController;
  OnClick("Root/ChooseProgress/BgPopupBoandBig/ButtonClose", Bind(this, &Self::OnBtnClose));
  OnClick(kWatchButton, Bind(this, &Self::OnBtnWatchAdd));
  for (size_t offer = 0; offer < _boosts.size(); ++offer) {
    // The index is captured by value, as the loop variable changes before a button is pressed.
    OnClick(kOffers[offer].button, [this, offer] { OnBtnBuy(offer); });
  }
}

void UIPopupPurchasePropController::OnOpenWindow(const Args&) {
  UIManager::Instance().OpenHomeWindow(UINameConst::UICurrentCoins);
  // Paired with the call in OnCloseWindow that lets the level go on; the coin bar is opened and
  // closed in the same two places.
  Level().GamePause(true);
}

void UIPopupPurchasePropController::OnCloseWindow(bool) {
  UIManager::Instance().CloseWindow(UINameConst::UICurrentCoins);
  Level().GamePause(false);
}

void UIPopupPurchasePropController::InitData(int propId0, int propId1) {
  const GlobalConfigManager& tables = GlobalConfigManager::Instance();
  _boosts = {tables.GetTableBoost(propId0), tables.GetTableBoost(propId1)};
  // Both rows are needed: the lines below and the buy buttons dereference them without another
  // check.
  if (!_boosts[0] || !_boosts[1]) return CloseWindowWithinUIMgr();

  SetText("Root/ChooseProgress/BgPopupBoandBig/TextTitle", Localized(_boosts[0]->name));
  SetText("Root/ChooseProgress/Description", Localized(_boosts[0]->desc));
  for (size_t offer = 0; offer < _boosts.size(); ++offer) {
    const TableBoost& boost = *_boosts[offer];
    Child<Image>(kOffers[offer].icon)->SetSprite(BigIcon(boost.id));
    SetText(fmt::format("{}/Count", kOffers[offer].icon), fmt::format("x{}", boost.buyCount));
    SetText(fmt::format("{}/Diamonds/Text", kOffers[offer].button), PriceText(boost));
  }
  RefreshWatchView();
}

// Looks for a playable video for the pack's id, first among the placements that pay coins and then
// among those that pay the prop. _isCoinAd records which list answered, and OnVideoAnswer depends
// on it. When neither does, _placement stays empty and the button is hidden.
void UIPopupPurchasePropController::RefreshWatchView() {
  _placement = PlayablePlacement(ADConstDefine::PropsAdCoinsDict, _boosts[1]->id);
  _isCoinAd = !_placement.empty();
  if (!_isCoinAd) _placement = PlayablePlacement(ADConstDefine::PropsAdDict, _boosts[1]->id);

  const auto button = Child(kWatchButton);
  button->SetActive(!_placement.empty());
  if (_placement.empty()) return;

  const ResList bonus = AdConfigHandle::Instance().GetBonus(_placement);
  // A playable video without a known bonus keeps its button but loses the icon and amount.
  button->Child("EneryCount")->SetActive(!bonus.empty());
  if (bonus.empty()) return;
  button->Child<Image>("EneryCount/icon_Item")->SetSprite(BigIcon(ToInt(bonus.front().id)));
  SetText(fmt::format("{}/EneryCount/Text2", kWatchButton), fmt::format("x{}", bonus.front().count));
}

void UIPopupPurchasePropController::OnBtnBuy(size_t offer) {
  if (IsClosing()) return;
  // The callback takes its own copy of the row pointer, so what it announces is the offer that was
  // pressed.
  const RowPtr<TableBoost> boost = _boosts[offer];
  const auto onBought = [this, boost] {
    Close();
    AnnounceProp(boost->id, boost->buyCount);
    RefreshCoinBar();
  };
  Buy(*boost, Guard(this, onBought), [] { OfferCoins(CoinShortage::Prop); });
}

void UIPopupPurchasePropController::OnBtnWatchAdd() {
  // Checked again at the press, since the video may have stopped being available after the button
  // was shown.
  if (IsClosing() || !CanPlayVideo(_placement)) return;
  ReportClick("watch");
  PlayVideo(_placement, Bind(this, &UIPopupPurchasePropController::OnVideoAnswer));
}

void UIPopupPurchasePropController::OnVideoAnswer(bool watched) {
  if (!watched) return;
  // A coin video leaves the window open so that the coins can be spent on the prop, and looks
  // again for the next video. A prop video has met the need, so the window closes.
  _isCoinAd ? RefreshWatchView() : Close();
  RefreshCoinBar();
}

void UIPopupPurchasePropController::OnBtnClose() {
  ReportClick("quit");
  Close();
}

void UIGameGetPropsController::PrivateAwake() {
  OnClick("Root/WindowsGroup/BG/ButtonClose", Bind(this, &UIGameGetPropsController::OnBtnClose));
  OnClick("Root/WindowsGroup/BG/ButtonsGroup/PlayButton", Bind(this, &UIGameGetPropsController::OnBtnBuy));
  OnClick(kRandomAdButton, [this] { Watch(ADConstDefine::RV_Prop); });
  // The at call would throw for an id that is not in the list. InitData shows this button only
  // after finding the id there, and the two lookups must keep using the same list.
  OnClick(kPropAdButton, [this] { Watch(ADConstDefine::PropsAdDict.at(_boost->id)); });
}

void UIGameGetPropsController::OnOpenWindow(const Args&) {
  UIManager::Instance().OpenHomeWindow(UINameConst::UICurrentCoins);
}

void UIGameGetPropsController::OnCloseWindow(bool) { UIManager::Instance().CloseWindow(UINameConst::UICurrentCoins); }

void UIGameGetPropsController::InitData(int propId) {
  _boost = GlobalConfigManager::Instance().GetTableBoost(propId);
  if (!_boost) return CloseWindowWithinUIMgr();

  SetText("Root/WindowsGroup/BG/TextTitle", Localized(_boost->name));
  SetText("Root/WindowsGroup/BG/DecorationText", Localized(_boost->desc));
  Child<Image>("Root/WindowsGroup/BG/MiddleGroup/RewardIcon")->SetSprite(BigIcon(_boost->id));
  SetText("Root/WindowsGroup/BG/MiddleGroup/Text", fmt::format("X{}", _boost->buyCount));
  SetText("Root/WindowsGroup/BG/ButtonsGroup/PlayButton/RightText", PriceText(*_boost));

  // The shared prop video goes first. While it can play, the prop's own placement is not even
  // looked up, so at most one of the two video buttons shows.
  const bool offersRandom = CanPlayVideo(ADConstDefine::RV_Prop);
  const std::string own = offersRandom ? "" : PlayablePlacement(ADConstDefine::PropsAdDict, _boost->id);
  Child(kRandomAdButton)->SetActive(offersRandom);
  Child(kPropAdButton)->SetActive(!own.empty());
  if (own.empty()) return;

  const ResList bonus = AdConfigHandle::Instance().GetBonus(own);
  Child(kPropAdButton)->Child<Image>("EneryCount/icon_energy")->SetSprite(BigIcon(_boost->id));
  SetText(fmt::format("{}/EneryCount/Text2", kPropAdButton), bonus.empty() ? "" : std::to_string(bonus.front().count));
}

void UIGameGetPropsController::OnBtnBuy() {
  if (IsClosing()) return;
  const auto onBought = [this] {
    Close();
    AnnounceProp(_boost->id, _boost->buyCount);
  };
  Buy(*_boost, Guard(this, onBought), [] { UIShopMainController::OpenShopUI(/*isShowBg=*/false, "boost"); });
}

void UIGameGetPropsController::Watch(const std::string& placement) {
  ReportClick("watch");
  if (!CanPlayVideo(placement)) return;
  // Keeps the placement by value and the window by Ref, so a late answer still pays the right
  // bonus after the window has gone.
  const auto answer = [window = Ref(this), placement](bool watched) {
    if (!watched) return;
    GrantVideoBonus(placement);
    if (window) window->Close();
  };
  AdSubSystem::Instance().PlayRV(placement, answer, true);
}

void UIGameGetPropsController::OnBtnClose() {
  ReportClick("quit");
  Close();
}

}  // namespace velmora
