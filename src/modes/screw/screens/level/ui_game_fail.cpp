/*
 * Runs the window for a lost screw level, from the price and the video placement to the revive
 * itself. Opening works out the data first, then the texts and buttons, and last the offer strip,
 * since each step reads what the one before it set. Each way on ends in a callback run by
 * CloseWithAnimator, which holds copies of the reason and level id rather than the window. Buying
 * an offer here only sets isFreeRevive and redraws; the free button then does the revive. The
 * strip keeps one page index shared by its timer, its slides, its dots and the player's drags.
 */
#include "modes/screw/screens/level/ui_game_fail.h"

#include <algorithm>
#include <cmath>

#include "assets/resources_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/data/format.h"
#include "engine/input/input.h"
#include "engine/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "framework/utils/common_tweens.h"
#include "framework/utils/utils.h"
#include "game/tile/screens/base/ports.h"
#include "modes/screw/core/framework/game_global.h"
#include "modes/screw/core/level/screw_match_game_manager.h"
#include "modes/screw/core/utils/client_utils.h"
#include "modes/screw/core/utils/small_tools.h"
#include "modes/screw/screens/base/activity_ports.h"
#include "modes/screw/screens/level/level_common.h"
#include "modes/screw/screens/level/quit_windows.h"
#include "modes/screw/screens/level/ui_game_controller.h"
#include "modes/screw/screens/shop/screw_shop_model.h"
#include "network/analytics/game_bi_manager.h"
#include "sdk/ad_config/ad_config_handle.h"
#include "sdk/ads/ad_sub_system.h"
#include "ui/lists/scroll_parts.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/touch_block.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

// This and the next constant are keys handed to LevelWindows::GlobalValue, not amounts of coins.
constexpr int kRevivePrice = 1;
constexpr int kHolesFullExtra = 2;
constexpr int kItemCellResource = 24;
constexpr float kVideoBlockSeconds = 1.5f;
constexpr float kAdvanceSeconds = 4;
constexpr float kAdvanceSlideSeconds = 0.7f;
constexpr float kSnapSlideSeconds = 0.3f;
// Local x of the keep-playing button while the video button stands beside it; alone it sits at 0.
constexpr float kPairedX = -150;
// The strip's content node: its active children are the pages, and its local x says which page is
// in view.
constexpr auto kStrip = "Root/GiftPar/Viewport/Content";
constexpr auto kDots = "Root/GiftPar/Dots";
constexpr auto kPaidEvent = "OnIAPItemPaidForSM";
constexpr auto kGoldenPassEvent = "ActivityBuyGoldenPassSuccess";
constexpr auto kReviveGiftPage = "Root/GiftPar/Viewport/Content/ReviveGift";
constexpr auto kPassPage = "Root/GiftPar/Viewport/Content/BattlePass";

// The reason's picture, by reason.
constexpr std::pair<EGameFailReason, const char*> kReasonArt[] = {{EGameFailReason::EmptyHoleIsFull, "Hole"},
                                                                  {EGameFailReason::TimeOut, "Time"},
                                                                  {EGameFailReason::Boom, "Bomb"},
                                                                  {EGameFailReason::AllFreeze, "Ice"},
                                                                  {EGameFailReason::AllLockSwitch, "Switch"}};

// For these two placements the video itself is the revive. The other two pay a bonus and leave the
// window open, so PlayRvCallBack branches on this.
bool IsDirectRevive(std::string_view placement) {
  return placement == UIGameFailController::RV_GameFail_SCREW || placement == UIGameFailController::RV_GameFail2_SCREW;
}

void CountReviveForStreak() {
  if (winStreakScreens.IsWired()) winStreakScreens->AddReviveCount();
}

}  // namespace

// Windows that could still lie over the level are closed before this one takes its clicks.
void UIGameFailController::PrivateAwake() {
  UIManager& windows = UIManager::Instance();
  for (const char* path :
       {SMUINameConst::UIPop_BuyItem, SMUINameConst::UIPop_GameQuit, SMUINameConst::UIPop_GameQuitConfirm})
    windows.CloseWindow(path);
  OnClick("Root/Buttons/UIBtn_GiveUp", Bind(this, &UIGameFailController::OnGiveUpBtn));
  OnClick("Root/Buttons/UIBtn_KeepPlay", Bind(this, &UIGameFailController::OnKeepPlayBtn));
  OnClick("Root/Buttons/UIBtn_FreePlay", Bind(this, &UIGameFailController::OnFreePlay));
  OnClick("Root/Buttons/UIBtn_Watch", Bind(this, &UIGameFailController::OnWatchAd));
  Child<UIItem_ResourceGroup>("Root/UIItem_ResourceGroup")
      ->SetView({{ResourceId::SMCoin, true}, {ResourceId::SMEnergy, false}});
}

