/*
 * Draws the circus gift's window and its entry on the home, while SMActivityCircusGiftManager
 * holds the offer's state and pays its rewards. On opening, the window notes when its run ends and
 * fills both tiers from one model; buying only starts the shop's purchase, whose result comes back
 * through the manager to OnBuyCircusGiftSuccess. The close button, a payment and the start of a
 * later run all leave through PlayHide, which plays one hide however many of them ask. Window and
 * entry each refresh about once a second.
 */
#include "modes/screw/activities/circusgift/circus_gift_windows.h"

#include "assets/resources_manager.h"
#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "engine/data/format.h"
#include "engine/layout/layout.h"
#include "engine/timing/time.h"
#include "liveops/core/activities/activity_clock.h"
#include "modes/screw/screens/shop/screw_shop_model.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"

namespace velmora::ScrewScripts {
namespace {

SMActivityCircusGiftManager& Manager() { return SMActivityCircusGiftManager::Instance(); }

std::shared_ptr<Layout> LoadItem(std::string_view path) {
  return ResourcesManager::Instance().LoadResource<Layout>(std::string(path));
}

// Coins show as a heap.
void ShowItem(Node& item, const ResData& reward) {
  SpritePtr icon = reward.id == ResourceId::Coin
                       ? ResourcesManager::Instance().GetSpriteVariant("GameUI", "ui_common_icon_jinbidui")
                       : reward.GetIconSprite();
  item.Child<Image>("Icon")->SetSprite(std::move(icon));
  item.Child<LocalizeTextMeshProUGUI>("MText")->SetText(reward.GetNumStr());
}

}  // namespace

void CircusGiftMainController::PrivateAwake() {
  // Loaded before the window's first fill, since FillTier shows nothing for a tier whose layout is
  // missing.
  _paidItem = LoadItem(kPaidItem);
  _freeItem = LoadItem(kFreeItem);
  OnClick("Root/e_CloseButton", [this] { OnClose(); });
  OnClick("Root/High1/e_BuyButton", [this] { OnBuy(); });
  // The free tier comes with the paid one; its button only shows the lock.
  OnClick("Root/High2/e_BuyButton", [] {});
}

void CircusGiftMainController::OnOpenWindow(const Args&) {
  // Must be set before the first Update: against an end of 0, the current run would look like a
  // later one and the window would leave at once.
  _runEnd = RewardsEnd();
  RefreshTimer();
  InitViewInfo();
  Manager().BIScrewCircusgiftJoin();
}

void CircusGiftMainController::InitViewInfo() {
  _model = Manager().GetCircusGiftModel();
  // There is no model once the offer is closed or bought; the texts and items then stay as they
  // are.
  if (!_model) return;
  if (_model->paidreward) {
    SetText("Root/High1/e_BuyButton/e_Text", ShopModel::Instance().GetPrice(_model->paidreward->ShopId));
  }
  FillTier("Root/High1/e_RewardItem", _paidItem, _model->paidreward, _paidItems);
  FillTier("Root/High2/e_RewardItem", _freeItem, _model->freereward, _freeItems);
  SetText("Root/High1/BuyAll/e_DiscountText", FormatPercent(_model->discount));
}

void CircusGiftMainController::FillTier(std::string_view container, const std::shared_ptr<Layout>& item,
                                        const RowPtr<SMCircusGift::Rewards>& tier, std::vector<Ref<Node>>& shown) {
  // Items of an earlier fill go first, or a second call would add its items beside them.
  for (const Ref<Node>& old : shown) old->Destroy();
  shown.clear();
  if (!tier || !item) return;
  const Ref<Node> parent = Child(container);
  // Stops at the shorter list, as SumRewards does when paying: 3 ids with 2 amounts show 2 items
  // and pay 2.
  const size_t pairs = std::min(tier->RewardIds.size(), tier->RewardNumber.size());
  for (size_t i = 0; i < pairs; ++i) {
    const Ref<Node> node = item->Instantiate(parent.Get());
    ShowItem(*node, ResData(static_cast<ResourceId>(tier->RewardIds[i]), tier->RewardNumber[i]));
    shown.push_back(node);
  }
}

void CircusGiftMainController::OnBuy() {
  // The offer can end while the window is open; a tap on the button then closes it instead of
  // starting a purchase.
  if (!Manager().IsOpen()) return OnClose();
  if (Manager().StorageCircusGift().IsBuy() || _isPlayingAnim) return;
  AudioManager::Instance().PlaySound("sfx_button_m");
  // Nothing is granted here. The payment is announced by an event that the manager listens to, and
  // it calls this window back.
  if (_model && _model->paidreward) ShopModel::Instance().Purchase(_model->paidreward->ShopId);
}

void CircusGiftMainController::OnClose() {
  // The flag is set and tested in one step, so a second tap during the hide neither plays the
  // sound nor asks for another hide.
  if (std::exchange(_isPlayingAnim, true)) return;
  AudioManager::Instance().PlaySound("sfx_button_m");
  PlayHide({});
}

void CircusGiftMainController::OnBuyCircusGiftSuccess(const RowPtr<velmora::TableShop>&, Action<> then) {
  // Set without a test, unlike in OnClose: a payment that lands during a hide must still hand over
  // its `then`.
  _isPlayingAnim = true;
  PlayHide(std::move(then));
}

// At the end of its hide, runs `then` and closes the window. A hide already under way (the close button's) takes
// `then` along, so that a payment landing meanwhile still shows its rewards.
void CircusGiftMainController::PlayHide(Action<> then) {
  if (then) _afterHide.push_back(std::move(then));
  if (std::exchange(_hiding, true)) return;
  StartRoutine(CommonUtils::PlayAnimation(Get<Animator>(), "disappear", "", [this] {
    _isPlayingAnim = false;
    // The waiting actions are moved into the closing callback, so running them doesn't depend on
    // the window's own list.
    CloseWindowWithinUIMgr(true, [after = std::exchange(_afterHide, {})] {
      for (const Action<>& then : after) then();
    });
  }));
}

void CircusGiftMainController::Update() {
  _updaRate -= Time::DeltaTime();
  if (_updaRate > 0) return;
  _updaRate = 1;
  // The gift shown is its run's: once a later one starts, which a clock moved far ahead may bring between two
  // seconds, the window leaves for the entrance, which offers that one.
  constexpr int64_t kLaterRunMs = 5000;
  // RewardsEnd is worked out anew from the clock and the time left, so small differences between
  // calls are ignored: for a run end of 1000000, a new end of 1004000 is the same run and 1005001
  // a later one. The flag set below also blocks both buttons during the hide.
  if (!_isPlayingAnim && Manager().OfferLeftTime() > 0 && RewardsEnd() > _runEnd + kLaterRunMs) {
    _isPlayingAnim = true;
    return PlayHide({});
  }
  RefreshTimer();
}

// The gift sells until the end of its reward time: that moment, in server milliseconds.
int64_t CircusGiftMainController::RewardsEnd() {
  return static_cast<int64_t>(ActivityClock::Now()) + Manager().GetActivityRewardLeftTime();
}

// Past the offer's end it says so, rather than a time run out.
void CircusGiftMainController::RefreshTimer() {
  if (_stopUpdate) return;
  const bool ended = Manager().OfferLeftTime() <= 0;
  SetText("Root/TimeGroup/e_TimerText", ended ? Localized("UI_bp_end") : Manager().OfferLeftTimeString());
  // Freezes only the text; Update goes on looking for a later run.
  if (ended) _stopUpdate = true;
}

Ref<Component> CircusGiftButtonController::CreateHomeUI(Node* parent) {
  if (!Manager().IsShowEntrance() || !parent) return nullptr;
  const auto layout = LoadItem(SMActivityCircusGiftManager::UIHomeBtn);
  if (!layout) return nullptr;
  const Ref<CircusGiftButtonController> entry = layout->Instantiate(parent)->Add<CircusGiftButtonController>();
  // Awake leaves the entry inactive, so it is refreshed here to show at once with its time.
  entry->Refresh();
  return entry;
}

void CircusGiftButtonController::Awake() {
  SMAux_ItemBase::Awake();
  smRightAuxItemBaseSortType = SMRightAuxItemBaseSortType::CircusGift;
  SetActive(false);
}

void CircusGiftButtonController::UpdateUI() { Refresh(); }

void CircusGiftButtonController::Update() {
  _lastTime += Time::DeltaTime();
  if (_lastTime < 1) return;
  _lastTime = 0;
  Refresh();
}

void CircusGiftButtonController::Refresh() {
  const bool show = Manager().IsShowEntrance();
  SetActive(show);
  // The time is written only for a visible entry; once the offer is bought or over, the refresh
  // just hides it.
  if (show) Child<LocalizeTextMeshProUGUI>("Root/TimeGroup/e_TextTime")->SetText(Manager().OfferLeftTimeString());
}

void CircusGiftButtonController::OnButtonClick() {
  SMAux_ItemBase::OnButtonClick();
  // Asked again because the entry is up to a second behind: the offer may have ended since its
  // last refresh.
  if (!Manager().IsShowEntrance()) return;
  Manager().BIScrewCircusgiftIcon();
  UIManager::Instance().OpenWindow(SMActivityCircusGiftManager::kMainWindow, {});
}

}  // namespace velmora::ScrewScripts
