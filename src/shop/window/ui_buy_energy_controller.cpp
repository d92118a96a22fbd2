/*
 * Runs the window that refills lives for coins or for a watched ad, with a shop pack below where
 * the traits ask for one. What differs between game modes comes from EnergyWindowTraits. Opening
 * fixes the promised lives and draws the offers; a purchase or a watched ad then goes through
 * Leave, which plays the closing animation, does the deal and closes. The caller's onClose is
 * either handed on with the lives or run by OnCloseWindow, and is cleared when handed on so that
 * it does not run twice.
 */
#include "shop/window/ui_buy_energy_controller.h"

#include <algorithm>

#include "app/scenes/scene_fsm.h"
#include "configs/ad_const_define.h"
#include "configs/global_config_manager.h"
#include "economy/energy/energy_model.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "economy/wallet/user_data.h"
#include "engine/animation/animator.h"
#include "engine/core/numbers.h"
#include "engine/data/format.h"
#include "engine/scene/rect_transform.h"
#include "framework/utils/common_time.h"
#include "framework/utils/common_tweens.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/progress/level_group_system.h"
#include "liveops/core/activities/activity_helper.h"
#include "network/kept_claims.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ads/ad_sub_system.h"
#include "shop/core/ports.h"
#include "shop/offers/push_pack_manager.h"
#include "shop/window/shop_cells.h"
#include "shop/window/ui_shop_main_controller.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/dialogs/waiting.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/touch_block.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kBuyButton = "Root/UIBg/BG/ButtonsGroup/BuyButton";
constexpr auto kAdButton = "Root/UIBg/BG/ButtonsGroup/ReplayButton";
constexpr auto kPackArea = "Root/UIBg/PurchaseGroup";
// A price below this is shown as a discount.
constexpr int kFullPriceFrom = 200;
constexpr int kVeteranLevels = 100;

}  // namespace

// The lambdas look up their singletons when called, not while this table is built, so building it
// does not need the managers to exist. The entries must keep the order of the struct's members, as
// designated initializers require.
const EnergyWindowTraits UIBuyEnergyController::kTileTraits{
    .path = UINameConst::UIBuyEnergy,
    .lives = []() -> Lives& { return EnergyModel::Instance(); },
    .buyRefill = [](Action<> onClose) { return EnergyModel::Instance().BuyEnergyWithDiamond(std::move(onClose)); },
    .refillPrice = [] { return EnergyModel::Instance().BuyEnergyCoin(); },
    .rotationLives = [] { return EnergyModel::Instance().GerRvEnergy(); },
    .setting = [](std::string_view key) { return GlobalConfigManager::Instance().GetNumValue(key); },
    .passedLevels = [] { return LevelGroupSystem::Instance().GetPassedLevelCount(); },
    .hasPaid = &EnergyModel::HasPaid,
    .openShop = [] { UIShopMainController::OpenShopUI(/*isShowBg=*/false, "energy"); },
    .coin = ResourceId::Coin,
    .videoPlacement = ADConstDefine::RV_ForEnergy,
    .videoReason =
        [] {
          return ItemChangeReasonArgs(ItemChangeReason::Ads, LevelGroupSystem::Instance().GetPassedLevelCount(),
                                      LevelDataModel::Instance().CurrLevelID, ADConstDefine::RV_ForEnergy);
        },
    .videoOnlyAtFullPrice = true,
    .videoPaysPromisedLives = std::nullopt,
    .showsPack = true,
    // The latest moment of a refill bought: one bought on a clock set back leaves the day already reached, but a day
    // after tomorrow, left by a clock run ahead and put right, gives way to the clock as it is.
    .afterRefill =
        [] {
          // With the clock on Monday, a stored Tuesday stays, being the later of the two, while a
          // stored Thursday is replaced by Monday.
          StorageHome& home = *StorageManager::GetStorage<StorageHome>();
          const int64_t now = TimeUtils::DeviceMilliseconds();
          home.SetBuyEnergyTime(
              CommonUtils::IsAfterTomorrow(home.BuyEnergyTime()) ? now : std::max(home.BuyEnergyTime(), now));
        },
    .onClosed =
        [] {
          if (EnergyModel::Instance().EnergyNumber() < 1 && SceneFsm::Instance().IsInHome())
            ActivityHelper::PopEnergyActivity();
        },
};

