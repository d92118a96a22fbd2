/*
 * Runs the two booster windows of a screw level. The unlock popup shows a booster, flies its
 * picture onto the level's button and, once closed, pays the gift and hands on to the next start
 * notice. The purchase popup pauses the level and sells a pack for coins or offers a video, which
 * pays either coins or boosters. Both keep a closing flag against repeated taps, and both do their
 * final step in the callback of the close.
 */
#include "modes/screw/screens/level/booster_popups.h"

#include "economy/wallet/user_data.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/scene/rect_transform.h"
#include "framework/utils/common_tweens.h"
#include "framework/utils/utils.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/screens/level/level_common.h"
#include "modes/screw/screens/level/ui_game_controller.h"
#include "network/analytics/game_bi_manager.h"
#include "network/kept_claims.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ads/ad_logic_manager.h"
#include "sdk/ads/ad_sub_system.h"
#include "services/screens/ui_utils.h"
#include "storage/records/storage_screw_match.h"
#include "storage/storage_manager.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/motion/ani_curve_tools.h"
#include "ui/windows/touch_block.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

constexpr float kVideoBlockSeconds = 1.5f;
constexpr auto kPicture = "Root/BGGroup/Icon";
constexpr auto kFlyGroup = "Bg1";
constexpr auto kFlyPicture = "Bg1/Bg2";

StorageScrewMatch& Profile() { return *StorageManager::GetStorage<StorageScrewMatch>(); }

}  // namespace

// The unlock popup

std::optional<int> UIPopItemUnlockController::BoosterToIntroduce(int levelId) {
  // The first row whose unlock level matches settles the answer: if its gift is already marked as
  // given, or its id is -1, the search ends with nothing and later rows are not tried. Without a
  // config manager or table there is nothing to introduce either.
  ConfigMgr* configs = GameGlobal::ConfigMgr();
  const auto rows = configs ? configs->GetTables<TableItemConfig>() : std::nullopt;
  if (!rows) return std::nullopt;
  for (const auto& row : *rows) {
    if (row->UnlockLevelId != levelId) continue;
    if (row->id == -1 || Profile().IsItemUnlockGet().ValueOr(row->id)) return std::nullopt;
    return row->id;
  }
  return std::nullopt;
}

void UIPopItemUnlockController::Dress(Node& window, const TableItemConfig* item) {
  window.Child(kFlyGroup)->SetActive(false);
  window.Child("Root/BGGroup/Info1")->SetActive(false);
  window.Child("Root/BGGroup/Info2")->SetActive(false);
  if (!item) return;
  ClientUtils::SetImg(window.Child<Image>(kPicture).Get(), item->Icon1);
  ClientUtils::SetImg(window.Child<Image>(kFlyPicture).Get(), item->Icon1);
  const auto setText = [&](std::string_view path, std::string_view text) {
    window.Child<Text>(path)->OwnNode().GetOrAdd<LocalizeTextMeshProUGUI>()->SetText(text);
  };
  setText("Root/BGGroup/Name", Localized(item->Name));
  setText("Root/BGGroup/Des", Localized(item->Des));
}

void UIPopItemUnlockController::PrivateAwake() {
  OnClick("Root/BGGroup/UIBtn_Get", Bind(this, &UIPopItemUnlockController::OnConfirmBtn));
}

void UIPopItemUnlockController::OnOpenWindow(const Args& args) {
  // Opened without arguments, the popup falls back to item id 0.
  viewData = args.TryGet<ViewData>(0).value_or(ViewData{});
  itemCfg = LevelWindows::ItemRow(viewData.unlockItemId);
  closing = false;
  Dress(OwnNode(), itemCfg.get());
  switch (viewData.unlockItemId) {
    case ScrewBooster::kAddEmptyHole:
      GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventFteDaoju1);
      break;
    case ScrewBooster::kHammer: GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventFteDaoju2); break;
    case ScrewBooster::kAddCanPlaceScrewBox:
      GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventFteDaoju3);
      break;
    default: break;
  }
}

void UIPopItemUnlockController::OnCloseWindow(bool) {
  // Closing may come while the picture is still in flight; the tweens are stopped here so that
  // neither moves the group nor calls HandleCloseView afterwards.
  itemFlyPosTW.Kill();
  itemFlyScaleTW.Kill();
}

