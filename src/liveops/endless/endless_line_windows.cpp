#include "liveops/endless/endless_line_windows.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "app/backhome/back_home_control.h"
#include "assets/resources_manager.h"
#include "economy/rewards/reward_preview_controller.h"
#include "engine/animation/animator.h"
#include "engine/canvas/arrange/content_size_fitter.h"
#include "engine/canvas/arrange/layout_controller.h"
#include "engine/canvas/arrange/line_layout.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "engine/tweens/tween.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "liveops/core/activities/activity_clock.h"
#include "shop/core/shop_model.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kContent = "Root/Scroll/Viewport/Content";
constexpr float kFlyRise = 150;
constexpr float kShiftSeconds = 0.5f;
constexpr float kBarSeconds = 0.5f;
constexpr int kBoxes = 3;
constexpr float kBoxTipOffset = 10;
// Frozen at its start a sea step's lock is shut; run on, it opens.
constexpr auto kLockState = "LOCK";

std::shared_ptr<Layout> Load(std::string_view path) {
  return ResourcesManager::Instance().LoadResource<Layout>(std::string(path));
}

void SetLabel(Node& node, std::string_view path, std::string_view text) {
  if (const Ref<Node> label = node.Find(path)) label->Require<LocalizeTextMeshProUGUI>()->SetText(text);
}

// A row of rewards wider than the room between a step's picture and its button is drawn smaller, in the middle of
// that room.
void FitBetween(Node& row, Node& left, Node& right) {
  LayoutController::RebuildNow(row);
  float from = std::numeric_limits<float>::max(), to = std::numeric_limits<float>::lowest();
  for (const Ref<Node>& tile : row.Children()) {
    const Rect area = tile->GetRect()->WorldRect();
    from = std::min(from, area.XMin());
    to = std::max(to, area.XMax());
  }
  const float start = left.GetRect()->WorldRect().XMax(), end = right.GetRect()->WorldRect().XMin();
  if (to <= from || to - from <= end - start) return;
  const float scale = (end - start) / (to - from);
  const Vec3 pivot = row.Position();
  row.SetLocalScale(row.LocalScale() * scale);
  // The row shrinks about its own point; its tiles' middle then moves to the middle of the room.
  const float middle = pivot.x + ((from + to) / 2 - pivot.x) * scale;
  row.SetPosition(pivot + Vec3((start + end) / 2 - middle, 0, 0));
}

}  // namespace

void EndlessLineItem::Awake() {
  _listening.Add(EventEnum::OnIAPItemPaidFailed, Bind(this, &EndlessLineItem::OnPaidFailed));
}

void EndlessLineItem::Init(EndlessLineMainWindow& window, const EndlessLineOffer::Line& line) {
  _window = &window;
  _line = line;
  Node& node = OwnNode();
  node.Child<Button>("BuyBtn")->onClick.Add(Bind(this, &EndlessLineItem::OnClickBuy));
  const bool paid = line->ShopId > 0;
  node.Child("BuyBtn/FreeText")->SetActive(!paid);
  node.Child("BuyBtn/PriceText")->SetActive(paid);
  if (paid) SetLabel(node, "BuyBtn/PriceText", ShopModel::Instance().GetPrice(line->ShopId));
  EndlessLineOffer& offer = *window.Offer();
  if (SpritePtr picture = ResourcesManager::Instance().GetSpriteVariant(offer.Traits().atlas, line->ImageName)) {
    node.Child<Image>("Bg")->SetSprite(std::move(picture));
  }
  const Ref<Node> group = node.Child("RewardGroup");
  group->DestroyChildren();
  for (const ResData& reward : EndlessLineOffer::Rewards(*line)) window.MakeRewardTile(group.Get(), reward);
  FitBetween(*group, *node.Child("IconBg"), *node.Child("BuyBtn"));
  const bool current = offer.CurrentLine() == line->Id;
  node.Child("Current")->SetActive(current);
  const Ref<Node> lock = node.Child("Lock");
  lock->SetActive(!current);
  if (!offer.Traits().seaLook) return;
  if (const Ref<Animator> lockAnimator = lock->Get<Animator>()) {
    lockAnimator->SetEnabled(current);
    if (current) lockAnimator->SetSpeed(1);
  }
  ShowIconBackground(true);
  if (const Ref<Animator> animator = Get<Animator>()) animator->TryPlay(offer.Traits().itemIdleState);
}

