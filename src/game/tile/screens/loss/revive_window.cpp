/*
 * Offers to continue a lost level for coins, for a video or free, and carries out the revive or
 * the giving up. Opening reduces the arguments and the board's state to one Failure, which picks
 * the texts, the picture, the video and later the steps of the revive. Paying and watching both
 * end in ReviveLogic, which closes the window and runs Revive on copied values. The close button
 * first works through the activities' warnings. The board's curRoundReviveTimes sets the price,
 * and Revive raises it last. IsClosing, _givenUp and _isAdPlay keep a second tap from starting
 * another outcome.
 */
#include "game/tile/screens/loss/revive_window.h"

#include <chrono>

#include "app/guide/guide_sub_system.h"
#include "configs/ad_const_define.h"
#include "configs/m3_config_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/image.h"
#include "engine/scene/rect_transform.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/common_time.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/core/global_ab_test.h"
#include "game/tile/progress/level_group_system.h"
#include "game/tile/progress/m3_game_helper.h"
#include "game/tile/screens/base/level_screens.h"
#include "game/tile/screens/loss/archery_popup_view.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "shop/core/shop_model.h"
#include "shop/offers/push_pack_manager.h"
#include "shop/window/shop_cells.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/audio/haptics.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {

using namespace LevelScreens;
using namespace Game::M3GameEvent;

namespace {

constexpr auto kPayButton = "Root/UIBg/WindowsGroup/GroupButton/ButtonPay";
constexpr auto kWatchButton = "Root/UIBg/WindowsGroup/GroupButton/ButtonWatch";
// What a free revive's word keeps clear of each end of its button.
constexpr float kFreeWordMargin = 20;

constexpr std::string_view kReturnPicture = "RewardIconBG";
constexpr std::string_view kShufflePicture = "RewardIconBG1";
constexpr std::string_view kCurtainPicture = "RewardIconBG2";
constexpr std::string_view kClockPicture = "DailyChallenges";

// The first revive is a lesson, and free.
bool IsGuideDue() {
  // Asked again at each use, not stored, because the lesson can finish while the window is open.
  // Other kinds of level never give the free lesson.
  return !GuideSubSystem::Instance().isFinished(GuideTrigger::Revive) && Level().IsLevelEnum(LevelEnum::Normal);
}

// Counts within the current round. Zero means that the first revive is still to come, which
// decides the price, the picture and whether the tiles are shuffled.
int RevivesSoFar() { return M3GameManager::Instance().curRoundReviveTimes; }

StorageAdData& AdRecord() { return StorageManager::GetStorage<StorageHome>()->AdData(); }

void Report(GameEventType event) {
  LevelGroupSystem& track = LevelGroupSystem::Instance();
  GameBIManager::Instance().SendGameEvent(event, track.GetPassedLevelCount(), track.GetCurLevelID(),
                                          track.CurrentLevelGroup());
}

void TellCoinBar(std::string_view event) { EventDispatcher::Instance().DispatchEvent(event); }

// Empty once the reduced price has run out.
std::string GetReviveHalfCoinsCdTimeString() {
  using namespace std::chrono;
  // Start plus duration minus now. With a start at 1,000,000 ms, a clock at 1,600,000 ms and a
  // ContinueOffTime of 3600 s, 3,000,000 ms are left, shown as 00:50:00.
  const milliseconds left = milliseconds(AdRecord().LastRVReviveTime() - TimeUtils::LocalClockMilliseconds()) +
                            seconds(M3ConfigManager::Instance().GetNumValue("ContinueOffTime"));
  if (left.count() <= 0) return {};
  const hh_mm_ss time(left);
  // Fractions of a second are dropped, so the last 999 ms read 00:00:00 before the text turns
  // empty. Hours are not wrapped into days: 25 hours show as 25.
  return fmt::format("{:02}:{:02}:{:02}", time.hours().count(), time.minutes().count(), time.seconds().count());
}

void LeaveDungeon(Dungeon dungeon) {
  // The dungeon comes in as a value, so that nothing has to ask the level for it after GameFailed
  // has run.
  GoHome(ChooseInterstitial({ADConstDefine::IN_FailBackMain}), [dungeon] {
    Level().GameFailed(QuitEnum::FailedQuit);
    LevelEvents().DispatchEvent(M3_LEVEL_BOTTOM_HIDE);
    ScreensOf(dungeon).SetBackHomeFromGame();
  });
}

}  // namespace

