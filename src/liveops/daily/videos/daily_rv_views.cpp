/*
 * Shows the video reward chain as a scrolling list and carries a watched video through to its
 * payment. RefreshItems clones one item for each chain position that has a row, and each item
 * derives its look from the model's saved index and cooldown. A tap on the current item plays a
 * video; its callback stamps the time, then pays through the window if it is open, or directly if
 * not. Once the reward has been claimed, the window plays the finished item, unlocks the next and
 * scrolls to it, or closes when the chain is done.
 */
#include "liveops/daily/videos/daily_rv_views.h"

#include <fmt/format.h>

#include "app/ports.h"
#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "configs/ad_const_define.h"
#include "economy/rewards/common_get_reward_controller.h"
#include "engine/animation/animator.h"
#include "engine/canvas/arrange/layout_controller.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/scene/rect_transform.h"
#include "engine/tweens/tween.h"
#include "framework/core/debug_util.h"
#include "framework/utils/time_utils.h"
#include "game/tile/progress/level_group_system.h"
#include "home/lobby/lobby_helpers.h"
#include "home/lobby/window/ui_home_main_controller.h"
#include "liveops/daily/videos/daily_rv_model.h"
#include "network/kept_claims.h"
#include "platform/device.h"
#include "sdk/ads/ad_placement_monitors.h"
#include "sdk/ads/ad_sub_system.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

constexpr auto kContent = "Root/MiddleGroup/Scroll View/Viewport/Content";
constexpr auto kRewardList = "UIRewardGroup/Scroll View/Viewport/Content";
constexpr auto kCommonAtlas = "CoomonAtlas";
constexpr int kNoAmount = 3;
constexpr int kUnlimitedLives = 302;

DailyRVModel& Model() { return DailyRVModel::Instance(); }
Game::EventDispatcher& TileUiEvents() { return Game::EventManager::Instance().UIEvtDispatcher(); }

bool InHome() {
  const StatusType scene = SceneFsm::Instance().GetCurrSceneType();
  return scene == StatusType::Home || scene == StatusType::BackHome;
}

Ref<UIDailyRVController> OpenWindow() {
  return UIManager::Instance().GetOpenedWindowByPath<UIDailyRVController>(UINameConst::UIDailyRV);
}

// Pays the item and moves the chain on. False, with nothing paid, when its rewards do not pair up.
bool Pay(const Ad::RVshopResource& item, int elementIdx, Action<bool> afterClaim) {
  // The rewards are checked before the chain moves: the other way round, an item whose lists do
  // not pair up would be marked as got with nothing given.
  const auto rewards = DailyRVModel::RewardsOf(item);
  if (!rewards) return false;
  // The index moves here, before the reward is shown, so by the time afterClaim runs the model
  // already points at the next item. hasNext is copied into the callback because the claim may end
  // later.
  const bool hasNext = Model().RVShopFinishItem(item, elementIdx);
  TileUiEvents().DispatchEvent(Game::M3GameEvent::M3_RV_SHOP_DATA_CHANGE);
  LevelGroupSystem& levels = LevelGroupSystem::Instance();
  CommonGetRewardController::ShowAndUpdateUserData(*rewards,
                                                   {ItemChangeReason::Ads, std::to_string(levels.GetPassedLevelCount()),
                                                    std::to_string(levels.GetCurLevelID()), ADConstDefine::RV_Shop},
                                                   [afterClaim, hasNext] { afterClaim(hasNext); });
  // The item marked done and what it gives go to the disk in one save, before the window shows them.
  KeptClaims::SaveWithProfile();
  return true;
}

}  // namespace

// ---- An item ----

void UIDailyRVItemController::Awake() {
  Lobby::OnClick(OwnNode(), "BottomGroup/ReplayButton", Guard(this, [this] { OnRVAdClicked(); }));
  // Both stay hidden until UpdateCurrentItem runs for this item, which RefreshItems does only for
  // the current one.
  for (const auto hidden : {"BottomGroup/ReplayButton", "BottomGroup/LoadingButton"}) Child(hidden)->SetActive(false);
  // This cell is only the pattern that SetIconAndTextMutilRewards clones, so it must not show
  // itself.
  Child(fmt::format("{}/reward0", kRewardList))->SetActive(false);
  _cdText = Child<LocalizeTextMeshProUGUI>("BottomGroup/CDLock/Text");
  const Ref<Node> button = Child("BottomGroup/ReplayButton");
  // A monitor that the button already carries is kept, so the button does not get a second one.
  if (!button->Get<AdRewardedVideoPlacementMonitor>())
    AdRewardedVideoPlacementMonitor::Bind(button.Get(), ADConstDefine::RV_Shop);
}