void EndlessLineItem::Refresh() {
  if (!_window || !_line) return;
  const EndlessLineTraits& traits = _window->Offer()->Traits();
  const bool current = _window->Offer()->CurrentLine() == _line->Id;
  Node& node = OwnNode();
  node.Child("Current")->SetActive(current);
  const Ref<Node> lock = node.Child("Lock");
  const Ref<Animator> lockAnimator = lock->Get<Animator>();
  if (!traits.seaLook) {
    if (!current) return lock->SetActive(true);
    StartRoutine(CommonUtils::PlayAnimation(
        lockAnimator, std::string(traits.lockOpenState), "",
        [lock] {
          if (lock) lock->SetActive(false);
        },
        false));
    return;
  }
  lock->SetActive(true);
  if (!lockAnimator) return;
  lockAnimator->SetEnabled(true);
  if (current) return lockAnimator->SetSpeed(1);
  ShowIconBackground(true);
  if (const Ref<Animator> animator = Get<Animator>()) animator->TryPlay(traits.itemIdleState);
  lockAnimator->Play(kLockState, 0);
  lockAnimator->SetSpeed(0);
}

void EndlessLineItem::ShowIconBackground(bool shown) {
  if (const Ref<Node> background = OwnNode().Find("IconBg")) background->SetActive(shown);
}

void EndlessLineItem::OnClickBuy() {
  if (!_window || !_line) return;
  EndlessLineOffer& offer = *_window->Offer();
  // An offer that has ended pays and sells no step: its window leaves instead.
  if (!offer.IsEnable()) {
    UIManager::Instance().CloseWindow(offer.Traits().mainWindow);
    return;
  }
  if (offer.Traits().seaLook) {
    if (_line->Id != offer.CurrentLine()) return;
  } else if (OwnNode().Child("Lock")->ActiveSelf()) {
    return;
  }
  // One claim at a time: the step that has just become current waits for the line to settle.
  if (isClick || _window->IsPlayingAnim()) return;
  isClick = true;
  if (_line->ShopId >= 1) {
    ShopModel& shop = ShopModel::Instance();
    shop.Purchase(_line->ShopId);
    // A purchase that the shop refuses at once (offline, no store) raises no failure: the step takes taps again.
    if (!shop.IsPaying()) isClick = false;
    return;
  }
  if (!offer.ClaimFree(_line->Id)) {
    isClick = false;
    return;
  }
  _window->PlayAnimAndReward(*this);
}

void EndlessLineMainWindow::PrivateAwake() {
  _itemLayout = nullptr;
  OnClick("Root/CloseButton", [this] { OnClose(); });
  Child("Root/FlyGroup")->SetActive(false);
  for (int box = 0; box < kBoxes && Find("Root/Progress"); ++box) {
    BindEvent(fmt::format("Root/Progress/Box{}", box + 1), [this, box] { ShowBoxTip(box); });
  }
}

void EndlessLineMainWindow::OnOpenWindow(const Args&) {
  _offer = EndlessLineOffer::ForWindow(WindowName());
  if (!_offer) return;
  if (!_itemLayout) {
    _itemLayout = Load(_offer->Traits().itemLayout);
    _rewardLayout = Load(_offer->Traits().rewardLayout);
  }
  _rewardList.clear();
  _runEnd = RunEnd();
  ShowTimeLeft();
  // The music shows nothing of a closed offer.
  if (!_offer->Traits().seaLook && !_offer->IsEnable()) return;
  BuildLine();
  UpdateSlider();
}

// From the top: the steps before the current one, back to the first, then from the last down to the current one at
// the bottom. Reading upwards from it the line goes on in its order.
void EndlessLineMainWindow::BuildLine() {
  const Ref<Node> content = Child(kContent);
  content->DestroyChildren();
  _items.clear();
  const std::vector<EndlessLineOffer::Line> lines = _offer->GetRewardLines();
  if (lines.empty() || !_itemLayout) return;
  const int count = static_cast<int>(lines.size());
  int cur = count - 1;
  for (int i = 0; i < count; ++i) {
    if (lines[i] && lines[i]->Id == _offer->CurrentLine()) {
      cur = i;
      break;
    }
  }
  std::vector<int> order;
  for (int i = cur - 1; i >= 0; --i) order.push_back(i);
  for (int i = count - 1; i >= cur; --i) order.push_back(i);
  for (const int i : order) {
    if (!lines[i]) continue;
    const Ref<Node> node = _itemLayout->Instantiate(content.Get());
    const Ref<EndlessLineItem> item = node->Add<EndlessLineItem>();
    item->Init(*this, lines[i]);
    _items.push_back(item);
  }
  LayoutController::RebuildNow(*content);
  RecordItemPositions(_offer->Traits().seaLook);
  if (const Ref<ScrollView> scroll = Find<ScrollView>("Root/Scroll")) scroll->SetVerticalNormalizedPosition(0);
}