Ref<UIBuyEnergyController> UIBuyEnergyController::Open(Action<> onClose) {
  return UIManager::Instance().OpenWindow<UIBuyEnergyController>(UINameConst::UIBuyEnergy, {std::move(onClose)});
}

// Payers get the subscribers' number; the others, the veterans' number after a hundred levels, else the rotation's.
int UIBuyEnergyController::LivesPromisedForAd() const {
  // Tested first, so a payer keeps the subscribers' number at any level. For the others, 99 passed
  // levels give the rotation's number and 100 the veterans'.
  if (_traits.hasPaid()) return _traits.setting("EnergyAds_Subscribers");
  if (_traits.passedLevels() >= kVeteranLevels) return _traits.setting("EnergyAds_Free_100_level");
  return _traits.rotationLives();
}

bool UIBuyEnergyController::CanWatchAd() const {
  if (!AdSubSystem::HasInstance()) return false;
  const AdSubSystem& ads = AdSubSystem::Instance();
  return _traits.videoAtAnyLevel ? ads.CanPlayRVNotDealUnlockLevel(_traits.videoPlacement)
                                 : ads.CanPlayRV(_traits.videoPlacement);
}

void UIBuyEnergyController::PrivateAwake() {
  OnClick("Root/UIBg/BG/WindowsGroup/CloseButton", [this] { Leave(); });
  OnClick(kBuyButton, Bind(this, &UIBuyEnergyController::OnBuyClick));
  OnClick(kAdButton, Bind(this, &UIBuyEnergyController::OnAdClick));
  CallRepeating(1, 1, Bind(this, &UIBuyEnergyController::RefreshTimer));
}

void UIBuyEnergyController::OnOpenWindow(const Args& args) {
  _onClose = args.TryGet<Action<>>(0).value_or(nullptr);
  // Leave sets this flag and only this line clears it; without the reset, a window opened again
  // would ignore its buttons.
  _closing = false;
  // Taken once per opening, so the number on the ad button is the one GiveAdReward pays when the
  // traits pay promised lives. It has to precede RefreshOffers, which prints it.
  _videoLives = LivesPromisedForAd();
  offerLog->EnergyWindowShown();
  ShowPack();
  RefreshOffers();
  RefreshTimer();
}

void UIBuyEnergyController::OnCloseWindow(bool) {
  if (_traits.onClosed) _traits.onClosed();
  // Emptied before the call, so the callback runs at most once. After a refill or an ad reward it
  // is already empty, having gone along with the lives.
  std::exchange(_onClose, {})();
}

void UIBuyEnergyController::ShowPack() {
  if (!_traits.showsPack) return Child(kPackArea)->SetActive(false);
  PushPackManager& packs = PushPackManager::Instance();
  if (!packs.CanShow(PushPackType::EnergyPack)) return Child(kPackArea)->SetActive(false);
  UIBundleContinueItem::Offer(*Child(kPackArea), packs.GetCurrentShowPackBundleID(PushPackType::EnergyPack));
}

void UIBuyEnergyController::RefreshOffers() {
  const int price = _traits.refillPrice();
  // A price of 199 counts as discounted, 200 does not. With the tile traits a discounted refill
  // also hides the ad button.
  const bool discounted = price < kFullPriceFrom;
  SetText(fmt::format("{}/BuyCountText", kBuyButton), CommonUtils::FormatNumber(price));
  // A factor of 0.7 gives 30; rounding keeps a floating-point result just under 30 from being cut
  // to 29.
  SetText(fmt::format("{}/Discount/0", kBuyButton),
          FormatPercent(Numbers::RoundToInt((1 - EnergyModel::discout) * 100)));
  SetText(fmt::format("{}/EneryCount/Text2", kAdButton), fmt::format("+{}", _videoLives));
  Child(kBuyButton)->Child("Discount")->SetActive(discounted);
  Child(kAdButton)->SetActive((!_traits.videoOnlyAtFullPrice || !discounted) && CanWatchAd());
}