int UIReviveController::Price(int revivesSoFar) {
  const GlobalABTest& prices = GlobalABTest::Instance();
  // Grows by a fixed step up to a cap. With a base of 100, a step of 50 and a limit of 200, the
  // revives cost 100, 150, 200 and then 200 again.
  return std::min(prices.ReviveCoinAmount() + revivesSoFar * prices.ReviveCoinAdd(), prices.ReviveCoinLimited());
}

void UIReviveController::PrivateAwake() {
  _panel = Child("Root/UIBg/WindowsGroup");
  _purchaseGroup = Child("Root/UIBg/PurchaseGroup");
  _discountGroup = Child(kPayButton)->Child("Discount");
  _archeryPopView = _panel->Child("ArcheryText")->GetOrAdd<ArcheryPopupView>();

  OnClick(kPayButton, Bind(this, &UIReviveController::OnBtnCoin));
  OnClick(kWatchButton, Bind(this, &UIReviveController::OnBtnWatch));
  OnClick("Root/UIBg/WindowsGroup/ButtonClose", Bind(this, &UIReviveController::OnBtnClose));
  OnClick("Root/UIBg/WindowsGroup/GroupButton/ButtonClose", Bind(this, &UIReviveController::OnBtnClose));
  // The guide needs its target before OnOpenWindow triggers the lesson.
  GuideSubSystem::Instance().RegisterTarget(GuideTargetType::Revive, Child(kPayButton));

  CloseWithOtherPopups();
  GlobalEvents().AddEvent(Game::GlobalEvent::GLOBAL_BAG_CHANGED, Guard(this, [this](const Game::EventData& data) {
                            // The first integer names the resource that changed. An event without
                            // integers, or about another resource, is ignored.
                            const bool isCoins = !data.Integers.empty() && data.Integers[0] == ToInt(ResourceId::Coin);
                            if (isCoins && !IsClosing()) RefreshCoinText();
                          }));
}

void UIReviveController::OnOpenWindow(const Args& args) {
  constexpr float kCoinBarDelay = 1.5f;

  Level().isHaveTime = false;
  // Cleared at each opening, so the activities warn again at the next loss.
  _quitTipsShown.clear();
  const bool byCurtain = M3GameManager::Instance().FailByCurtainBlock;
  // Time running out takes precedence over a curtain, and a full tray is what remains when neither
  // applies. A missing argument counts as no time-out.
  _failure = args.GetOr(0, false) ? Failure::OutOfTime : byCurtain ? Failure::Curtain : Failure::NoSpace;
  ShowFailureTexts();
  ShowPicture(FailurePicture());

  Play(Sound::Failure);
  Report(GameEventType::GameEventReviveOpen);
  PlayThen(UIAnimationConst::Appear, [this] {
    // The lesson waits for the window to have appeared. Both conditions are tested at that moment,
    // since the player may have begun to close it during the animation.
    if (IsGuideDue() && !IsClosing()) GuideSubSystem::Instance().Trigger(GuideTrigger::Revive);
  });

  _purchaseGroup->SetActive(false);
  if (!IsGuideDue()) {
    // Zero means that the countdown has never begun. It is stamped once and kept in storage, so
    // reopening the window does not restart it.
    if (AdRecord().LastRVReviveTime() == 0) AdRecord().SetLastRVReviveTime(TimeUtils::LocalClockMilliseconds());
    BuyBundleRefresh();
  }
  RefreshCoinText();
  RefreshWatchView();
  // Closing within the delay must cancel this call, or the coin bar would open with no revive
  // window to close it.
  CallAfter(kCoinBarDelay, [] { UIManager::Instance().OpenHomeWindow(UINameConst::UICurrentCoins); });
}

void UIReviveController::OnCloseWindow(bool) {
  // Comes before the coin bar is closed, so that the delayed call cannot open it again afterwards.
  CancelCalls();
  // Leaving without the free revive also ends the lesson's current step.
  if (IsGuideDue()) GuideSubSystem::Instance().FinishCurrent();
  // Sent at every closing, after a successful revive as well as after giving up.
  Report(GameEventType::GameEventReviveQuit);
  UIManager::Instance().CloseWindow(UINameConst::UICurrentCoins);
}