void UIDailyRVItemController::Start() {
  constexpr float kLayoutDelay = 0.05f;
  CallAfter(kLayoutDelay, Guard(this, [this] { LayoutController::RebuildNow(*Child("BottomGroup/Lock/LockButton")); }));
}

void UIDailyRVItemController::Init(RowPtr<Ad::RVshopResource> data, int elementIdx, int showIndex, int maxIndex, bool) {
  // Data and Index must be set first: the cells are built from Data, and the state is worked out
  // from Index.
  Data = std::move(data);
  Index = elementIdx;
  SetIconAndTextMutilRewards();
  RefreshState();
  Child("Icon")->SetActive(showIndex + 1 < maxIndex);
}

void UIDailyRVItemController::SetIconAndTextMutilRewards() {
  // The list is emptied as the old cells are destroyed, so a second Init does not pile new cells
  // on top of old ones or keep references to dead nodes.
  for (const auto& cell : std::exchange(_rewardCells, {})) cell->Destroy();
  if (!Data) return;
  const Ref<Node> list = Child(kRewardList);
  const Ref<Node> cellTemplate = list->Child("reward0");
  for (size_t i = 0; i < Data->RewardID.size(); ++i) {
    const Ref<Node> cell = cellTemplate->Clone(list.Get());
    // The pattern cell is inactive, so its clone has to be switched on.
    cell->SetActive(true);
    _rewardCells.push_back(cell);
    const Ref<Image> icon = cell->Find<Image>("RewardIcon");
    const Ref<LocalizeTextMeshProUGUI> text = cell->Find<LocalizeTextMeshProUGUI>("Text");
    if (!icon || !text) return;
    if (i < Data->Icon.size()) {
      if (const auto sprite = ResourcesManager::Instance().GetSpriteVariant(kCommonAtlas, Data->Icon[i]))
        icon->SetSprite(sprite);
    }
    // A short Amount list still draws, with 0 for what it lacks, but RewardsOf refuses to pay such
    // an item.
    const int amount = i < Data->Amount.size() ? Data->Amount[i] : 0;
    if (Data->RewardType == kNoAmount) {
      text->SetText("");
      return;
    }
    if (Data->RewardID[i] == kUnlimitedLives) {
      text->SetText(TimeUtils::GetTimeString(amount, true));
      return;
    }
    text->SetText(fmt::format("X{}", amount));
  }
}

int UIDailyRVItemController::GetState() {
  // The saved index splits the chain. With 2 current, items 0 and 1 are behind it and look to the
  // record of claims, 3 and later are Locked, and only 2 can be Cooling.
  const int current = Model().CurRvShopElementIdx();
  if (Index < current) return Model().HasGotInCurRVShopList(Index) ? Paid : Ready;
  if (Index > current) return Locked;
  return Model().IsCooling(Index) ? Cooling : Ready;
}

void UIDailyRVItemController::RefreshState() {
  const int state = GetState();
  Child("UIBgActive")->SetActive(state != Locked);
  // A cooling item has both backgrounds on, since it is neither Locked nor ready to play.
  Child("UIBgLocked")->SetActive(state == Locked || state == Cooling);
  Child("BottomGroup/Lock")->SetActive(state == Locked);
  Child("BottomGroup/CDLock")->SetActive(state == Cooling);
  Child("BottomGroup/CheckIcon")->SetActive(state == Paid);
  // The countdown of an earlier refresh is stopped first; otherwise each refresh while cooling
  // would add another repeating call.
  CancelCalls();
  if (state != Cooling || !_cdText) return;
  // The first tick runs at once because the repeating call waits a second, during which the text
  // would be out of date.
  TickCooling();
  CallRepeating(1, 1, Guard(this, [this] { TickCooling(); }));
}

