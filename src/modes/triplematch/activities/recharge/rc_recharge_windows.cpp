/*
 * Shows the ladder as a window of four slots with a progress bar, and as a lobby button with a
 * countdown. A tap goes from OnCellBuy through OnBuyClick to the shop, with the window's own node
 * as the purchase's origin. The paid event brings that node back to OnPaid, which finds the slot
 * and starts PlayPurchase: the slot turns over, the bar moves, and an icon flies to open the next
 * slot or to show the final reward. The model's count has already risen by then, so these steps
 * only display it. isPlayingAnimation holds off buying and closing in the meantime.
 */
#include "modes/triplematch/activities/recharge/rc_recharge_windows.h"

#include <fmt/format.h>

#include <algorithm>

#include "assets/resources_manager.h"
#include "configs/global_config_manager.h"
#include "economy/fx/fly_effect_manager.h"
#include "economy/fx/res_fly_func.h"
#include "economy/items/item_model.h"
#include "economy/rewards/ui_item_box.h"
#include "economy/utils/time_texts.h"
#include "engine/animation/animator.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/data/format.h"
#include "engine/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "engine/tweens/tween.h"
#include "framework/events/event_enum.h"
#include "framework/utils/common_time.h"
#include "framework/utils/string_utils.h"
#include "liveops/core/activities/activity_clock.h"
#include "modes/triplematch/activities/recharge/rc_recharge_model.h"
#include "modes/triplematch/core/config/tmatch_level_config.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_model.h"
#include "modes/triplematch/meta/tasks/rc_lob_task_system.h"
#include "network/analytics/bi_manager.h"
#include "shop/core/shop_model.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"
#include "ui/windows/common_animation.h"