void UIReviveController::ShowFailureTexts() {
  // A lack of space leaves the texts that the window already has.
  if (_failure == Failure::NoSpace) return;
  const bool outOfTime = _failure == Failure::OutOfTime;
  const std::string title = Localized(outOfTime ? "&key.UI_level_outoftime" : "&key.UI_level_notiles");
  SetText("Root/UIBg/WindowsGroup/TextTitle", title);
  SetText("Root/UIBg/Process/Root/BgImage/Text", title);
  SetText("Root/UIBg/WindowsGroup/DecorationText",
          Localized(outOfTime ? "&key.UI_revive_time_text" : "&key.UI_level_clearcurtain"));
}

std::string_view UIReviveController::FailurePicture() const {
  if (_failure == Failure::OutOfTime) return kClockPicture;
  if (_failure == Failure::Curtain) return kCurtainPicture;
  // The same test decides in OnBtnCoin and PlayRvCallBack whether the revive shuffles, so the
  // picture and the effect must change together.
  return RevivesSoFar() > 0 ? kShufflePicture : kReturnPicture;
}

void UIReviveController::ShowPicture(std::string_view name) {
  // Turns one picture on and the others off. An empty name hides them all, and the text with them,
  // to make room for a warning.
  for (const std::string_view picture : {kReturnPicture, kShufflePicture, kCurtainPicture, kClockPicture}) {
    _panel->Child(picture)->SetActive(picture == name);
  }
  _panel->Child("DecorationText")->SetActive(!name.empty());
}

void UIReviveController::ShowPrice(std::string_view text, bool costsCoins) {
  SetText(fmt::format("{}/ExpenseText", kPayButton), text);
  Child(kPayButton)->Child("Coin")->SetActive(costsCoins);
  const Ref<Node> price = Child(kPayButton)->Child("ExpenseText");
  // Stored on the first call only, before the text is ever moved; reading it later could take the
  // centred place for the original one.
  if (!_pricePlace) _pricePlace = price->LocalPosition();
  price->SetLocalPosition(costsCoins ? *_pricePlace : Vec3(0, _pricePlace->y, _pricePlace->z));
  // Without the coin, its word ("Бесплатно") has the button's width, where the room of a price shrank it to half.
  RectTransform& box = *price->GetRect();
  if (!_priceWidth) _priceWidth = box.Size().x;
  // A price returns to its first width. The free word gets the button's width less both margins:
  // 300 gives 300 - 2 * 20 = 260.
  box.SetWidth(costsCoins ? *_priceWidth : Child(kPayButton)->GetRect()->Size().x - 2 * kFreeWordMargin);
  _discountGroup->SetActive(false);
}

void UIReviveController::RefreshCoinText() {
  // A free revive wears no coin: the player is not asked to pay.
  if (IsGuideDue() || _freeReviveNow) return ShowPrice(Localized("&key.UI_common_free"), /*costsCoins=*/false);
  ShowPrice(CommonUtils::FormatNumber(Price(RevivesSoFar())));
  // Runs only while a price is shown and no revive has been used in this round, not for a free
  // one.
  if (RevivesSoFar() == 0) M3GameManager::Instance().SetFirstUseReviveDisTileCount();
}

void UIReviveController::BuyBundleRefresh() {
  PushPackManager& packs = PushPackManager::Instance();
  if (!packs.CanShow(PushPackType::EnergyPack)) return;
  UIBundleContinueItem::Offer(*_purchaseGroup, packs.GetCurrentShowPackBundleID(PushPackType::RevivePack));
}

void UIReviveController::BuyBundleRefresh_Old() {
  _purchaseGroup->SetActive(false);
  const Rows<TableShop> bundles = ShopModel::Instance().GetContinueShopList();
  if (bundles.size() == 3) UIBundleContinueItem::Offer(*_purchaseGroup, bundles[1]->id);
}

void UIReviveController::BuyBundleSuccessBack() {
  _purchaseGroup->SetActive(false);
  // Good for one revive: OnBtnCoin clears the flag as it uses it.
  _freeReviveNow = true;
  RefreshCoinText();
}

void UIReviveController::FakeOldFunc() {
  StopRoutine(_discountClock);
  ShowPrice(M3ConfigManager::Instance().GetGlobalConfigNumberValue("ReviveCoinAmountOff"));
  _discountGroup->SetActive(true);
  UpdateCdTime();
  _discountClock = CallRepeating(1, 1, Bind(this, &UIReviveController::UpdateCdTime));
}