void UIGameFailController::OnOpenWindow(const Args& args) {
  viewData = args.TryGet<ViewData>(0).value_or(ViewData{});
  levelId = LevelWindows::LevelId();
  isCloseIng = false;
  // SetData comes before SetView, which prints the price, and RefreshView comes before
  // InitGiftParShow, which counts the pages RefreshView has switched on.
  SetData();
  SetView();
  RefreshView();
  InitGiftParShow();
  _listening.Add(kPaidEvent, Bind(this, &UIGameFailController::OnIAPItemPaidForSM));
  _listening.Add(kGoldenPassEvent, Bind(this, &UIGameFailController::OnBuyGoldenPassSuccess));
  GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventReviveOpen, levelId);
}

// Undoes what opening started: the timer and slide stop, the banner hidden by SetView is asked for
// again, and the subscriptions go, since each opening adds them anew.
void UIGameFailController::OnCloseWindow(bool) {
  StopChangeGiftShow();
  if (AdSubSystem::HasInstance()) AdSubSystem::Instance().PlayBannerForSM("1");
  _listening.Clear();
}

void UIGameFailController::SetData() {
  // The price is the base value, plus an extra when the holes are full. With a base of 900 and an
  // extra of 300, full holes cost 1200 and every other reason costs 900.
  reviveCostCoin = LevelWindows::GlobalValue(kRevivePrice);
  if (viewData.failReason == EGameFailReason::EmptyHoleIsFull)
    reviveCostCoin += LevelWindows::GlobalValue(kHolesFullExtra);
  RefreshWatchView();
}

void UIGameFailController::SetView() {
  if (AdSubSystem::HasInstance()) AdSubSystem::Instance().HideBanner();
  SetText("Root/Title", Localized("UI_Level", levelId));
  // Every picture is set, not just the matching one, so one left on by an earlier reason goes off.
  // In the Retention pass none is shown.
  for (const auto& [reason, art] : kReasonArt) {
    Child(fmt::format("Root/Reasons/{}", art))
        ->SetActive(viewData.PopReason == EGameFailPopReason::GameFail && viewData.failReason == reason);
  }
  const Ref<Node> retention = Child("Root/Retention");
  retention->SetActive(viewData.PopReason == EGameFailPopReason::Retention);
  // All slots start hidden and only Weekly can be switched on below, the one reason OnGiveUpBtn
  // hands over.
  for (const char* slot : {"Weekly", "StreakBallon", "BullsEye", "WinStreak"})
    Child(fmt::format("Root/Retention/{}", slot))->SetActive(false);
  if (viewData.PopReason == EGameFailPopReason::Retention &&
      std::ranges::count(viewData.RetentionReason, EGameFailRetentionReason::WeeklyChallenge) > 0) {
    Child("Root/Retention/Weekly")->SetActive(true);
    const ScrewMatchData* level = LevelWindows::Level();
    SetText("Root/Retention/Weekly/Count", fmt::format("x{}", level ? level->CollectScrewNum : 0));
  }
  SetText("Root/Buttons/UIBtn_KeepPlay/Price", CommonUtils::FormatNumber(reviveCostCoin));
}

