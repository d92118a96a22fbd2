#include "liveops/threegiftpack/three_gift_windows.h"

#include <fmt/format.h>

#include "app/backhome/back_home_control.h"
#include "app/scenes/scene_fsm.h"
#include "assets/resources_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "engine/layout/layout.h"
#include "engine/timing/time.h"
#include "framework/events/event_dispatcher.h"
#include "framework/utils/common_animation.h"
#include "liveops/threegiftpack/three_gift_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr std::array<int, 3> kFixedSlots = {4, 5, 0};

std::shared_ptr<Layout> LoadItem(std::string_view path) {
  return ResourcesManager::Instance().LoadResource<Layout>(std::string(path));
}

Ref<Node> MakeItem(const std::shared_ptr<Layout>& layout, Node* parent) {
  return layout && parent ? layout->Instantiate(parent) : nullptr;
}

// The offer window shows coins as a heap, where its traits name one.
void ShowItem(Node& item, const ResData& reward, const ThreeGiftTraits* coinHeap, std::string_view prefix) {
  SpritePtr icon = reward.GetIconSprite();
  if (coinHeap && reward.id == ResourceId::Coin) {
    icon = ResourcesManager::Instance().GetSpriteVariant(coinHeap->coinAtlas, coinHeap->coinIcon);
  }
  item.Child<Image>("Icon")->SetSprite(std::move(icon));
  item.Child<LocalizeTextMeshProUGUI>("Text")->SetText(std::string(prefix) + reward.GetNumStr());
  if (const Ref<Node> ok = item.Find("Ok")) ok->SetActive(false);
}

}  // namespace

void ThreeGiftPackMainController::PrivateAwake() {
  OnClick("Root/CloseButton", [this] { OnClose(); });
  for (int tier = 0; tier < 3; ++tier) {
    OnClick(fmt::format("{}/BuyButton", kTiers[tier]), [this, tier] { OnBuy(tier); });
    Child(fmt::format("{}/BuyButton", kTiers[tier]))->SetActive(true);
    Child(fmt::format("{}/OutButton", kTiers[tier]))->SetActive(false);
  }
  OnClick("Root/BuyButton", [this] { OnBuy(3); });
  Child("Root/BuyButton")->SetActive(true);
}

// The window learns its name, and so its offer, only after it has been made.
void ThreeGiftPackMainController::OnOpenWindow(const Args& args) {
  _manager = ActivityThreeGiftPackManager::ForWindow(WindowName());
  // An item is an icon, an amount, and a tick for a bought pack.
  if (_manager && !_tempItem) _tempItem = LoadItem(_manager->Traits().offerItem);
  if (args.Has(0)) _sourceType = args.Get<int>(0);
  RefreshTimer();
  InitViewInfo();
  if (_manager) _manager->BITileThreegiftpackJoin();
}

void ThreeGiftPackMainController::InitViewInfo() {
  _model = _manager ? _manager->GetThreeGiftPackModel() : std::nullopt;
  if (!_model) return;
  const auto packs = _model->Packs();
  for (int tier = 0; tier < 3; ++tier) FillTier(tier, packs[tier]);
  const ThreeGiftTraits& traits = _manager->Traits();
  if (_model->superReward) SetText("Root/BuyButton/Text", traits.price(_model->superReward->ShopId));
  SetText("Root/BuyAll/Text", Localized(std::string(traits.discountText), std::to_string(_model->discount)));
}

// A low pack of exactly four items and a centre pack of exactly five sit in fixed places; any other count in a row.
void ThreeGiftPackMainController::FillTier(int tier, const ThreeGiftPackOffer::Pack& pack) {
  for (const Ref<Node>& item : _rewardItems[tier]) item->Destroy();
  _rewardItems[tier].clear();
  if (!pack) return;
  const std::string root(kTiers[tier]);
  const ThreeGiftTraits& traits = _manager->Traits();
  SetText(root + "/BuyButton/Text", traits.price(pack->ShopId));
  const ResList rewards = ThreeGiftPackOffer::Rewards(*pack);
  const int fixed = traits.fixedSlots ? kFixedSlots[tier] : 0;
  const bool inSlots = fixed > 0 && static_cast<int>(rewards.size()) == fixed;
  if (fixed > 0) Child(fmt::format("{}/RewardItem{}", root, fixed))->SetActive(inSlots);
  Child(root + "/RewardItem")->SetActive(!inSlots);
  for (size_t i = 0; i < rewards.size(); ++i) {
    Node* parent = inSlots ? Child(fmt::format("{}/RewardItem{}/Slot{}", root, fixed, i + 1)).Get()
                           : Child(root + "/RewardItem").Get();
    const Ref<Node> item = MakeItem(_tempItem, parent);
    if (!item) continue;
    ShowItem(*item, rewards[i], &traits, "");
    _rewardItems[tier].push_back(item);
  }
}

void ThreeGiftPackMainController::OnBuy(int pack) {
  if (!_manager || !_manager->IsOpen()) return OnClose();
  if (_isPlayingAnim || !_model) return;
  const ThreeGiftPackOffer::Pack row = _model->Packs()[pack];
  if (row) _manager->Traits().purchase(row->ShopId);
}

void ThreeGiftPackMainController::OnClose() {
  if (_isPlayingAnim) return;
  _isPlayingAnim = true;
  ActivityThreeGiftPackManager* manager = _manager;
  const int source = _sourceType;
  PlayHide([manager, source] {
    if (!manager) return;
    if (manager->Traits().endsHomePopup && SceneFsm::Instance().IsInHome()) BackHomeControl::FinishCurrentPop();
    manager->DisposeOnActivityMainUIClose(source);
  });
}

