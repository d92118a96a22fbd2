#include "liveops/endless/endless_line_windows.h"

#include <fmt/format.h>

#include "app/backhome/back_home_control.h"
#include "assets/resources_manager.h"
#include "economy/rewards/reward_preview_controller.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas_group.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/layout/layout.h"
#include "engine/scene/rect_transform.h"
#include "engine/timing/time.h"
#include "engine/tweens/tween.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/common_animation.h"
#include "shop/shop_model.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kContent = "Root/Scroll/Viewport/Content";
constexpr float kFlyRise = 150;
constexpr float kShiftSeconds = 0.5f;
constexpr float kBarSeconds = 0.5f;
constexpr int kBoxes = 3;

std::shared_ptr<Layout> Load(std::string_view path) {
  return ResourcesManager::Instance().LoadResource<Layout>(std::string(path));
}

void SetLabel(Node& node, std::string_view path, std::string_view text) {
  if (const Ref<Node> label = node.Find(path)) label->Require<LocalizeTextMeshProUGUI>()->SetText(text);
}

}  // namespace

void EndlessLineItem::Awake() {
  EventDispatcher::Instance().AddEventListener(EventEnum::OnIAPItemPaidFailed,
                                               Bind(this, &EndlessLineItem::OnPaidFailed));
}

void EndlessLineItem::OnDestroy() {
  EventDispatcher::Instance().RemoveEventListener(EventEnum::OnIAPItemPaidFailed,
                                                  Bind(this, &EndlessLineItem::OnPaidFailed));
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
  Refresh();
}

void EndlessLineItem::Refresh() {
  if (!_window || !_line) return;
  const bool current = _window->Offer()->CurrentLine() == _line->Id;
  OwnNode().Child("Lock")->SetActive(!current);
  OwnNode().Child("Current")->SetActive(current);
}

void EndlessLineItem::OnClickBuy() {
  if (!_window || !_line) return;
  EndlessLineOffer& offer = *_window->Offer();
  if (!offer.IsEnable()) {
    UIManager::Instance().CloseWindow(offer.Traits().mainWindow);
    return;
  }
  // One claim at a time: the step that has just become current waits for the line to settle.
  if (_line->Id != offer.CurrentLine() || isClick || _window->IsPlayingAnim()) return;
  isClick = true;
  if (_line->ShopId >= 1) return ShopModel::Instance().Purchase(_line->ShopId);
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
  if (const Ref<Node> timer = Find("Root/TimeGroup/TimerText")) {
    timer->Require<LocalizeTextMeshProUGUI>()->SetText(_offer->GetActivityLeftTimeString());
  }
  BuildLine();
  UpdateSlider(false);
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
  if (const Ref<ScrollView> scroll = Find<ScrollView>("Root/Scroll")) scroll->SetVerticalNormalizedPosition(0);
}

Ref<Node> EndlessLineMainWindow::MakeRewardTile(Node* parent, const ResData& reward) const {
  if (!_rewardLayout || !parent) return nullptr;
  const Ref<Node> tile = _rewardLayout->Instantiate(parent);
  tile->Child<Image>("Icon")->SetSprite(reward.GetIconSprite());
  SetLabel(*tile, "Text", reward.GetNumStr());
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
  const Ref<Node> fly = Child("Root/FlyGroup");
  fly->SetPosition(item.OwnNode().Child("RewardGroup")->Position());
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
            [this, claimed] { WrapUp(claimed); }, false));
      }));
}

void EndlessLineMainWindow::AddRewardList(const EndlessLine::RewardLine& line) {
  for (const ResData& reward : EndlessLineOffer::Rewards(line)) _rewardList.push_back(reward);
  _offer->BIGetReward(line.Id);
}

// The claimed step goes to the top and the others slide down one place. Lines of one or two steps wrap up at once.
void EndlessLineMainWindow::WrapUp(const Ref<EndlessLineItem>& item) {
  const Ref<Node> content = Child(kContent);
  const auto finish = Guard(this, [this, item] {
    for (const Ref<EndlessLineItem>& each : _items) {
      if (each) each->Refresh();
    }
    if (item) {
      item->isClick = false;
      if (const Ref<Animator> animator = item->Get<Animator>()) animator->TryPlay(_offer->Traits().itemIdleState);
    }
    _isPlayingAnim = false;
    UpdateSlider(true);
  });
  if (!item || _items.size() < 2) return finish();
  const float step = item->OwnNode().GetRect()->Size().y;
  item->OwnNode().SetAsFirstSibling();
  RectTransform& rect = *content->GetRect();
  const Vec2 at = rect.AnchoredPosition();
  rect.SetAnchoredPosition({at.x, at.y + step});
  Tweens::AnchorMoveY(content, at.y, kShiftSeconds).SetEase(Ease::InOutQuad).OnComplete(finish);
}

void EndlessLineMainWindow::UpdateSlider(bool animate) {
  const Ref<Node> progress = Find("Root/Progress");
  const auto config = _offer->GetCurActivityConfig();
  if (!progress || !config || config->ChestNumber.size() < kBoxes) return;
  const std::vector<int>& numbers = config->ChestNumber;
  const int rc = _offer->RewardCount();
  SetLabel(*progress, "Rudder/Count", std::to_string(rc));
  for (int box = 0; box < kBoxes; ++box) {
    const Ref<Node> node = progress->Child(fmt::format("Box{}", box + 1));
    const bool open = rc >= numbers[box];
    node->Child("Closed")->SetActive(!open);
    node->Child("Open")->SetActive(open);
    SetLabel(*node, "Count", std::to_string(numbers[box]));
  }
  const Ref<Slider> slider = progress->Require<Slider>();
  const float s = slider->MaxValue() / static_cast<float>(numbers.size());
  float target = slider->MaxValue();
  for (int box = 0; box < kBoxes; ++box) {
    const int low = box == 0 ? 0 : numbers[box - 1];
    if (rc > numbers[box] || numbers[box] <= low) continue;
    target = s / static_cast<float>(numbers[box] - low) * static_cast<float>(rc - low) + s * static_cast<float>(box);
    break;
  }
  if (!animate) {
    slider->SetValue(target);
    return OfferBox();
  }
  Tweens::Float(slider->Value(), target, kBarSeconds, [slider](float value) {
    if (slider) slider->SetValue(value);
  }).OnComplete(Guard(this, [this] { OfferBox(); }));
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
  RewardPreviewController::ShowTip(EndlessLineOffer::Rewards(*line),
                                   Child(fmt::format("Root/Progress/Box{}", box + 1)).Get());
}

void EndlessLineMainWindow::Update() {
  _timer -= Time::DeltaTime();
  if (_timer > 0 || !_offer) return;
  _timer = 1;
  if (const Ref<Node> timer = Find("Root/TimeGroup/TimerText")) {
    timer->Require<LocalizeTextMeshProUGUI>()->SetText(_offer->GetActivityLeftTimeString());
  }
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
    SetLabel(*node, "Text", "x" + rewards[i].GetNumStr());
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