void UIPopItemUnlockController::PlayItemFlyAni() {
  // The first tap sets the flag, and later ones return here, so the flight and the gift that
  // follows it start once per opening.
  if (std::exchange(closing, true)) return;
  const Ref<UIGameController> hud = UIManager::Instance().GetUIWindow<UIGameController>();
  // The flight needs a target: with no level window, no item row or no button picture, the popup
  // skips it and closes at once, which still pays the gift.
  const Ref<Image> target = hud && itemCfg ? hud->GetItemImage(itemCfg->ItemType) : nullptr;
  if (!target) return HandleCloseView();
  const Ref<Node> group = Child(kFlyGroup);
  group->SetActive(true);
  if (const Ref<Image> background = Get<Image>()) background->SetColor(Color(0, 0, 0, 0.01f));
  Child("Root")->SetActive(false);
  const Ref<NewAniCurveTools> curves = Child("Root")->Get<NewAniCurveTools>();
  // The curve component supplies both the length and the easing of the flight; without it the
  // flight lasts one second with the tweens' default easing.
  const float seconds = curves ? curves->GetAniTime(0) : 1;
  const Curve* curve = curves ? curves->GetAnimationCurve(0) : nullptr;
  const RectTransform* parent = group->ParentPointer() ? group->ParentPointer()->RectOrNull() : nullptr;
  // The button lives in another window, so its world position is converted to the space of the
  // group's parent, which is what LocalMove works in.
  const Vec2 to = CommonUtils::WorldToCanvasPos(const_cast<RectTransform*>(parent), target->OwnNode().Position());
  const float pictureWidth = Child(kFlyPicture)->GetRect()->WorldRect().width;
  // Shrinks or grows the picture to the button's width: a target 90 wide and a picture 180 wide
  // give 0.5. A picture without width gives 1 instead of a division by zero.
  const float scale = pictureWidth > 0 ? target->OwnNode().GetRect()->WorldRect().width / pictureWidth : 1;
  itemFlyPosTW = Tweens::LocalMove(group, Vec3(to, 0), seconds).SetDelay(itemFlyDelayTime);
  // Both tweens share delay and duration, so completion hangs on this one alone; a handler on each
  // would close the popup twice.
  itemFlyScaleTW = Tweens::Scale(group, scale, seconds)
                       .SetDelay(itemFlyDelayTime)
                       .OnComplete(Bind(this, &UIPopItemUnlockController::HandleCloseView));
  if (curve) {
    itemFlyPosTW.SetEase(*curve);
    itemFlyScaleTW.SetEase(*curve);
  }
}

void UIPopItemUnlockController::HandleCloseView() {
  // The values are copied out first, so the closing callback needs nothing from the window, which
  // may be gone by then.
  const int id = viewData.unlockItemId;
  const int itemType = itemCfg ? itemCfg->ItemType : 0;
  const int gift = itemCfg ? itemCfg->InitCount : 0;
  CloseWindowWithinUIMgr(true, [id, itemType, gift] {
    // This mark is what BoosterToIntroduce checks, so the booster is not introduced, nor its gift
    // paid, a second time.
    Profile().IsItemUnlockGet().Set(id, true);
    UserData::Instance().AddRes(static_cast<ResourceId>(id), gift,
                                {ItemChangeReason::SmitemChangeReasonFte, std::to_string(id)});
    // The gift and its mark go to the disk in one save, before the bar shows the booster's count.
    KeptClaims::SaveWithProfile();
    SendScrewEvent("UnlockItemAni", itemType);
    // Comes last: it either opens the next queued notice or starts play, and by then the gift has
    // been added and saved.
    LevelWindows::NextStartNotice();
  });
}

// The purchase popup

std::string UIPopItempurchasesController::CoinPlacement(int itemType) {
  // Placements whose video pays coins, keyed by the item's type rather than its id. Types outside
  // 1 to 3 get an empty name.
  switch (itemType) {
    case 1: return "MONETIZATION_AD_EVENT_PLACEMENT_R_LEVEL_BOOST_EMPTY_HOLE_COINS_SCREW";
    case 2: return "MONETIZATION_AD_EVENT_PLACEMENT_R_LEVEL_BOOST_BROKEN_COINS_SCREW";
    case 3: return "MONETIZATION_AD_EVENT_PLACEMENT_R_LEVEL_BOOST_PLACE_BOX_COINS_SCREW";
    default: return "";
  }
}