void UIBuyEnergyController::RefreshTimer() {
  const Lives& lives = _traits.lives();
  const bool full = lives.IsEnergyFull();
  Child("Root/UIBg/BG/WindowsGroup/TimeGroup")->SetActive(!full);
  SetText("Root/UIBg/BG/WindowsGroup/CloseText",
          full ? Localized("UI_store_energy_full_text") : std::to_string(lives.EnergyNumber()));
  SetText("Root/UIBg/BG/WindowsGroup/TimeGroup/TextTime",
          TimeUtils::GetTimeString("%mm:%ss", lives.LeftAutoAddEnergyTime() / kMillisecondsPerSecond));
}

void UIBuyEnergyController::OnBuyClick() {
  // Has to come before the waiting window opens: Leave drops its action when this window is
  // already closing, and Buy would then not run to close the waiting window.
  if (_closing) return;
  if (!UserData::Instance().CanAford(_traits.coin, _traits.refillPrice())) return _traits.openShop();
  WaitingManager::Instance().OpenWindow();
  Leave(Bind(this, &UIBuyEnergyController::Buy));
}

void UIBuyEnergyController::Buy() {
  // The refill gets a copy of the callback. The member is cleared only on success; on false it
  // stays for OnCloseWindow to run.
  if (_traits.buyRefill(_onClose)) {
    _onClose = nullptr;
    if (_traits.afterRefill) _traits.afterRefill();
  }
  WaitingManager::Instance().CloseWindow();
}

void UIBuyEnergyController::OnAdClick() {
  constexpr float kBlockSeconds = 1.5f;
  // Checked again at the tap, since the ad may have become unavailable after the button was drawn.
  // A video not watched to its reward leaves the window open.
  if (_closing || !CanWatchAd()) return;
  const Action<bool> onResult = Guard(this, [this](bool watched) {
    if (watched) Leave(Bind(this, &UIBuyEnergyController::GiveAdReward));
  });
  AdSubSystem::Instance().PlayRV(_traits.videoPlacement, AddTouchBlockUntilAnswer(kBlockSeconds, onResult),
                                 /*outerReward=*/true);
}

void UIBuyEnergyController::GiveAdReward() {
  // Called in both cases, so isUpdateIndex takes effect even when the promised lives are paid.
  // With videoPaysPromisedLives set and _videoLives at 3, the reward is 3 of that resource and the
  // bonus goes unused.
  const ResList bonus = AdConfigHandle::Instance().GetBonus(_traits.videoPlacement, /*isUpdateIndex=*/true);
  const ResList paid =
      _traits.videoPaysPromisedLives ? ResList{ResData(*_traits.videoPaysPromisedLives, _videoLives)} : bonus;
  CommonGetRewardController::ShowAndUpdateUserData(paid, _traits.videoReason(), std::exchange(_onClose, {}));
  // The lives are on the disk, with the video counted, before their window shows them.
  KeptClaims::SaveWithProfile();
}

void UIBuyEnergyController::Leave(Action<> lastly) {
  // The first call wins: a later tap, or AdBuyBundleSuccess during the animation, changes nothing
  // and its action is dropped.
  if (std::exchange(_closing, true)) return;
  StartRoutine(CommonUtils::PlayAnimation(Get<Animator>(), UIAnimationConst::DisAppear, "", [this, lastly] {
    // Has to run before the close: OnCloseWindow empties the callback that Buy and GiveAdReward
    // hand on, and the tile traits' onClosed looks at the number of lives, which a refill has
    // raised by then.
    lastly();
    CloseWindowWithinUIMgr();
  }));
}

}  // namespace velmora