void UIGameFailController::RefreshView() {
  // The free button replaces both the paid revive and giving up, so after a purchase the player
  // can't leave the bought revive behind by giving up here.
  Child("Root/Buttons/UIBtn_KeepPlay")->SetActive(!isFreeRevive);
  Child("Root/Buttons/UIBtn_GiveUp")->SetActive(!isFreeRevive);
  Child("Root/Buttons/UIBtn_FreePlay")->SetActive(isFreeRevive);
  const Ref<Node> gift = Child(kReviveGiftPage);
  const auto offer = ShopModel::Instance().GetInfo(StoreProductType::ReviveGift);
  gift->SetActive(offer.has_value());
  if (offer) {
    // Without a running level the gift takes its ordinary look, not the difficult one.
    const ScrewMatchData* level = LevelWindows::Level();
    gift->Require<Item_ReviveGift>()->Set(offer->second.front()->id,
                                          level && level->CurGameDifficulty() == EGameDifficulty::Difficult);
  }
  const Ref<Node> pass = Child(kPassPage);
  const bool showPass = screwPassOffers->IsShowBattlePassReviveItem();
  pass->SetActive(showPass);
  // This method runs again after a purchase, so the pass page is built only while it is empty;
  // otherwise a second copy would be added to it.
  if (showPass && pass->ChildCount() == 0) screwPassOffers->CreatBattlePassReviveObj(*pass);
}

void UIGameFailController::RefreshWatchView() {
  const Ref<Node> watch = Child("Root/Buttons/UIBtn_Watch");
  // Hidden and centred first, so that each early return below leaves a finished layout with no
  // video button.
  watch->SetActive(false);
  CentreKeepPlay();
  if (!AdSubSystem::HasInstance()) return;
  const bool holesFull = viewData.failReason == EGameFailReason::EmptyHoleIsFull;
  // The placement that pays a bonus is tried first, and the one that revives outright only if the
  // first can't play. With full holes that is RV_ReviveBuyCoins_SCREW, then RV_GameFail_SCREW; any
  // other reason uses the pair with a 2 in its name.
  constPlaceId = holesFull ? RV_ReviveBuyCoins_SCREW : RV_ReviveBuyCoins2_SCREW;
  if (!AdSubSystem::Instance().CanPlayRV(constPlaceId)) {
    constPlaceId = holesFull ? RV_GameFail_SCREW : RV_GameFail2_SCREW;
    if (!AdSubSystem::Instance().CanPlayRV(constPlaceId)) return;
  }
  const std::vector<ResData> bonus = AdConfigHandle::Instance().GetBonus(constPlaceId, false);
  const Ref<Node> badge = Child("Root/Buttons/UIBtn_Watch/Bonus");
  // The badge shows only the first resource of the bonus and goes away when the placement has
  // none.
  badge->SetActive(!bonus.empty());
  if (!bonus.empty()) {
    Child<Image>("Root/Buttons/UIBtn_Watch/Bonus/Icon")
        ->SetSprite(UserData::GetResourceIcon(bonus.front().id, ResourceSubType::Big));
    SetText("Root/Buttons/UIBtn_Watch/Bonus/Text", fmt::format("x{}", bonus.front().count));
  }
  watch->SetActive(true);
  // Centred a second time because the video button is now active, which moves keep-playing from 0
  // to -150.
  CentreKeepPlay();
}

// Beside the video button, or alone in the middle.
void UIGameFailController::CentreKeepPlay() {
  const Ref<Node> keep = Child("Root/Buttons/UIBtn_KeepPlay");
  // Only x changes; y and z stay as the layout or an earlier move left them.
  const Vec3 at = keep->LocalPosition();
  keep->SetLocalPosition(Vec3(Child("Root/Buttons/UIBtn_Watch")->ActiveSelf() ? kPairedX : 0, at.y, at.z));
}

void UIGameFailController::OnWatchAd() {
  // A second tap must not start another video while one is awaited, nor one during closing.
  if (isCloseIng || isAdPlay) return;
  isAdPlay = true;
  // Copied, because RefreshWatchView may change constPlaceId before the answer comes, and the
  // reward must match the video that was played.
  const std::string placement = constPlaceId;
  const auto answer = Guard(this, [this, placement](bool watched) { PlayRvCallBack(watched, placement); });
  AdSubSystem::Instance().PlayRV(placement, AddTouchBlockUntilAnswer(kVideoBlockSeconds, answer),
                                 /*outerReward=*/true);
}