namespace velmora::Activity::RcRechargeGiftPack {
namespace {

constexpr int kTimedItemType = static_cast<int>(ItemType::AddDuration);
constexpr int kTMTicket = 50002;
constexpr int kTMCash = 50001;
constexpr float kBarSeconds = 1;
constexpr float kFlySeconds = 1;

Model& Ladder() { return Model::Instance(); }

std::string SlotName(int index) { return fmt::format("GiftPack_{0}", index + 1); }

}  // namespace

UIBundleCell::UIBundleCell(Node& root, RowPtr<Config::Base> config) : _root(&root), _config(std::move(config)) {
  _animator = root.Get<Animator>();
  _buyPriceText = root.Child<Text>("NotBuy/BuyButton/Text");
  if (const Ref<Node> lockText = root.Find("NotBuy/LockButton/Text")) _buyPriceText2 = lockText->Get<Text>();
  _tagGroup = root.Child("NotBuy/TagGroup");
  _tagNumberText = root.Child<LocalizeTextMeshProUGUI>("NotBuy/TagGroup/NumberText");
  _coinText = root.Child<LocalizeTextMeshProUGUI>("NotBuy/CoinGroup/NumberText");
  _coinTr = &_coinText->OwnNode();
  _rewardGroup = root.Child("NotBuy/ItemGroup");
  _itemTemplate = root.Child("NotBuy/ItemGroup/UIRechargeGiftPackItem");
  // The template stays hidden in the row; Refresh clones it and switches each clone on.
  _itemTemplate->SetActive(false);
  _lockButton = root.Find("NotBuy/LockButton");
}

void UIBundleCell::Refresh(BundleCellState state) {
  _state = state;
  const std::string price = Model::GetPrice(_config->ShopId);
  _buyPriceText->SetText(price);
  if (_buyPriceText2) _buyPriceText2->SetText(price);
  _coinText->SetText(_config->ItemNums.empty() ? "0" : FormatValue(_config->ItemNums[0], "N0"));
  // A Discount of 80 shows the tag, 100 hides it.
  _tagGroup->SetActive(_config->Discount < 100);
  _tagNumberText->SetText(FormatPercent(_config->Discount) + "\n");

  // Refresh may run again on the same cell, so the clones of the last run go first or the row
  // would hold both sets.
  for (const Ref<Node>& item : _itemList) item->Destroy();
  _itemList.clear();
  const ItemModel& items = ItemModel::Instance();
  // Starts at 1 because item 0 is the main amount, shown above by _coinText. The shorter of the
  // two lists ends the loop.
  for (size_t i = 1; i < _config->ItemIds.size() && i < _config->ItemNums.size(); ++i) {
    const auto item = items.GetConfigById(_config->ItemIds[i]);
    // An item without a config gets no view, so places in _itemList can fall behind those in
    // ItemIds.
    if (!item) continue;
    const Ref<Node> view = _itemTemplate->Clone(_rewardGroup.Get());
    view->SetActive(true);
    _itemList.push_back(view);
    view->Child<Image>("Icon")->SetSprite(ItemModel::Instance().GetItemSprite(item->Id));
    const bool timed = item->Type == kTimedItemType;
    // A timed item names in Param[0] the item that it makes unlimited; the ticket's has its own
    // mark on the icon and drops the "Unlimited" label.
    const bool lives = timed && !item->Param.empty() && item->Param[0] == kTMTicket;
    view->Child("Icon/Icon1")->SetActive(lives);
    view->Child("Tagbg")->SetActive(timed);
    view->Child("NumberText")->SetActive(!timed);
    if (timed) {
      // The label tells what the pack gives: its count of the item's time each.
      const int64_t seconds = item->Param.size() >= 2 ? int64_t{item->Param[1]} * _config->ItemNums[i] : 0;
      // Param[1] is in seconds and the formatter is given milliseconds: 900 seconds with a count
      // of 2 gives 1800, passed as 1,800,000. The product is taken in 64 bits so that large counts
      // do not overflow an int.
      view->Child<LocalizeTextMeshProUGUI>("Tagbg/NumberText")
          ->SetText(CommonUtils3::FormatPropItemTime(seconds * 1000));
      if (lives) {
        if (const Ref<Node> unlimited = view->Find("Tagbg/Unlimited")) unlimited->SetActive(false);
      }
    } else {
      view->Child<LocalizeTextMeshProUGUI>("NumberText")->SetText(FormatValue(_config->ItemNums[i], "N0"));
    }
  }
  FitTheRewards();

  switch (state) {
    case BundleCellState::Puzzle: _animator->Play("puzzle"); break;
    case BundleCellState::Unlock:
      _animator->Play("unlock");
      if (_lockButton) _lockButton->SetActive(false);
      break;
    case BundleCellState::Lock: _animator->Play("lock"); break;
  }
}

// A row of five rewards is wider than the card: it shrinks to the row's width rather than spill over the card's rims.
void UIBundleCell::FitTheRewards() {
  if (_rewardGroup && _itemTemplate) ShrinkRowToFit(*_rewardGroup, *_itemTemplate, _itemList.size());
}

Routine UIBundleCell::PlayBuySuccessAni() {
  // Brought to the end of its siblings so that the turning card is drawn over its neighbours.
  _root->SetAsLastSibling();
  _animator->Play("turnPuzzle");
  // Waits for the clip's own length, so the caller's next step begins when the card has turned.
  co_await Seconds(CommonUtils::GetAnimTime(_animator.Get(), "turnPuzzle"));
}

void UIBundleCell::PlayUnlockAni() {
  _animator->Play("unlocking", 0);
  // The state changes as the animation starts, not when it ends, so OnCellBuy accepts the slot
  // from this moment.
  _state = BundleCellState::Unlock;
  if (_lockButton) _lockButton->SetActive(false);
}

Ref<Node> UIBundleCell::GetItemTr(int index) const {
  return index >= 0 && index < static_cast<int>(_itemList.size()) ? _itemList[index] : nullptr;
}

void UIMain::Open() { UIManagerForRcOnly::Instance().OpenWindow<UIMain>(kPath); }

Ref<UIMain> UIMain::Get() { return UIManagerForRcOnly::Instance().GetOpenedWindow<UIMain>(); }

void UIMain::Close() {
  if (Get()) UIManagerForRcOnly::Instance().CloseWindow<UIMain>();
}

void UIMain::PrivateAwake() {
  SetClickListener("Root/CloseButton", Guard(this, [this] { OnClose(); }));
  _finalRewardText = GetItem<LocalizeTextMeshProUGUI>("Root/Slider/Icon4/NumberText");
  _flyTips = GetItem("Root/FlyNum");
  _giftGroup = GetItem("Root/GiftGroup");
  _progressSlider = GetItem<Slider>("Root/Slider");
  _timerText = GetItem<LocalizeTextMeshProUGUI>("Root/TimeGroup/TimeText");
  _tipsText = GetItem<LocalizeTextMeshProUGUI>("Root/TipsText");

  // The count as the window was built. It is not updated afterwards: PlayPurchase compares the
  // model's live count with it.
  unlockIndex = Ladder().GetUnLockIndex();
  // GroupCount is a float, so one pack bought of four gives 0.25 and not an integer 0.
  _progressSlider->SetValue(static_cast<float>(unlockIndex) / GroupCount);
  _cells.clear();
  _rechargeConfig = Ladder().GetUserGroupRecharge();
  for (int i = 0; i < static_cast<int>(GroupCount); ++i) {
    const Ref<Node> slot = _giftGroup->Child(SlotName(i));
    const auto config = _rechargeConfig && i < static_cast<int>(_rechargeConfig->Gifts.size())
                            ? Ladder().GetRechargeBaseConfigWithID(_rechargeConfig->Gifts[i])
                            : nullptr;
    // A place without a gift or a pack row hides its slot and adds no cell, so the length of
    // _cells can be less than four.
    if (!config) {
      slot->SetActive(false);
      continue;
    }
    auto cell = std::make_shared<UIBundleCell>(*slot, config);
    // With unlockIndex 1, slot 0 is drawn as bought, slot 1 as buyable, and slots 2 and 3 as
    // locked.
    cell->Refresh(i == unlockIndex  ? BundleCellState::Unlock
                  : i < unlockIndex ? BundleCellState::Puzzle
                                    : BundleCellState::Lock);
    _cells.push_back(cell);
    const std::string path = fmt::format("Root/GiftGroup/{0}/NotBuy/", SlotName(i));
    SetClickListener(path + "BuyButton", Guard(this, [this, i] { OnCellBuy(i); }));
    if (slot->Find("NotBuy/LockButton")) {
      SetClickListener(path + "LockButton", Guard(this, [this] {
                         // Switched off first so that a tap while the tip is already on enables it
                         // anew.
                         _flyTips->SetActive(false);
                         _flyTips->SetActive(true);
                       }));
    }
    if (const Ref<Node> icon = _progressSlider->OwnNode().Find(fmt::format("Icon{0}", i + 1))) {
      // Icons are numbered from 1 and slots from 0: with two packs bought, Icon1 and Icon2 are
      // hidden and Icon3 is the next to fly.
      icon->SetActive(i >= unlockIndex);
    }
  }
  const int finalCount =
      _rechargeConfig && !_rechargeConfig->FinalRewardCnt.empty() ? _rechargeConfig->FinalRewardCnt[0] : 0;
  _finalRewardText->SetText("x" + FormatValue(finalCount, "N0"));
  RefreshTimer();
}

void UIMain::OnOpenWindow(const UIWindowDataPtr& data) {
  UIWindowForRcOnlyController::OnOpenWindow(data);
  // Remembered at opening as the mark by which Update tells this run from a later one.
  _runEnd = RewardsEnd();
  ShowItemBar({.left1 = ResBarData{.Id = kTMTicket, .IsShowAddBtn = false},
               .left2 = ResBarData{.Id = kTMCash, .IsShowAddBtn = false},
               .style = ItemBarStyle::TMatchRoot});
}

void UIMain::OnEnable() {
  UIWindowForRcOnlyController::OnEnable();
  // Paired with the Clear in OnDisable, so the window hears payments only while it is enabled, and
  // enabling it again does not subscribe twice.
  _listening.Add(EventEnum::OnIAPItemPaid, Bind(this, &UIMain::OnPaid));
}

void UIMain::OnDisable() {
  _listening.Clear();
  UIWindowForRcOnlyController::OnDisable();
}

// The after-level check that opened the ladder waits for it to go.
void UIMain::OnDestroy() {
  isDestroy = true;
  // Asks for an existing instance first, so that closing the window does not call on a task system
  // that is not there.
  if (RcLobTaskSystem::HasInstance() && RcLobTaskSystem::Instance().Enable) {
    RcLobTaskSystem::Instance().FinishCurrentTask();
  }
  UIWindowForRcOnlyController::OnDestroy();
}

void UIMain::Update() {
  _tick += Time::DeltaTime();
  // Frame times add up to a second before anything is done, so the checks below run about once a
  // second.
  if (_tick < 1) return;
  _tick = 0;
  // The ladder shown is its run's: once a later one starts, which a clock moved far ahead may bring between two
  // seconds, the window leaves for the entrance, which offers that one.
  constexpr int64_t kLaterRunMs = 5000;
  // The end is recomputed as now plus time left, so it can wobble within one run; five seconds are
  // allowed for that. With _runEnd at 1,000,000, an end of 1,004,000 keeps the window and
  // 1,006,000 closes it. A ladder with no time left stays open to show its ended text, and a
  // running animation puts the check off to a later second.
  if (!isPlayingAnimation && Ladder().CountDown() > 0 && RewardsEnd() > _runEnd + kLaterRunMs) return OnClose();
  RefreshTimer();
}

// The packs sell until the end of the reward phase: that moment, in server milliseconds.
int64_t UIMain::RewardsEnd() {
  return static_cast<int64_t>(ActivityClock::Now()) + Ladder().GetActivityRewardLeftTime();
}

// The entrance's time: the packs still sell in the reward phase, so the window counts down to its end there rather
// than show a zero; past it, the window says that the ladder has ended.
void UIMain::RefreshTimer() {
  const uint64_t left = Ladder().CountDown();
  _timerText->SetKey("");
  _timerText->SetText(left > 0 ? CommonUtils::FormatLongToTimeStr(static_cast<int64_t>(left)) : Localized("UI_bp_end"));
}

// A slot buys only while it is the ladder's next: a slot that was bought keeps its looks until the window is made
// again, and a second tap on it would buy the next pack under its picture.
void UIMain::OnCellBuy(int index) {
  // Found by the slot's node and not by index, since a hidden slot has no cell in the list.
  const auto found = std::ranges::find_if(
      _cells, [&](const auto& cell) { return cell->Root() == _giftGroup->Child(SlotName(index)).Get(); });
  if (found == _cells.end()) return;
  const UIBundleCell& cell = **found;
  // The two tests cover different moments. Just after a payment the bought slot is still marked
  // Unlock, but the count has moved past it; the next slot matches the count, yet stays Lock until
  // PlayUnlockAni runs.
  if (cell.State() != BundleCellState::Unlock || index != Ladder().GetUnLockIndex()) return;
  OnBuyClick(cell.BaseConfig()->ShopId);
}

void UIMain::OnBuyClick(int shopId) {
  if (isPlayingAnimation) return;
  // A ladder that has ended sells no pack: the window leaves.
  if (Ladder().CountDown() == 0) return OnClose();
  // The window's node travels with the purchase and comes back in the paid event, where OnPaid
  // compares it.
  ShopModel::Instance().Purchase(shopId, std::nullopt, &OwnNode());
}

void UIMain::OnClose() {
  if (isPlayingAnimation) return;
  CloseWindowWithinUIMgr(true, true);
}

// The shop has paid the pack and counted it by now.
void UIMain::OnPaid(const BaseEvent& event) {
  const auto from = event.datas.TryGet<Ref<Node>>(2);
  // Payments begun elsewhere carry another origin or none, and get no animation here.
  if (!from || from->Get() != &OwnNode()) return;
  const auto row = event.datas.TryGet<RowPtr<TableShop>>(0);
  if (!row || !*row) return;
  const auto bundle = GlobalConfigManager::Instance().GetTableBundleByShopID((*row)->id);
  if (!bundle) return;
  // The bundle names its shop row, and a cell knows its pack's Id: pack 3 matches a shopItemId of
  // 2803.
  const auto found = std::ranges::find_if(
      _cells, [&](const auto& cell) { return cell->BaseConfig()->Id + Model::kFirstShopId == bundle->shopItemId; });
  if (found == _cells.end()) return;
  const std::shared_ptr<UIBundleCell> cell = *found;
  // Bounded by the shorter list, so an item without a count is not flown.
  const size_t items = std::min(bundle->bundleItemList.size(), bundle->bundleItemCountList.size());
  ResFlyFunc& fly = ResFlyFunc::Instance();
  if (items > 0) fly.PlayItemAdd(bundle->bundleItemList[0], bundle->bundleItemCountList[0], cell->CoinTr());
  StartRoutine(PlayPurchase(cell));
  for (size_t i = 1; i < items; ++i) {
    fly.PlayItemAdd(bundle->bundleItemList[i], bundle->bundleItemCountList[i], cell->CoinTr());
  }
}

Routine UIMain::PlayPurchase(std::shared_ptr<UIBundleCell> cell) {
  // From here on OnClose, OnBuyClick and the later-run check in Update hold back. Each path below
  // has to clear the flag, or the window could not be closed by its button.
  isPlayingAnimation = true;
  co_await cell->PlayBuySuccessAni();
  const int n = Ladder().GetUnLockIndex();
  // If the count has not risen since the window was built, or exceeds the cells shown, there is no
  // step to display: the card stays turned and the window is released.
  if (n <= unlockIndex || n > static_cast<int>(_cells.size())) {
    isPlayingAnimation = false;
    co_return;
  }
  Tweens::Property(_progressSlider, &Slider::Value, &Slider::SetValue, static_cast<float>(n) / GroupCount, kBarSeconds);
  co_await Seconds(kBarSeconds);
  Node& bar = _progressSlider->OwnNode();
  if (n < Model::GiftPackNum) {
    // As a count, n names the bought pack's icon; as an index, it names the next slot. With n at
    // 2, Icon2 flies to the buy button of GiftPack_3, and _cells[2] unlocks on arrival.
    const Ref<Node> icon = bar.Child(fmt::format("Icon{0}", n));
    const Ref<Node> target = _giftGroup->Child(SlotName(n) + "/NotBuy/BuyButton");
    FlyBarIcon(*icon, *target, Guard(this, [this, icon, n] {
      // Cleared on arrival and not after the flight is started, so a tap cannot buy or close while
      // the icon is in the air.
      isPlayingAnimation = false;
      if (icon) icon->SetActive(false);
      if (n < static_cast<int>(_cells.size())) _cells[n]->PlayUnlockAni();
    }));
    co_return;
  }
  // The fourth pack has no next slot: the last icon flies to the window's background and the
  // reward box opens from there.
  bar.Child("vfx_star")->SetActive(false);
  _tipsText->OwnNode().SetActive(false);
  const Ref<Node> icon = bar.Child("Icon4");
  FlyBarIcon(*icon, *Child("Root/BG"), Guard(this, [this, icon] {
    if (icon) icon->SetActive(false);
    UIItemBox::Data box;
    // Not the line-breaking box: that one pays its items even when they are marked received, and the ladder paid
    // the final reward with the fourth pack's delivery.
    box.boxType = UIItemBox::BoxType::None;
    box.HasReceive = true;
    if (_rechargeConfig) {
      box.ItemIds = _rechargeConfig->FinalRewardId;
      box.ItemNums = _rechargeConfig->FinalRewardCnt;
    }
    // The window stays held until the reward box has finished, so its close button does nothing
    // behind the box.
    box.OnFinish = Guard(this, [this] { isPlayingAnimation = false; });
    UIItemBox::Open(std::move(box));
  }));
}

// Returns at once; what follows the flight belongs in onArrive, and both callers depend on it to
// hide the icon and carry on the sequence.
void UIMain::FlyBarIcon(Node& icon, Node& target, Action<> onArrive) {
  FlyEffectManager::Instance().Fly(&icon, &target, &icon, nullptr, nullptr, std::move(onArrive),
                                   {.objCount = 1, .duration = kFlySeconds, .needInstantiate = false});
}

// The button stays through the reward phase, when packs still sell, and goes once the fourth is
// bought.
bool UIEntrance::IsShow() { return Ladder().IsActivityActive(false) && !Ladder().IsFinish(); }

ActivityModel& UIEntrance::EntranceModel() { return Ladder(); }

void UIEntrance::UpdateTime() {
  const uint64_t countDown = Ladder().CountDown();
  // At zero the lobby is asked to update its entrances, and the label is left as it was.
  if (countDown == 0) return CtlCenterModel::Instance().UpdateEntrances();
  if (_countDownTxt) _countDownTxt->SetText(CommonUtils::FormatLongToTimeStr(static_cast<int64_t>(countDown)));
}

void UIEntrance::OnClick() { UIMain::Open(); }

}  // namespace velmora::Activity::RcRechargeGiftPack