void EndlessLineMainWindow::RecordItemPositions(bool replace) {
  for (const Ref<EndlessLineItem>& item : _items) {
    if (!item) continue;
    const Vec3 at = item->OwnNode().LocalPosition();
    if (replace) {
      _initItemPosDic.insert_or_assign(item->Id(), at);
    } else {
      _initItemPosDic.try_emplace(item->Id(), at);
    }
  }
}

Ref<Node> EndlessLineMainWindow::MakeRewardTile(Node* parent, const ResData& reward) const {
  if (!_rewardLayout || !parent) return nullptr;
  const Ref<Node> tile = _rewardLayout->Instantiate(parent);
  tile->Child<Image>("Icon")->SetSprite(reward.GetIconSprite());
  SetLabel(*tile, "Text", reward.GetNumStr());
  // A count wider than its tile, as a time is in some languages, widens the tile to it rather than shrink; a step's row
  // too wide for its room then shrinks as a whole.
  const Ref<Node> label = tile->Child("Text");
  const Ref<Text> words = label ? label->Get<Text>() : nullptr;
  if (words && words->PreferredWidth() > tile->GetRect()->Width()) {
    tile->GetRect()->SetWidth(words->PreferredWidth());
    label->GetRect()->SetWidth(words->PreferredWidth());
  }
  return tile;
}

void EndlessLineMainWindow::RewardItem() {
  if (_items.empty()) return;
  const Ref<EndlessLineItem> last = _items.back();
  // The current step sits at the bottom, whatever the order in which the line was built.
  for (const Ref<EndlessLineItem>& item : _items) {
    if (item && item->OwnNode().SiblingIndex() == static_cast<int>(_items.size()) - 1) {
      return PlayAnimAndReward(*item);
    }
  }
  if (last) PlayAnimAndReward(*last);
}

void EndlessLineMainWindow::PlayAnimAndReward(EndlessLineItem& item) {
  _isPlayingAnim = true;
  const Ref<EndlessLineItem> claimed = &item;
  const EndlessLineOffer::Line line = item.Line();
  if (_offer->Traits().seaLook) item.ShowIconBackground(false);
  const Ref<Node> fly = Child("Root/FlyGroup");
  fly->SetPosition(item.OwnNode().Child("RewardGroup")->Position());
  if (_offer->Traits().seaLook) FlyStepIcon(item);
  const ResList rewards = EndlessLineOffer::Rewards(*line);
  for (int slot = 0; slot < _offer->Traits().flySlots; ++slot) {
    const Ref<Node> node = fly->Find(fmt::format("Slot{}", slot + 1));
    if (!node) continue;
    node->SetActive(slot < static_cast<int>(rewards.size()));
    if (slot >= static_cast<int>(rewards.size())) continue;
    node->Child<Image>("Icon")->SetSprite(rewards[slot].GetIconSprite());
    SetLabel(*node, "Text", rewards[slot].GetNumStr());
  }
  fly->SetActive(true);
  const Ref<CanvasGroup> fade = fly->GetOrAdd<CanvasGroup>();
  fade->SetAlpha(1);
  const Vec3 from = fly->LocalPosition();
  Tweens::LocalMove(fly, from + Vec3(0, kFlyRise, 0), 1).SetTarget(fly);
  Tweens::Float(1, 0, 0.5f,
                [fade](float alpha) {
                  if (fade) fade->SetAlpha(alpha);
                })
      .SetDelay(0.5f)
      .OnComplete(Guard(this, [this, fly, claimed, line] {
        fly->SetActive(false);
        AddRewardList(*line);
        if (!claimed) return WrapUp(claimed);
        StartRoutine(CommonUtils::PlayAnimation(
            claimed->Get<Animator>(), std::string(_offer->Traits().itemHideState), "",
            [this, claimed] { UpdateItemPosAndPlayAnim(claimed); }, false));
      }));
}