void UIGameFailController::PlayRvCallBack(bool watched, const std::string& placement) {
  // Cleared before the watched check, so a video broken off can be started again.
  isAdPlay = false;
  if (!watched) return;
  if (IsDirectRevive(placement)) {
    isCloseIng = true;
    const EGameFailReason reason = viewData.failReason;
    const int id = levelId;
    // The callback captures values and not the window, so it doesn't depend on the window's
    // members once closing is done. The level and the manager are looked up only then, each
    // checked for null.
    CloseWithAnimator([reason, id, placement] {
      if (ScrewMatchData* level = LevelWindows::Level()) ++level->reviveCount;
      if (ScrewMatchGameManager* manager = LevelWindows::Manager()) manager->Revive(reason);
      GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventReviveAd, id, placement);
      CountReviveForStreak();
    });
    return;
  }
  LevelWindows::PayVideoBonus(
      placement, Guard(this, [this] {
        // The window stays open after a bonus. Two frames later the placements are asked again, so
        // the button may switch to the outright revive or disappear, and keep-playing moves to
        // match.
        StartRoutine(CommonUtils::DelayWorkFrame(2, Bind(this, &UIGameFailController::RefreshWatchView)));
      }));
}

// The coins go with the revive, once the window has closed: a kill or a closing cut short before then keeps them.
void UIGameFailController::OnKeepPlayBtn() {
  // Price, reason and id are fixed at the tap; the amount checked by ConsumeResource and the
  // amount taken after closing must be the same.
  const int cost = reviveCostCoin;
  const EGameFailReason reason = viewData.failReason;
  const int id = levelId;
  const ItemChangeReasonArgs spent{ItemChangeReason::SmitemChangeReasonLevelRevive, std::to_string(id)};
  ClientUtils::ConsumeResource(
      ResourceId::SMCoin, cost,
      Guard(this,
            [this, cost, reason, id, spent](bool) {
              isCloseIng = true;
              CloseWithAnimator([cost, reason, id, spent] {
                UserData::Instance().CosumeRes(ResourceId::SMCoin, cost, spent);
                if (ScrewMatchData* level = LevelWindows::Level()) {
                  ++level->reviveCount;
                  // Adds up the coins spent on revives in this level: two revives at 900 leave
                  // 1800 here. The video and free revives raise only reviveCount.
                  level->reviveCostCoinCount += cost;
                }
                if (ScrewMatchGameManager* manager = LevelWindows::Manager()) manager->Revive(reason);
                GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventReviveCoin, id);
                // Reached by the coin revive and the outright video revive, after the level has
                // been revived.
                CountReviveForStreak();
              });
            }),
      [id] { GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventReviveShop, id); }, false, spent,
      ConsumeSource::KeepPlaying);
}

void UIGameFailController::OnFreePlay() {
  isCloseIng = true;
  const EGameFailReason reason = viewData.failReason;
  const int id = levelId;
  // Goes through FreeRevive instead of Revive and takes no coins; the button is active only once
  // isFreeRevive is set.
  CloseWithAnimator([reason, id] {
    if (ScrewMatchData* level = LevelWindows::Level()) ++level->reviveCount;
    if (ScrewMatchGameManager* manager = LevelWindows::Manager()) manager->FreeRevive(reason);
    GameBIManager::Instance().SendGameEvent(GameEventType::SmgameEventReviveCoin, id);
  });
}

void UIGameFailController::OnIAPItemPaidForSM(const BaseEvent& event) {
  const auto row = event.datas.TryGet<RowPtr<velmora::TableShop>>(0);
  // Every screw purchase may arrive here, so anything but a revive gift is ignored. The row is
  // tested for null before its type is read.
  if (!row || !*row || !ShopModel::IsType(**row, StoreProductType::ReviveGift)) return;
  isFreeRevive = true;
  // RefreshView may hide a page whose offer has ended, so the strip is counted again after it and
  // not before.
  RefreshView();
  UpdateGiftParShow();
}

void UIGameFailController::OnBuyGoldenPassSuccess(const BaseEvent&) {
  // The pass has an event of its own, so there is no product to check; the rest follows the revive
  // gift.
  isFreeRevive = true;
  RefreshView();
  UpdateGiftParShow();
}