std::string UIPopItempurchasesController::BoosterPlacement(int itemType) {
  switch (itemType) {
    case 1: return "MONETIZATION_AD_EVENT_PLACEMENT_R_LEVEL_BOOST_EMPTY_HOLE_SCREW";
    case 2: return "MONETIZATION_AD_EVENT_PLACEMENT_R_LEVEL_BOOST_BROKEN_SCREW";
    case 3: return "MONETIZATION_AD_EVENT_PLACEMENT_R_LEVEL_BOOST_PLACE_BOX_SCREW";
    default: return "";
  }
}

void UIPopItempurchasesController::PrivateAwake() {
  OnClick("Root/BGGroup/UIBtn_Close", Bind(this, &UIPopItempurchasesController::OnCloseBtn));
  OnClick("Root/BGGroup/UIBtn_Buy", Bind(this, &UIPopItempurchasesController::OnBuyBtn));
  OnClick("Root/BGGroup/UIBtn_Watch", Bind(this, &UIPopItempurchasesController::OnBtnWatchAd), false);
  Child<UIItem_ResourceGroup>("Root/UIItem_ResourceGroup")->SetView({{ResourceId::SMCoin, true}});
}

void UIPopItempurchasesController::OnOpenWindow(const Args& args) {
  isCloseIng = false;
  viewData = args.TryGet<ViewData>(0).value_or(ViewData{});
  itemCfg = LevelWindows::ItemRow(viewData.itemId);
  // The level stays paused while the popup is up. The closings in OnCloseBtn, OnBuyBtn and
  // OnVideoRewardClosed each set InGame once the window is gone; a new way of closing has to do
  // the same or the level stays paused.
  LevelWindows::SetGameState(EGameState::Pause);
  // The picture groups go by item id: 602 shows UI_Group2 and hides the other two, and an id
  // outside 601 to 603 hides all three.
  for (int group = 1; group <= 3; ++group)
    Child(fmt::format("Root/BGGroup/UI_Group{}", group))->SetActive(viewData.itemId == 600 + group);
  if (!itemCfg) return;
  SetText("Root/BGGroup/Name", Localized(itemCfg->Name));
  SetText("Root/BGGroup/Des", Localized(itemCfg->Des));
  SetText("Root/BGGroup/Pack", Localized("UI_Format2", itemCfg->BuyCount));
  SetText("Root/BGGroup/UIBtn_Buy/Price", CommonUtils::FormatNumber(itemCfg->BuyPrice));
  RefreshWatchView();
}

void UIPopItempurchasesController::RefreshWatchView() {
  const Ref<Node> watch = Child("Root/BGGroup/UIBtn_Watch");
  const Ref<Node> buy = Child("Root/BGGroup/UIBtn_Buy");
  const Vec3 at = buy->LocalPosition();
  // Starts from the state without a video, so that each early return below leaves the watch button
  // hidden and isCoinAd false. It runs on opening and again after a coin video, when the offer may
  // have changed.
  watch->SetActive(false);
  buy->SetLocalPosition(Vec3(0, at.y, at.z));
  isCoinAd = false;
  if (!itemCfg) return;
  const AdLogicManager& ads = AdLogicManager::Instance();
  // The coin placement is tried first, and the booster placement only when no coin video can be
  // shown. adConstDefine keeps the choice for OnBtnWatchAd, and isCoinAd tells OnVideoRewardClosed
  // which kind was watched.
  adConstDefine = CoinPlacement(itemCfg->ItemType);
  if (ads.ShouldShowRV(adConstDefine)) {
    isCoinAd = true;
  } else {
    adConstDefine = BoosterPlacement(itemCfg->ItemType);
    if (!ads.ShouldShowRV(adConstDefine)) return;
  }
  const std::vector<ResData> bonus = AdConfigHandle::Instance().GetBonus(adConstDefine, false);
  if (!bonus.empty()) {
    // Only the first bonus entry labels the button: a count of 50 reads "x50".
    SetText("Root/BGGroup/UIBtn_Watch/Text", fmt::format("x{}", bonus.front().count));
    Child<Image>("Root/BGGroup/UIBtn_Watch/Icon")
        ->SetSprite(UserData::GetResourceIcon(bonus.front().id, ResourceSubType::Big));
  }
  watch->SetActive(true);
}