// The step's own picture flies down to the rudder, which counts the claims.
void EndlessLineMainWindow::FlyStepIcon(EndlessLineItem& item) {
  constexpr float kIconSeconds = 1;
  constexpr float kIconScale = 0.7f;
  const Ref<Node> icon = Find("Root/FlyIcon");
  const Ref<Node> rudder = Find("Root/Progress/Rudder");
  if (!icon || !rudder) return;
  icon->Child<Image>("Icon")->SetSprite(item.OwnNode().Child<Image>("Bg")->GetSprite());
  icon->SetPosition(item.OwnNode().Child("Bg")->Position());
  icon->SetLocalScale(Vec3(1));
  icon->SetActive(true);
  Tweens::Move(icon, rudder->Position(), kIconSeconds).SetEase(Ease::InSine);
  Tweens::Scale(icon, kIconScale, kIconSeconds).OnComplete([icon] {
    if (!icon) return;
    icon->SetLocalScale(Vec3(1));
    icon->SetActive(false);
  });
}

void EndlessLineMainWindow::AddRewardList(const EndlessLine::RewardLine& line) {
  for (const ResData& reward : EndlessLineOffer::Rewards(line)) _rewardList.push_back(reward);
  _offer->BIGetReward(line.Id);
}

// The claimed step goes to the top and the others move down one place, each to where the one below it stood.
void EndlessLineMainWindow::UpdateItemPosAndPlayAnim(const Ref<EndlessLineItem>& item) {
  // Lines too short for the moves to count up to the end wrap up at once.
  const size_t shortest = _offer->Traits().seaLook ? 2 : 3;
  if (!item || _items.size() < shortest) {
    if (item && _items.size() > 1) item->OwnNode().SetAsFirstSibling();
    return WrapUp(item);
  }
  if (_offer->Traits().seaLook) return ShiftEveryItem(item);
  ShiftAboveTheClaimed(item);
}

// The sea: with the list's layout off, the claimed bottom item becomes the first child, and every child takes the
// recorded place of the one after it, the last child that of the first.
void EndlessLineMainWindow::ShiftEveryItem(const Ref<EndlessLineItem>& item) {
  const Ref<Node> content = Child(kContent);
  // The list keeps its size meanwhile, and so its scroll.
  SetListLayoutEnabled(false);
  content->ChildAt(content->ChildCount() - 1)->SetAsFirstSibling();
  const int n = content->ChildCount();
  const auto ended = std::make_shared<int>(0);
  for (int i = n; i >= 1; --i) {
    const Ref<Node> target = content->ChildAt(i - 1);
    const Ref<Node> source = content->ChildAt(i == n ? 0 : i);
    const Ref<EndlessLineItem> targetItem = target->Get<EndlessLineItem>();
    const Ref<EndlessLineItem> sourceItem = source->Get<EndlessLineItem>();
    if (!targetItem || !sourceItem || !_initItemPosDic.contains(sourceItem->Id())) continue;
    const Vec3 place = _initItemPosDic.at(sourceItem->Id());
    const int targetId = targetItem->Id();
    Tweens::LocalMove(target, place, kShiftSeconds)
        .OnComplete(Guard(this, [this, target, place, targetId, ended, n, item] {
          if (target) target->SetLocalPosition(place);
          _initItemPosDic.insert_or_assign(targetId, place);
          // The moves end together; the one before the last wraps up.
          if (++*ended == n - 1) WrapUp(item);
        }));
  }
}

// The music: the list keeps its layout; every item above the claimed one moves to the place of the one below it, and
// the claimed one goes to the top when they have.
void EndlessLineMainWindow::ShiftAboveTheClaimed(const Ref<EndlessLineItem>& item) {
  const Ref<Node> content = Child(kContent);
  const int n = content->ChildCount();
  const auto ended = std::make_shared<int>(0);
  for (int i = 0; i <= n - 2; ++i) {
    const Ref<Node> mover = content->ChildAt(i);
    const Ref<EndlessLineItem> below = content->ChildAt(i + 1)->Get<EndlessLineItem>();
    if (!below || !_initItemPosDic.contains(below->Id())) continue;
    Tweens::LocalMove(mover, _initItemPosDic.at(below->Id()), kShiftSeconds)
        .SetEase(Ease::InOutQuad)
        .OnComplete(Guard(this, [this, ended, n, item] {
          if (++*ended != n - 2) return;
          const Ref<Node> list = Child(kContent);
          list->ChildAt(list->ChildCount() - 1)->SetAsFirstSibling();
          WrapUp(item);
        }));
  }
}