void UIGameFailController::OnGiveUpBtn() {
  isCloseIng = true;
  // Copied because the callback may open this same window again with new data.
  const ViewData now = viewData;
  CloseWithAnimator([now] {
    // Giving up takes up to two rounds. The first opens this window again as Retention if there is
    // something to lose: with the weekly challenge open and 12 screws collected it shows x12. With
    // 0 screws, or on the second round, it goes straight to the settlement.
    if (now.PopReason != EGameFailPopReason::Retention) {
      ViewData next{.failReason = now.failReason, .PopReason = EGameFailPopReason::Retention};
      const ScrewMatchData* level = LevelWindows::Level();
      if (screwWeeklyChallenge->IsOpened() && level && level->CollectScrewNum > 0)
        next.RetentionReason.push_back(EGameFailRetentionReason::WeeklyChallenge);
      if (next.RetentionReason.size() > 2) next.RetentionReason.resize(2);
      if (!next.RetentionReason.empty()) {
        UIManager::Instance().OpenWindow(SMUINameConst::UIWin_GameFail, {next});
        return;
      }
    }
    // The failure is reported only here, once the player has turned down the retention round or
    // had none, so reopening the window doesn't report it.
    GameBIManager::Instance().SendLevelInfoEvent("fail", LevelWindows::FailText(now.failReason), false, 0);
    UIManager::Instance().OpenWindow(
        SMUINameConst::UIPop_GameQuitConfirm,
        {UISettlementInterruptController::ViewData{
            .showQuitBtn = false, .detainmentType = UISettlementInterruptController::DetainmentType::Enery}});
  });
}

// The offer strip

int UIGameFailController::GetCurGiftNum() const {
  // Counts active pages only, so their visibility has to be settled before this is asked.
  int count = 0;
  for (const Ref<Node>& child : Child(kStrip)->Children())
    if (child->ActiveSelf()) ++count;
  return count;
}

void UIGameFailController::InitGiftParShow() {
  // A strip without a listener still advances by its timer, only dragging is missing.
  if (const Ref<ScrollRectListener> listener = Child("Root/GiftPar")->Get<ScrollRectListener>()) {
    listener->AddEvent(Bind(this, &UIGameFailController::OnGiftScrollRectBeginDrag),
                       Bind(this, &UIGameFailController::OnGiftScrollRectEndDrag));
  }
  // Filled anew at each opening; without the clear the dots would be listed twice and the second
  // set would get indexes past the pages.
  _pageItems.clear();
  for (const Ref<Node>& dot : Child(kDots)->Children())
    _pageItems.push_back({dot, dot->Child("light"), dot->Child("dark")});
  UpdateGiftParShow();
}

void UIGameFailController::UpdateGiftParShow() {
  // Starts again from the first page, and the count is taken before anything below uses it.
  curShowGiftIndex = 0;
  curGiftCount = GetCurGiftNum();
  // One dot for each page, and none for a single page. With three dots and two offers, dots 0 and
  // 1 show and dot 2 is hidden.
  for (size_t i = 0; i < _pageItems.size(); ++i)
    _pageItems[i].tran->SetActive(curGiftCount > 1 && static_cast<int>(i) < curGiftCount);
  UpdatePageItemShow();
  StartChangeGiftShow();
  FitToOffers();
}

void UIGameFailController::FitToOffers() {
  const bool fold = curGiftCount == 0;
  Child("Root/GiftPar")->SetActive(!fold);
  // The moves below are relative to where things stand, so they may run only when the state
  // changes; a second fold in a row would shift everything again.
  if (fold == stripFolded) return;
  stripFolded = fold;
  // The window is as much shorter as the strip is tall: what lies above it moves down, what lies below moves up.
  const float half = (fold ? 1.f : -1.f) * Child("Root/GiftPar")->GetRect()->Height() / 2;
  // For a strip 300 tall, folding gives a half of 150: a window of 1000 becomes 700, the upper
  // parts go down 150 and the buttons up 150. Unfolding gives -150 and reverses all of it exactly.
  const Ref<RectTransform> window = Child("Root")->GetRect();
  window->SetHeight(window->Height() - 2 * half);
  for (const char* above : {"Root/UIItem_ResourceGroup", "Root/Reasons", "Root/Retention"}) {
    const Ref<RectTransform> rect = Child(above)->GetRect();
    rect->SetAnchoredPosition(rect->AnchoredPosition() - Vec2(0, half));
  }
  const Ref<RectTransform> buttons = Child("Root/Buttons")->GetRect();
  buttons->SetAnchoredPosition(buttons->AnchoredPosition() + Vec2(0, half));
}