void UIDailyRVItemController::TickCooling() {
  const std::string left = Model().GetCurRVShopListPerItemCDTimeString(Index);
  _cdText->SetText(left);
  if (!left.empty()) return;
  // The wait is over, so the item now reads as Ready, and this refresh also ends the repeating
  // countdown. Only then is the video button offered, and only if the chain still stands at this
  // item.
  RefreshState();
  if (Index == Model().CurRvShopElementIdx()) UpdateCurrentItem();
}

void UIDailyRVItemController::UpdateCurrentItem() {
  constexpr float kRetrySeconds = 1;
  // Both buttons go off first, so each early return below leaves neither showing.
  Child("BottomGroup/ReplayButton")->SetActive(false);
  Child("BottomGroup/LoadingButton")->SetActive(false);
  // This method is reached from several places, and stopping the pending retry keeps them from
  // running side by side.
  StopRoutine(_retry);
  if (Model().IsRVShopListFinished(Model().CurRvShopElementIdx())) return;
  // A reward that still cools has no video to offer: its countdown shows instead.
  if (Model().IsCooling(Index)) return;
  // Offline no video is on its way: the button stays, and a tap on it says that videos need a connection.
  if (AdSubSystem::Instance().CanPlayRV(ADConstDefine::RV_Shop) || !thisDevice->IsOnline()) {
    Child("BottomGroup/ReplayButton")->SetActive(true);
    return;
  }
  Child("BottomGroup/LoadingButton")->SetActive(true);
  // While online without a video, the loading button stays and the check repeats each second until
  // a video can play or the connection drops.
  _retry = CallAfter(kRetrySeconds, Guard(this, [this] { UpdateCurrentItem(); }));
}

void UIDailyRVItemController::OnRVAdClicked() {
  AudioManager::Instance().PlaySound("sfx_button_m");
  // _watching blocks a second tap while a video is playing, which would otherwise pay the item
  // twice. The index and cooldown are checked again because the model may have changed since the
  // button was shown.
  if (_watching || !Data || Index != Model().CurRvShopElementIdx() || Model().IsCooling(Index)) return;
  _watching = true;
  // The video may end after the window has gone: what is paid then captures no window.
  const RowPtr<Ad::RVshopResource> item = Data;
  const int position = Index;
  const Ref<UIDailyRVItemController> self = GetNode()->Get<UIDailyRVItemController>();
  AdSubSystem::Instance().PlayRV(
      ADConstDefine::RV_Shop,
      [item, position, self](bool watched) {
        if (self) self->_watching = false;
        // A video that was not watched to the end records no time and moves nothing, so the same
        // item is offered again.
        if (!watched) {
          if (self) self->UpdateCurrentItem();
          return;
        }
        // The time is stamped before the payment moves the index: the next item's wait counts from
        // it, and listeners told during Pay would otherwise see the wait of the video before.
        Model().RecordVideoStart();
        // An open window pays and then plays the unlock. Without one the reward is still paid,
        // with nothing to do after the claim.
        if (const auto window = OpenWindow()) return window->OnRVShopItemSuc(item, position);
        Pay(*item, position, [](bool) {});
      },
      /*outerReward=*/true);
}

void UIDailyRVItemController::Done(float waitTime, Action<> finishCall) {
  // Set before the routine starts, so that UnlockSequence, which polls IsFinishing straight after
  // this call, does not run on too early.
  _finishing = true;
  StartRoutine(Finish(waitTime, std::move(finishCall)));
}

Routine UIDailyRVItemController::Finish(float waitTime, Action<> finishCall) {
  Child("BottomGroup/LoadingButton")->SetActive(false);
  // The button stays visible during the wait but takes no taps, as its reward is already paid.
  Child<Button>("BottomGroup/ReplayButton")->SetInteractable(false);
  co_await Seconds(waitTime);
  Child("BottomGroup/CheckIcon")->SetActive(true);
  co_await CommonUtils::PlayAnimation(Get<Animator>(), "finish", {}, {}, false);
  if (finishCall) finishCall();
  RefreshState();
  // Hidden before it becomes interactable again, so that no tap gets through on a finished item.
  Child("BottomGroup/ReplayButton")->SetActive(false);
  Child<Button>("BottomGroup/ReplayButton")->SetInteractable(true);
  _finishing = false;
}