// The list is laid out again, the bar and the locks follow the claim, and the window takes taps again.
void EndlessLineMainWindow::WrapUp(const Ref<EndlessLineItem>& item) {
  const Ref<Node> content = Child(kContent);
  SetListLayoutEnabled(true);
  LayoutController::RebuildNow(*content);
  if (_offer->Traits().seaLook) UpdateSlider();
  if (item) {
    if (!_offer->Traits().seaLook) {
      if (const Ref<Animator> animator = item->Get<Animator>()) animator->TryPlay(_offer->Traits().itemIdleState);
    }
    item->OwnNode().SetLocalScale(Vec3(1));
    item->isClick = false;
  }
  for (const Ref<EndlessLineItem>& each : _items) {
    if (each) each->Refresh();
  }
  _isPlayingAnim = false;
  // The places have moved on with the steps; the next shift starts from them.
  if (!_offer->Traits().seaLook) RecordItemPositions(true);
}

void EndlessLineMainWindow::SetListLayoutEnabled(bool enabled) {
  const Ref<Node> content = Child(kContent);
  if (const Ref<ColumnLayout> column = content->Get<ColumnLayout>()) column->SetEnabled(enabled);
  if (const Ref<ContentSizeFitter> fitter = content->Get<ContentSizeFitter>()) fitter->SetEnabled(enabled);
}

void EndlessLineMainWindow::UpdateSlider() {
  const Ref<Node> progress = Find("Root/Progress");
  const auto config = _offer->GetCurActivityConfig();
  if (!progress || !config || config->ChestNumber.size() < kBoxes) return;
  const std::vector<int>& numbers = config->ChestNumber;
  const int rc = _offer->RewardCount();
  SetLabel(*progress, "Rudder/Count", std::to_string(rc));
  for (int box = 0; box < kBoxes; ++box) {
    SetLabel(*progress->Child(fmt::format("Box{}", box + 1)), "Count", std::to_string(numbers[box]));
  }
  // A box that a claim reaches opens when the bar gets to it.
  const auto openReached = [progress, numbers, rc] {
    for (int box = 0; box < kBoxes; ++box) {
      const Ref<Node> node = progress->Child(fmt::format("Box{}", box + 1));
      const bool open = rc >= numbers[box];
      node->Child("Closed")->SetActive(!open);
      node->Child("Open")->SetActive(open);
    }
  };
  const Ref<Slider> slider = progress->Require<Slider>();
  const float s = slider->MaxValue() / static_cast<float>(numbers.size());
  std::optional<float> target;
  for (int box = 0; box < kBoxes; ++box) {
    const int low = box == 0 ? 0 : numbers[box - 1];
    if (rc > numbers[box] || numbers[box] <= low) continue;
    target = s / static_cast<float>(numbers[box] - low) * static_cast<float>(rc - low) + s * static_cast<float>(box);
    break;
  }
  // Past the last box the bar is full at once; short of it, it moves to its place as the window opens and after a
  // claim.
  if (!target) {
    slider->SetValue(slider->MaxValue());
    openReached();
    return OfferBox();
  }
  Tweens::Float(slider->Value(), *target, kBarSeconds, [slider](float value) {
    if (slider) slider->SetValue(value);
  }).OnComplete(Guard(this, [this, openReached] {
    openReached();
    OfferBox();
  }));
}

// The lowest box that the claims have reached and that is still to collect, also one that a claim passed.
void EndlessLineMainWindow::OfferBox() {
  const int box = _offer->BoxToOffer();
  if (box >= 0) _offer->OpenCollect(box);
}

void EndlessLineMainWindow::ShowBoxTip(int box) {
  const auto config = _offer ? _offer->GetCurActivityConfig() : nullptr;
  if (!config || box >= static_cast<int>(config->ChestId.size())) return;
  const auto line = _offer->GetRewardLineData(config->ChestId[box]);
  if (!line) return;
  RewardPreviewController::ShowTip({.rewards = EndlessLineOffer::Rewards(*line),
                                    .node = Child(fmt::format("Root/Progress/Box{}", box + 1)),
                                    .OffsetY = kBoxTipOffset});
}