void UIGameFailController::UpdatePageItemShow() {
  for (size_t i = 0; i < _pageItems.size(); ++i) {
    // The lit dot is the one whose index equals curShowGiftIndex, so this has to run after the
    // index changes.
    const bool current = static_cast<int>(i) == curShowGiftIndex;
    _pageItems[i].light->SetActive(current);
    _pageItems[i].dark->SetActive(!current);
  }
}

void UIGameFailController::StartChangeGiftShow() {
  // The old timer goes first, or a restart would leave two of them turning pages. One page or none
  // needs no timer; otherwise it repeats without end until killed.
  giftAdvance.Kill();
  if (curGiftCount <= 1) return;
  giftAdvance = Tweens::DelayedCall(kAdvanceSeconds, Bind(this, &UIGameFailController::ChangeGiftShow)).SetLoops(-1);
}

void UIGameFailController::StopChangeGiftShow() {
  // Both must stop: the timer alone would leave a slide still moving the strip.
  giftParScrollRectTW.Kill();
  giftAdvance.Kill();
}

void UIGameFailController::ChangeGiftShow() {
  // Wraps round, so with two pages index 1 becomes (1 + 1) % 2 = 0. The test for zero keeps the
  // modulo from dividing by nothing.
  curShowGiftIndex = curGiftCount > 0 ? (curShowGiftIndex + 1) % curGiftCount : 0;
  SlideTo(kAdvanceSlideSeconds, false);
}

void UIGameFailController::SlideTo(float seconds, bool restart) {
  // Two slides at once would pull the same x to different places, so the running one is killed
  // first.
  giftParScrollRectTW.Kill();
  // Pages are 700 wide and the strip moves left, so page 1 lies at x -700. The dots change only on
  // arrival. After a drag, restart brings back the timer that the drag stopped; the timer's own
  // slides pass false, as it is still looping.
  giftParScrollRectTW =
      Tweens::LocalMoveX(Child(kStrip), -static_cast<float>(curShowGiftIndex * giftChildWidth), seconds)
          .SetEase(Ease::Linear)
          .OnComplete(Guard(this, [this, restart] {
            UpdatePageItemShow();
            if (restart) StartChangeGiftShow();
          }));
}

void UIGameFailController::OnGiftScrollRectBeginDrag() {
  startDargTime = Time::Now();
  startDragX = Input::MousePosition().x;
  // A running slide or timer would otherwise move the strip while the player is dragging it.
  StopChangeGiftShow();
}

void UIGameFailController::OnGiftScrollRectEndDrag() {
  OnGiftDrag(startDragX, Input::MousePosition().x, Time::Now() - startDargTime);
}

void UIGameFailController::OnGiftDrag(float startX, float endX, float seconds) {
  startDragX = startX;
  endDragX = endX;
  endDragTime = startDargTime + seconds;
  const float offset = std::abs(endDragX - startDragX);
  // A drag of 100 to 500 within backToRecentDragTime counts as a flick and turns one page, however
  // far the strip has moved. Longer, shorter or slower drags settle on the page nearest to where
  // the strip now lies: 300 in 0.3 seconds is a flick, 600 is not.
  if (offset > 500 || offset < 100 || seconds > backToRecentDragTime) {
    const float p = std::abs(Child(kStrip)->LocalPosition().x);
    for (int i = 0; i < curGiftCount; ++i) {
      const float centre = static_cast<float>(i * giftChildWidth);
      // Each page owns half a width on either side of its centre. With the strip at -400, p is
      // 400: page 0 reaches to 350 and page 1 covers 350 to 1050, so page 1 is taken. Exactly 350
      // goes to page 0, the first match, and a strip beyond all pages keeps the old index.
      if (centre - giftChildWidth / 2.f <= p && p <= centre + giftChildWidth / 2.f) {
        curShowGiftIndex = i;
        break;
      }
    }
  } else if (endDragX - startDragX > 0) {
    // A drag to the right goes back a page and one to the left goes on. Unlike the timer, a flick
    // stops at either end instead of wrapping.
    curShowGiftIndex = std::max(0, curShowGiftIndex - 1);
  } else {
    curShowGiftIndex = std::min(curGiftCount - 1, curShowGiftIndex + 1);
  }
  // Slides even when the index hasn't changed, to bring the strip back into line from where the
  // drag left it.
  SlideTo(kSnapSlideSeconds, true);
}

// The revive gift cell