void UIPopItempurchasesController::OnCloseBtn() {
  if (std::exchange(isCloseIng, true)) return;
  CloseWithAnimator([] { LevelWindows::SetGameState(EGameState::InGame); });
}

void UIPopItempurchasesController::OnBuyBtn() {
  if (isCloseIng || !itemCfg) return;
  // The row and the level id are copied at the tap and captured by value, so the price charged,
  // the boosters added and the analytics reasons all come from the same data even if itemCfg
  // changes before the answer.
  const TableItemConfig row = *itemCfg;
  const int levelId = LevelWindows::LevelId();
  ClientUtils::ConsumeResource(
      ResourceId::SMCoin, row.BuyPrice,
      Guard(this,
            [this, row, levelId](bool) {
              // Set before anything else, so that a tap on close, buy or watch during the closing
              // animation is ignored.
              isCloseIng = true;
              // The boosters are the player's as soon as the coins are gone: a closing that never ends must not lose
              // them.
              if (ScrewMatchData* level = LevelWindows::Level()) {
                // Counts purchases, while the fields below count boosters and coins: a pack of 3
                // of type 2 for 900 adds 1 here, 3 to buyItem2Count and 900 to
                // buyItemCostCoinCount. Without a running level the statistics are skipped, but
                // the boosters are still added.
                ++level->buyItemCount;
                if (row.ItemType == 1) level->buyItem1Count += row.BuyCount;
                if (row.ItemType == 2) level->buyItem2Count += row.BuyCount;
                if (row.ItemType == 3) level->buyItem3Count += row.BuyCount;
                level->buyItemCostCoinCount += row.BuyPrice;
              }
              UserData::Instance().AddRes(
                  static_cast<ResourceId>(row.id), row.BuyCount,
                  {ItemChangeReason::SmitemChangeReasonLevelBoostBuy, std::to_string(row.id), std::to_string(levelId)});
              GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventInlevelBuyBoostClick, "coin");
              CloseWithAnimator([] { LevelWindows::SetGameState(EGameState::InGame); });
            }),
      {}, true, {ItemChangeReason::SmitemChangeReasonLevelBoostBuy, std::to_string(row.id), std::to_string(levelId)},
      ConsumeSource::BoosterPurchase);
}

void UIPopItempurchasesController::OnBtnWatchAd() {
  if (isCloseIng) return;
  AudioManager::Instance().PlaySound("sfx_button_m");
  // Asked again at the tap, because a video that was ready when the button was drawn may no longer
  // be.
  if (!AdLogicManager::Instance().ShouldShowRV(adConstDefine)) return;
  GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventInlevelBuyBoostClick, "watch");
  // Copied, since RefreshWatchView can overwrite adConstDefine before the video ends; the bonus
  // has to be that of the placement that was played.
  const std::string placement = adConstDefine;
  const auto answer = Guard(this, [this, placement](bool watched) {
    // A video that was not watched to its reward pays nothing and leaves the popup open, with the
    // level still paused.
    if (watched) LevelWindows::PayVideoBonus(placement, Bind(this, &UIPopItempurchasesController::OnVideoRewardClosed));
  });
  AdSubSystem::Instance().PlayRV(placement, AddTouchBlockUntilAnswer(kVideoBlockSeconds, answer),
                                 /*outerReward=*/true);
}

void UIPopItempurchasesController::OnVideoRewardClosed() {
  // Coins are a means to buy, so the popup stays open and two frames later works out the video
  // offer afresh. A booster video has already given what the popup sells, so that one closes it
  // and resumes the level.
  if (isCoinAd) {
    StartRoutine(CommonUtils::DelayWorkFrame(2, Bind(this, &UIPopItempurchasesController::RefreshWatchView)));
    return;
  }
  isCloseIng = true;
  CloseWithAnimator([] { LevelWindows::SetGameState(EGameState::InGame); });
}

}  // namespace velmora::ScrewScripts