void EndlessLineMainWindow::Update() {
  _timer -= Time::DeltaTime();
  if (_timer > 0 || !_offer) return;
  _timer = 1;
  // The line shown is its run's: once a later one starts, which a clock moved far ahead may bring between two
  // seconds, the window leaves for the entrance, which shows that one.
  constexpr int64_t kLaterRunMs = 5000;
  if (!_isPlayingAnim && _offer->GetActivityLeftTime() > 0 && RunEnd() > _runEnd + kLaterRunMs) return OnClose();
  ShowTimeLeft();
}

int64_t EndlessLineMainWindow::RunEnd() const {
  return static_cast<int64_t>(ActivityClock::Now()) + _offer->GetActivityLeftTime();
}

// Past the offer's end, it says so rather than a time run out.
void EndlessLineMainWindow::ShowTimeLeft() {
  const Ref<Node> timer = Find("Root/TimeGroup/TimerText");
  if (!timer) return;
  timer->Require<LocalizeTextMeshProUGUI>()->SetText(
      _offer->GetActivityLeftTime() > 0 ? _offer->GetActivityLeftTimeString() : Localized("UI_bp_end"));
}

void EndlessLineMainWindow::OnClose() {
  if (_isPlayingAnim) return;
  if (!_rewardList.empty()) BackHomeControl::StartResUpdateAnim(BackHomeControl::MergeRewards(_rewardList));
  CloseWindowWithinUIMgr(true);
}

void Endless2SeaCollectController::PrivateAwake() {
  OnClick("Root/CollectButton", [this] { OnClickCollect(); });
}

void Endless2SeaCollectController::OnOpenWindow(const Args& args) {
  _collectIndex = args.GetOr<int>(0, -1);
  const auto config = EndlessLineOffer::Sea().GetCurActivityConfig();
  _rewardConf = config && _collectIndex >= 0 && _collectIndex < static_cast<int>(config->ChestId.size())
                    ? EndlessLineOffer::Sea().GetRewardLineData(config->ChestId[_collectIndex])
                    : nullptr;
  const auto tile = Load("UI/Activities/Endless2Sea/Prefabs/Endless2SeaCollectItem");
  for (const char* row : {"Root/RewardGroup1", "Root/RewardGroup2"}) Child(row)->DestroyChildren();
  if (!_rewardConf || !tile) return;
  const ResList rewards = EndlessLineOffer::Rewards(*_rewardConf);
  for (size_t i = 0; i < rewards.size(); ++i) {
    const Ref<Node> node = tile->Instantiate(Child(i < 3 ? "Root/RewardGroup1" : "Root/RewardGroup2").Get());
    node->Child<Image>("Icon")->SetSprite(rewards[i].GetIconSprite());
    SetLabel(*node, "Text", rewards[i].GetTimesStr());
  }
  Child("Root/RewardGroup2")->SetActive(rewards.size() > 3);
}

void Endless2SeaCollectController::OnClickCollect() {
  EndlessLineOffer& sea = EndlessLineOffer::Sea();
  if (sea.CollectBox(_collectIndex) && _rewardConf) {
    const auto main = UIManager::Instance().GetOpenedWindowByPath(sea.Traits().mainWindow).As<EndlessLineMainWindow>();
    if (main) main->AddRewardList(*_rewardConf);
  }
  CloseWindowWithinUIMgr(true);
}

Ref<Component> EndlessLineButton::CreateHomeUI(EndlessLineOffer& offer, Node* parent) {
  if (!offer.IsEnable() || !parent) return nullptr;
  const auto layout = Load(offer.Traits().homeButton);
  if (!layout) return nullptr;
  const Ref<EndlessLineButton> entry = layout->Instantiate(parent)->Add<EndlessLineButton>();
  entry->_offer = &offer;
  entry->rightAuxItemBaseSortType = offer.Traits().sortType;
  entry->UpdateUI();
  return entry;
}

void EndlessLineButton::UpdateUI() {
  const bool show = _offer && _offer->IsEnable();
  SetActive(show);
  if (show) SetLabel(OwnNode(), "Text", _offer->GetActivityLeftTimeString());
}

void EndlessLineButton::Update() {
  _lastTime += Time::DeltaTime();
  if (_lastTime < 1) return;
  _lastTime = 0;
  UpdateUI();
}

void EndlessLineButton::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  if (!_offer) return;
  _offer->OpenMainUI(false);
  _offer->BIOnClicIcon();
}

}  // namespace velmora