void Item_ReviveGift::Set(int packId, bool isDifficultLevel) {
  ConfigMgr* configs = GameGlobal::ConfigMgr();
  // Each lookup depends on the one before, so a found pack also means configs is not null. If
  // either row is missing the cell keeps its former contents.
  packCfg = configs ? configs->GetConfig<TablePack>(packId) : nullptr;
  shopCfg = packCfg ? configs->GetConfig<TableShop>(packCfg->shopItemId) : nullptr;
  if (!packCfg || !shopCfg) return;
  Node& node = OwnNode();
  const Ref<Node> row = node.Child("Root/Items");
  // Set runs again whenever the window refreshes, so the old item cells are removed before new
  // ones are made.
  row->DestroyChildren();
  node.Child("Root/Bg1")->SetActive(!isDifficultLevel);
  node.Child("Root/Bg2")->SetActive(isDifficultLevel);
  const Ref<Text> name = node.Child<Text>("Root/Name");
  name->SetText(Localized(shopCfg->name));
  ClientUtils::SetTMPUGUIUnderLay(*name, 1, ColorUtils::Hex2Color(isDifficultLevel ? "#af4b0c" : "#0c60af"));
  node.Child<Text>("Root/UIBtn_Buy/Text")->SetText(ShopModel::Instance().GetPrice(shopCfg->id));
  node.Child<Text>("Root/Discount/Text")->SetText(Localized("UI_shop_tag_discount", packCfg->discount));
  const std::string cellPath = ClientUtils::GetResourcePath(kItemCellResource);
  const auto cell = cellPath.empty() ? nullptr : ResourcesManager::Instance().LoadResource<Layout>(cellPath);
  float itemsWidth = 0;
  int items = 0;
  // Ids and counts are matched by position and the shorter list sets the end: four ids with three
  // counts give three entries. Entry 0 goes into the coin label and takes no cell in the row.
  for (size_t i = 0; i < packCfg->bundleItemList.size() && i < packCfg->bundleItemCountList.size(); ++i) {
    const int count = packCfg->bundleItemCountList[i];
    if (i == 0) {
      node.Child<Text>("Root/Coin/Root/TextBackground/Text")->SetText(Localized("UI_Format2", count));
      continue;
    }
    // Without a cell layout the coin label is still filled, and only the item cells are left out.
    if (!cell) continue;
    const Ref<Node> item = cell->Instantiate(row.Get());
    item->SetLocalPosition(Vec3(0));
    item->SetLocalScale(Vec3(1));
    item->GetOrAdd<UIItem_Item>()->Set(static_cast<ResourceId>(packCfg->bundleItemList[i]), count, isDifficultLevel);
    // Widths are summed as the cells are made, for FitItems to compare with the room of the row.
    if (const RectTransform* rect = item->RectOrNull()) itemsWidth += rect->Width();
    ++items;
  }
  FitItems(*row, itemsWidth, items);
  const Ref<Button> buy = node.Child<Button>("Root/UIBtn_Buy");
  // Cleared first, since each Set adds the handler again and one tap would otherwise buy more than
  // once.
  buy->onClick.Clear();
  buy->onClick += Bind(this, &Item_ReviveGift::OnBuyBtn);
}

// The later gifts hold three items besides their coins, wider than the room between the coins and the price: the row
// shrinks to its room rather than run under either.
void Item_ReviveGift::FitItems(Node& row, float itemsWidth, int items) {
  const RectTransform* room = row.RectOrNull();
  const auto line = row.Get<RowLayout>();
  // Three cells of 120 with a spacing of 15 need 360 + 2 * 15 = 390; in a room of 300 the row is
  // scaled to 300 / 390, about 0.77. The max keeps an empty row from counting a negative gap, and
  // a row that fits returns to scale 1.
  const float needed = itemsWidth + static_cast<float>(std::max(items - 1, 0)) * (line ? line->spacing : 0);
  row.SetLocalScale(Vec3(room && needed > room->Width() ? room->Width() / needed : 1.f));
}

void Item_ReviveGift::OnBuyBtn() {
  // shopCfg is empty until Set has found both rows, and then a tap does nothing.
  if (shopCfg) ShopModel::Instance().Purchase(shopCfg->id);
}

}  // namespace velmora::ScrewScripts