void UIDailyRVItemController::UnLock() { StartRoutine(Unlocking()); }

Routine UIDailyRVItemController::Unlocking() {
  // Both backgrounds are on while the clip plays. RefreshState then settles them by state, so an
  // item that still has to cool keeps both and starts its countdown.
  Child("UIBgActive")->SetActive(true);
  Child("UIBgLocked")->SetActive(true);
  co_await CommonUtils::PlayAnimation(Get<Animator>(), "active", {}, {}, false);
  UpdateCurrentItem();
  RefreshState();
}

// ---- The window ----

void UIDailyRVController::PrivateAwake() {
  _template = Child(fmt::format("{}/item0", kContent));
  // The template carries the controller and stays inactive; RefreshItems clones it and switches
  // each clone on.
  _template->GetOrAdd<UIDailyRVItemController>();
  _template->SetActive(false);
  OnClick(
      "Root/TopGroup/CloseSelectButton",
      [this](Ref<Node>) {
        AudioManager::Instance().PlaySound("sfx_button_m");
        CloseWindowWithinUIMgr();
      },
      false);
  _timeText = Child<LocalizeTextMeshProUGUI>("Root/TopGroup/TimeGroup/TextTime");
  _content = Child(kContent);
  _viewport = Child("Root/MiddleGroup/Scroll View/Viewport");
  // The subscription lasts from here to OnDestroy, not from open to close, so a refresh also
  // rebuilds the items of a window that is closed but not destroyed.
  TileUiEvents().AddEvent(Game::M3GameEvent::M3_RV_SHOP_REFRESH, Bind(this, &UIDailyRVController::OnRefresh));
}

void UIDailyRVController::OnOpenWindow(const Args&) {
  if (InHome()) lobby->SetSortingOrder(*this);
  _timeText->SetText(Model().GetCurRVShopListRestTimeString());
  // A window opened again would otherwise keep the clock of its last opening beside the new one.
  CancelCalls();
  CallRepeating(1, 1, Guard(this, [this] { _timeText->SetText(Model().GetCurRVShopListRestTimeString()); }));
  RefreshItems();
}

void UIDailyRVController::RefreshItems() {
  for (const auto& item : std::exchange(_items, {})) {
    if (item) item->OwnNode().Destroy();
  }
  // Cleared because it pointed at one of the items just destroyed. It stays null when the chain is
  // done, and ScrollSoon then does nothing.
  _current = nullptr;
  const auto& chain = Model().GetCurRVShopList();
  if (chain.empty()) {
    CloseWindowWithinUIMgr();
    return;
  }
  for (int position = 0; position < std::ssize(chain); ++position) {
    // A position without a row has nothing to show; the chain passes it over.
    if (!chain[position]) continue;
    const Ref<Node> node = _template->Clone(_content.Get());
    node->SetName(fmt::format("Offer{}", position));
    node->SetActive(true);
    const auto item = node->GetOrAdd<UIDailyRVItemController>();
    // The item keeps its position in the chain, which is what the saved index counts, while the
    // second number counts only the items shown. With no row at 1, the item at position 2 is shown
    // as number 1.
    item->Init(chain[position], position, static_cast<int>(_items.size()), static_cast<int>(chain.size()),
               Model().IsRVShopItemInCurListPurple(position));
    _items.push_back(item);
    if (position == Model().CurRvShopElementIdx()) {
      item->UpdateCurrentItem();
      _current = item;
    }
  }
  // A rebuilt list jumps to the current item; only an unlock scrolls there in motion.
  RefreshPos(false);
}

void UIDailyRVController::RefreshPos(bool runAction) { StartRoutine(ScrollSoon(runAction)); }