void ThreeGiftPackMainController::OnBuyThreeGiftPackSuccess(const RowPtr<TableShop>& tableShop, Action<> then) {
  if (_model && tableShop) {
    const auto packs = _model->Packs();
    for (int tier = 0; tier < 4; ++tier) {
      if (!packs[tier] || packs[tier]->ShopId != tableShop->id) continue;
      if (tier == 3) {
        Child("Root/BuyButton")->SetActive(false);
        break;
      }
      for (const Ref<Node>& item : _rewardItems[tier]) {
        if (const Ref<Node> ok = item->Find("Ok")) ok->SetActive(true);
      }
      Child(fmt::format("{}/BuyButton", kTiers[tier]))->SetActive(false);
      Child(fmt::format("{}/OutButton", kTiers[tier]))->SetActive(true);
      break;
    }
  }
  _isPlayingAnim = true;
  PlayHide(std::move(then));
}

// At the end of its hide, runs `then` and closes the window.
void ThreeGiftPackMainController::PlayHide(Action<> then) {
  const std::string state(_manager ? _manager->Traits().mainHideState : "disappear");
  StartRoutine(CommonUtils::PlayAnimation(Get<Animator>(), state, "", [this, then = std::move(then)] {
    _isPlayingAnim = false;
    CloseWindowWithinUIMgr(true, then);
  }));
}

void ThreeGiftPackMainController::Update() {
  _updaRate -= Time::DeltaTime();
  if (_updaRate > 0) return;
  _updaRate = 1;
  RefreshTimer();
}

void ThreeGiftPackMainController::RefreshTimer() {
  if (_stopUpdate || !_manager) return;
  if (_manager->GetActivityLeftTime() <= 0) {
    _stopUpdate = true;
    return;
  }
  SetText("Root/TimeGroup/TimerText", _manager->GetActivityLeftTimeString());
}

void ThreeGiftPackCollectController::PrivateAwake() {
  OnClick("Root", [this] { OnCollect(); });
}

void ThreeGiftPackCollectController::OnOpenWindow(const Args& args) {
  _manager = ActivityThreeGiftPackManager::ForWindow(WindowName());
  if (_manager && !_tempItem) _tempItem = LoadItem(_manager->Traits().collectItem);
  _rewardsThree = args.TryGet<ThreeGiftPackOffer::Pack>(0).value_or(nullptr);
  for (const char* row : {"Root/RewardGroup1", "Root/RewardGroup2"}) {
    for (const Ref<Node>& child : Child(row)->Children()) child->Destroy();
  }
  if (!_rewardsThree || !_tempItem) return;
  const auto [first, second] = ThreeGiftPackOffer::CollectRows(ThreeGiftPackOffer::Rewards(*_rewardsThree));
  for (const ResData& reward : first)
    ShowItem(*MakeItem(_tempItem, Child("Root/RewardGroup1").Get()), reward, nullptr, "x");
  for (const ResData& reward : second) {
    ShowItem(*MakeItem(_tempItem, Child("Root/RewardGroup2").Get()), reward, nullptr, "x");
  }
  Child("Root/RewardGroup2")->SetActive(!second.empty());
}

void ThreeGiftPackCollectController::OnCollect() {
  if (_isPlayingAnim) return;
  _isPlayingAnim = true;
  const std::string state(_manager ? _manager->Traits().collectHideState : "disappear");
  ActivityThreeGiftPackManager* manager = _manager;
  const ThreeGiftPackOffer::Pack pack = _rewardsThree;
  StartRoutine(CommonUtils::PlayAnimation(Get<Animator>(), state, "", [this, manager, pack] {
    _isPlayingAnim = false;
    CloseWindowWithinUIMgr(true, [manager, pack] {
      if (!manager) return;
      if (manager->Traits().flyCollected()) manager->ShowRewardAni(pack);
      EventDispatcher::Instance().DispatchEvent(manager->Traits().collectedEvent);
    });
  }));
}

Ref<Component> ThreeGiftPackButtonController::CreateHomeUI(ActivityThreeGiftPackManager& manager, Node* parent) {
  if (!manager.IsShowEntrance()) return nullptr;
  const Ref<Node> node = MakeItem(LoadItem(manager.Traits().homeButton), parent);
  if (!node) return nullptr;
  const Ref<ThreeGiftPackButtonController> entry = node->Add<ThreeGiftPackButtonController>();
  entry->_manager = &manager;
  entry->rightAuxItemBaseSortType = &manager == &ActivityThreeGiftPackManager::ThreeGiftPackBee()
                                        ? RightAuxItemBaseSortType::ThreeGiftPackBee
                                        : RightAuxItemBaseSortType::ThreeGiftPack;
  entry->Refresh();
  return entry;
}

void ThreeGiftPackButtonController::Awake() {
  Aux_ItemBase::Awake();
  SetActive(false);
}

void ThreeGiftPackButtonController::UpdateUI() { Refresh(); }

void ThreeGiftPackButtonController::Update() {
  _lastTime += Time::DeltaTime();
  if (_lastTime < 1) return;
  _lastTime = 0;
  Refresh();
}

void ThreeGiftPackButtonController::Refresh() {
  const bool show = _manager && _manager->IsShowEntrance();
  SetActive(show);
  if (show) Child<LocalizeTextMeshProUGUI>("Text")->SetText(_manager->GetActivityLeftTimeString());
}

void ThreeGiftPackButtonController::OnButtonClick() {
  Aux_ItemBase::OnButtonClick();
  if (!_manager || !_manager->IsShowEntrance()) return;
  _manager->BITileThreegiftpackIcon();
  _manager->Windows().OpenWindow(_manager->Traits().mainWindow, false, {});
}

}  // namespace velmora