void UIReviveController::UpdateCdTime() {
  const std::string left = GetReviveHalfCoinsCdTimeString();
  SetText(fmt::format("{}/Discount/TimeGroup/Text", kPayButton), left);
  if (left.empty()) ShowPrice(CommonUtils::FormatNumber(GlobalABTest::Instance().ReviveCoinAmount()));
}

// A video that pays coins is offered before one that revives.
void UIReviveController::RefreshWatchView() {
  const auto button = Child(kWatchButton);
  // Hidden first, so the early returns below leave no button without a playable video.
  button->SetActive(false);
  if (IsGuideDue()) return;

  // The field keeps the chosen placement because both the tap and the video's callback need it.
  _placement = ADConstDefine::RV_ReviveBuyCoins;
  if (!CanPlayVideo(_placement)) {
    _placement = _failure == Failure::OutOfTime ? ADConstDefine::RV_MoreTime : ADConstDefine::RV_MoreChance;
    if (!CanPlayVideo(_placement)) return;
  }

  const ResList bonus = AdConfigHandle::Instance().GetBonus(_placement);
  button->SetActive(true);
  button->Child("EneryCount")->SetActive(!bonus.empty());
  button->Child("Text")->SetActive(bonus.empty());
  // Only the first bonus is shown: a count of 50 reads +50. Without a bonus the plain text stands
  // in its place.
  if (bonus.empty()) return;
  button->Child<Image>("EneryCount/icon_energy")
      ->SetSprite(UserData::GetResourceIcon(bonus.front().id, ResourceSubType::Big));
  SetText(fmt::format("{}/EneryCount/Text2", kWatchButton), fmt::format("+{}", bonus.front().count));
}

void UIReviveController::OnBtnWatch() {
  // _isAdPlay stays set until the callback, so one video runs at a time.
  if (IsClosing() || _givenUp || _isAdPlay) return;
  _isAdPlay = true;
  PlayVideo(_placement, Bind(this, &UIReviveController::PlayRvCallBack));
}

void UIReviveController::PlayRvCallBack(bool success) {
  _isAdPlay = false;
  // A video that was not completed changes nothing, and the player may try again.
  if (!success) return;

  // A coin video does not revive; the window stays open for the player to pay. The button is
  // refreshed because another video may now be on offer. The other placements revive directly.
  if (_placement == ADConstDefine::RV_ReviveBuyCoins) {
    RefreshWatchView();
  } else {
    Report(GameEventType::GameEventReviveAd);
    ReviveLogic(RevivesSoFar() > 0);
  }
  TellCoinBar(EventEnum::ReviveUsedCoins);
}

void UIReviveController::OnBtnCoin() {
  if (IsClosing() || _givenUp) return;

  // The lesson's revive takes no coins and never shuffles.
  if (IsGuideDue()) {
    GuideSubSystem::Instance().FinishCurrent();
    ReviveLogic(false);
    return Report(GameEventType::GameEventReviveCoin);
  }

  // Reads the free revive and uses it up in one step, then skips the charge.
  if (!std::exchange(_freeReviveNow, false)) {
    // Computed from the count as RefreshCoinText does, so the charge matches the price on the
    // button. It must be taken before Revive raises the count.
    const int price = Price(RevivesSoFar());
    if (!UserData::Instance().CanAford(ResourceId::Coin, price)) {
      Report(GameEventType::GameEventReviveShop);
      // Nothing has been spent and the window stays open, so the player can buy coins and tap
      // again.
      return OfferCoins(CoinShortage::Revive);
    }
    UserData::Instance().CosumeRes(ResourceId::Coin, price, ItemChangeReason::LevelRevive);
    Report(GameEventType::GameEventReviveCoin);
    TellCoinBar(EventEnum::ReviveUsedCoins);
  }
  ReviveLogic(RevivesSoFar() > 0);
}

void UIReviveController::ReviveLogic(bool withShuffle) {
  // Revive gets copies and is not tied to the window, so it can run once the window has closed.
  Close([failure = _failure, withShuffle] { Revive(failure, withShuffle); });
}