Routine UIDailyRVController::ScrollSoon(bool runAction) {
  constexpr float kScrollDelay = 0.01f;
  constexpr float kScrollSeconds = 0.4f;
  if (!_current) co_return;
  co_await Seconds(kScrollDelay);
  // RefreshItems may have cleared _current during the wait, so it is tested again before use.
  if (!_current) co_return;
  // The heights and positions read below are right only once the layout has taken in the new
  // items.
  LayoutController::RebuildNow(*_content);
  const float room = _content->GetRect()->Height() - _viewport->GetRect()->Height();
  // The current offer's upper edge goes to the list's: its position is its middle's.
  const RectTransform& row = *_current->GetRect();
  const float top = row.AnchoredPosition().y + (1 - row.Pivot().y) * row.Height();
  // The target stays between 0 and the room to scroll. With content 1000 high, a viewport of 600,
  // and a row 100 high at -250 with pivot 0.5, top is -200 and room 400, so the content moves to
  // 200. A row near the end stops at 400, and content shorter than the viewport stays at 0.
  const float target = std::max(std::min(room, -top), 0.f);
  // A scroll still running would go on moving the content away from the new target. The tween is
  // tagged with the content node so that it can be found here and in OnDestroy.
  Tweens::Kill(_content);
  if (!runAction) {
    _content->GetRect()->SetAnchoredY(target);
    co_return;
  }
  const Ref<RectTransform> rect = _content->GetRect();
  Tweens::Float(rect->AnchoredPosition().y, target, kScrollSeconds,
                Guard(this,
                      [rect](float y) {
                        if (rect) rect->SetAnchoredY(y);
                      }))
      .SetTarget(_content);
}

void UIDailyRVController::OnRVShopItemSuc(const RowPtr<Ad::RVshopResource>& item, int elementIdx) {
  // The claim may end after the window has been destroyed, so the callback holds references that
  // it can test instead of using this.
  const Ref<Node> self = GetNode();
  const Ref<UIDailyRVController> window = GetNode()->Get<UIDailyRVController>();
  const bool paid = Pay(*item, elementIdx, [self, window, elementIdx](bool hasNext) {
    if (self) self->SetActive(true);
    if (!window) return;
    if (hasNext) return window->UnLockNext(elementIdx);
    window->CloseWindowWithinUIMgr();
  });
  // The window is hidden while the reward is shown, and the claim's callback brings it back.
  // Unpaid, that callback never runs, so the window has to stay visible.
  if (paid) OwnNode().SetActive(false);
}

void UIDailyRVController::UnLockNext(int listIndex) { StartRoutine(UnlockSequence(listIndex)); }

Routine UIDailyRVController::UnlockSequence(int from) {
  constexpr float kDoneSeconds = 0.6f;
  // Items are searched by Index because a position without a row makes places in _items differ
  // from positions in the chain.
  const auto viewAt = [this](int position) -> Ref<UIDailyRVItemController> {
    for (const auto& item : _items) {
      if (item && item->Index == position) return item;
    }
    return nullptr;
  };
  if (const auto done = viewAt(from)) {
    done->Done(kDoneSeconds, {});
    while (done && done->IsFinishing()) co_await NextFrame();
  }
  // A further pause of 0.6 seconds separates the finished item's animation from the unlock, and
  // RefreshItems may rebuild the list meanwhile, so the next item is looked up only afterwards.
  co_await Seconds(kDoneSeconds);
  // The next reward in the chain, past any that it passes over.
  const auto next = viewAt(Model().CurRvShopElementIdx());
  if (!next) co_return;
  // _current has to change before RefreshPos, which scrolls to whatever it names.
  _current = next;
  next->UnLock();
  RefreshPos(true);
}

void UIDailyRVController::OnCloseWindow(bool destroy) {
  if (InHome()) lobby->RestoreSortingOrder();
}

void UIDailyRVController::OnDestroy() {
  // The scroll tween is tied to the content node, so it is ended before that node goes.
  if (_content) Tweens::Kill(_content);
  lobby->RestoreSortingOrder();
  // This has to name the same event and method as the subscription in PrivateAwake, or the
  // dispatcher would go on calling a destroyed window.
  TileUiEvents().RemoveEvent(Game::M3GameEvent::M3_RV_SHOP_REFRESH, Bind(this, &UIDailyRVController::OnRefresh));
  UIWindowController::OnDestroy();
}

}  // namespace velmora