void UIReviveController::Revive(Failure failure, bool withShuffle) {
  constexpr int kTilesReturned = 3;

  M3GameManager& board = M3GameManager::Instance();
  Level().GamePause(false);
  Level().RecordResurrect(false);
  // After a time-out the flag is not set here; that case sends M3_AddTIME_REVIVE_STEP below.
  if (failure != Failure::OutOfTime) Level().isHaveTime = true;
  LevelEvents().DispatchEvent(M3_REVIVE);

  // Only a lack of space looks at withShuffle. The two other cases ignore it, even from the second
  // revive on.
  switch (failure) {
    case Failure::OutOfTime: LevelEvents().DispatchEvent(M3_AddTIME_REVIVE_STEP); break;
    case Failure::Curtain: LevelEvents().DispatchEvent(M3_CURTAIN_REVIVE_STEP); break;
    case Failure::NoSpace:
      // The tiles go back before any shuffle is asked for. A first revive stops after this step.
      LevelEvents().DispatchEvent(M3_SUPER_BACK_STEP, {.Integer = kTilesReturned});
      if (!withShuffle) break;
      board.shuffling = true;
      // The board lifts it when the shuffle is over.
      UIRoot::Instance().AddTouchBlock();
      M3GameHelper::UseGameProp(ToInt(ResourceId::Shuffle), {}, true, true);
      break;
  }
  // Raised after the steps above. Going from 0 to 1 makes the next revive dearer, up to the limit,
  // and lets it shuffle.
  ++board.curRoundReviveTimes;
  winStreakScreens->AddReviveCount();
}

void UIReviveController::OnBtnClose() {
  if (_givenUp) return;
  // A dungeon is left at once, with no warnings and no GameReviveCancel.
  if (const auto dungeon = DungeonOfLevel()) return Close([dungeon] { LeaveDungeon(*dungeon); });
  // One warning per tap. With both activities at stake, the first tap warns of the win streak, the
  // second of the bull's-eye rate, and the third gives up.
  if (ShowNextQuitTip()) return;

  // Set before the animation, which can last half a second, so that paying, watching or closing
  // again has no effect meanwhile. If the bull's-eye warning is not showing, PlayAnim goes on at
  // once.
  _givenUp = true;
  _archeryPopView->PlayAnim(Guard(
      this, [this] { Close([timedOut = _failure == Failure::OutOfTime] { Level().GameReviveCancel(timedOut); }); }));
}

// Each activity that has something to lose warns once.
bool UIReviveController::ShowNextQuitTip() {
  const auto streakTip = _panel->Child("TileWinStreak");
  // insert reports true only the first time. CanShowQuitTip is asked before it, so a warning that
  // cannot show yet is not marked as shown.
  if (winStreakScreens->CanShowQuitTip() && _quitTipsShown.insert(QuitTipUIEnum::WinStreak).second) {
    SetText("Root/UIBg/WindowsGroup/TileWinStreak/Icon/BG/Count",
            fmt::format("{}/{}", winStreakScreens->StreakLevel(), winStreakScreens->MaxLevel()));
    streakTip->SetActive(true);
  } else if (bullsEyeScreens->CanShowQuitTip() && _quitTipsShown.insert(QuitTipUIEnum::BullsEye).second) {
    // Making the view visible here is also what makes PlayAnim run its fade on giving up.
    _archeryPopView->SetVisible(true);
    streakTip->SetActive(false);
  } else {
    return false;
  }
  ShowPicture({});
  return true;
}

void UIReviveController::FadeTo(float alpha) {
  // A quick press and release would otherwise leave two fades pulling the same alpha in opposite
  // directions.
  _fade.Kill();
  _fade = Tweens::Fade(Child<CanvasGroup>("Root/UIBg"), alpha, M3Const::kUIReviveShowOrHide);
}

void UIReviveController::OnPointerDown(const PointerEvent&) {
  // The window stays in view during the lesson, as its button is what the guide points at.
  if (IsGuideDue()) return;
  FadeTo(0);
  _fade.OnComplete([] { ShakeManager::Instance().FailViewClick(); });
  TellCoinBar(EventEnum::FreeCoinsPressHide);
}

void UIReviveController::OnPointerUp(const PointerEvent&) {
  // Runs even if the press was ignored; the window is then opaque already and nothing visible
  // changes.
  FadeTo(1);
  TellCoinBar(EventEnum::FreeCoinsPressShow);
}

}  // namespace velmora
