#include "liveops/threegiftpack/three_gift_panel.h"

#include <fmt/format.h>

#include "assets/resources_manager.h"
#include "engine/animation/animator.h"
#include "engine/canvas/image.h"
#include "engine/data/format.h"
#include "engine/layout/layout.h"
#include "framework/events/event_dispatcher.h"
#include "liveops/core/activities/activity_clock.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/common_animation.h"
#include "ui/windows/ui_window_base.h"

namespace velmora {
namespace {

constexpr std::array<int, 3> kFixedSlots = {4, 5, 0};

std::shared_ptr<Layout> LoadItem(std::string_view path) {
  return ResourcesManager::Instance().LoadResource<Layout>(std::string(path));
}

Ref<Node> MakeItem(const std::shared_ptr<Layout>& layout, Node* parent) {
  return layout && parent ? layout->Instantiate(parent) : nullptr;
}

// The offer window shows coins as a heap, where its traits name one, and writes amounts as they say; the collect
// window passes no heap. Unlimited lives read as the time that they last, "30m", with no "x" before it.
void ShowItem(Node& item, const ResData& reward, const ThreeGiftTraits& traits, bool coinHeap,
              std::string_view prefix) {
  SpritePtr icon;
  std::string amount;
  if (traits.itemSprite) {
    icon = traits.itemSprite(ToInt(reward.id));
    amount = traits.amountText(ToInt(reward.id), reward.count);
  } else {
    icon = reward.GetIconSprite();
    if (coinHeap && reward.id == ResourceId::Coin) {
      icon = ResourcesManager::Instance().GetSpriteVariant(traits.coinAtlas, traits.coinIcon);
    }
    const bool timed = reward.IsUnlimitedLives();
    amount = coinHeap && !timed ? (reward.*traits.offerAmount)() : reward.GetNumStr();
    if (timed) prefix = {};
  }
  item.Child<Image>("Icon")->SetSprite(std::move(icon));
  item.Child<LocalizeTextMeshProUGUI>("Text")->SetText(std::string(prefix) + amount);
  if (const Ref<Node> ok = item.Find("Ok")) ok->SetActive(false);
}

}  // namespace

void ThreeGiftPackPanel::Bind() {
  _window.OnClick("Root/CloseButton", [this] { OnClose(); });
  for (int tier = 0; tier < 3; ++tier) {
    _window.OnClick(fmt::format("{}/BuyButton", kTiers[tier]), [this, tier] { OnBuy(tier); });
    _window.Child(fmt::format("{}/BuyButton", kTiers[tier]))->SetActive(true);
    _window.Child(fmt::format("{}/OutButton", kTiers[tier]))->SetActive(false);
  }
  _window.OnClick("Root/BuyButton", [this] { OnBuy(3); });
  _window.Child("Root/BuyButton")->SetActive(true);
}

void ThreeGiftPackPanel::Open(ThreeGiftSeller* seller, std::optional<int> sourceType) {
  _seller = seller;
  // An item is an icon, an amount, and a tick for a bought pack.
  if (_seller && !_tempItem) _tempItem = LoadItem(_seller->Traits().offerItem);
  if (sourceType) _sourceType = *sourceType;
  _runEnd = RunEnd();
  RefreshTimer();
  InitViewInfo();
  if (_seller) _seller->BITileThreegiftpackJoin();
}

void ThreeGiftPackPanel::InitViewInfo() {
  _model = _seller ? _seller->GetThreeGiftPackModel() : std::nullopt;
  if (!_model) return;
  const auto packs = _model->Packs();
  for (int tier = 0; tier < 3; ++tier) FillTier(tier, packs[tier]);
  const ThreeGiftTraits& traits = _seller->Traits();
  if (_model->superReward) _window.SetText("Root/BuyButton/Text", traits.price(_model->superReward->ShopId));
  _window.SetText(traits.discountLabel, traits.discountText.empty() ? fmt::format("{}%", _model->discount)
                                                                    : Localized(std::string(traits.discountText),
                                                                                FormatPercent(_model->discount)));
}

// A low pack of exactly four items and a centre pack of exactly five sit in fixed places; any other count in a row.
void ThreeGiftPackPanel::FillTier(int tier, const ThreeGiftPackOffer::Pack& pack) {
  for (const Ref<Node>& item : _rewardItems[tier]) item->Destroy();
  _rewardItems[tier].clear();
  if (!pack) return;
  const std::string root(kTiers[tier]);
  const ThreeGiftTraits& traits = _seller->Traits();
  _window.SetText(root + "/BuyButton/Text", traits.price(pack->ShopId));
  const ResList rewards = ThreeGiftPackOffer::Rewards(*pack);
  const int fixed = traits.fixedSlots ? kFixedSlots[tier] : 0;
  const bool inSlots = fixed > 0 && static_cast<int>(rewards.size()) == fixed;
  if (fixed > 0) _window.Child(fmt::format("{}/RewardItem{}", root, fixed))->SetActive(inSlots);
  _window.Child(root + "/RewardItem")->SetActive(!inSlots);
  for (size_t i = 0; i < rewards.size(); ++i) {
    Node* parent = inSlots ? _window.Child(fmt::format("{}/RewardItem{}/Slot{}", root, fixed, i + 1)).Get()
                           : _window.Child(root + "/RewardItem").Get();
    const Ref<Node> item = MakeItem(_tempItem, parent);
    if (!item) continue;
    ShowItem(*item, rewards[i], traits, true, "");
    _rewardItems[tier].push_back(item);
  }
}

void ThreeGiftPackPanel::OnBuy(int pack) {
  // A window that says the offer has ended sells nothing: a pack bought now would be paid for an offer gone.
  if (!_seller || !_seller->IsOpen() || _seller->OfferLeftTime() <= 0) return OnClose();
  if (_isPlayingAnim || !_model) return;
  const ThreeGiftPackOffer::Pack row = _model->Packs()[pack];
  if (row) _seller->Traits().purchase(row->ShopId);
}

void ThreeGiftPackPanel::OnClose() {
  if (_isPlayingAnim) return;
  _isPlayingAnim = true;
  ThreeGiftSeller* seller = _seller;
  const int source = _sourceType;
  PlayHide([seller, source] {
    if (seller) seller->DisposeOnActivityMainUIClose(source);
  });
}

void ThreeGiftPackPanel::OnBuySuccess(const RowPtr<TableShop>& tableShop, Action<> then) {
  if (_model && tableShop) {
    const auto packs = _model->Packs();
    for (int tier = 0; tier < 4; ++tier) {
      if (!packs[tier] || packs[tier]->ShopId != tableShop->id) continue;
      if (tier == 3) {
        _window.Child("Root/BuyButton")->SetActive(false);
        break;
      }
      for (const Ref<Node>& item : _rewardItems[tier]) {
        if (const Ref<Node> ok = item->Find("Ok")) ok->SetActive(true);
      }
      _window.Child(fmt::format("{}/BuyButton", kTiers[tier]))->SetActive(false);
      _window.Child(fmt::format("{}/OutButton", kTiers[tier]))->SetActive(true);
      break;
    }
  }
  _isPlayingAnim = true;
  PlayHide(std::move(then));
}

// At the end of its hide, closes the window and runs `then`. A hide already under way (the close button's) takes
// `then` along, so that a payment landing meanwhile still opens its collect window.
void ThreeGiftPackPanel::PlayHide(Action<> then) {
  if (then) _afterHide.push_back(std::move(then));
  if (std::exchange(_hiding, true)) return;
  const std::string state(_seller ? _seller->Traits().mainHideState : "disappear");
  _window.StartRoutine(CommonUtils::PlayAnimation(_window.Get<Animator>(), state, "", [this] {
    _isPlayingAnim = false;
    _close([after = std::exchange(_afterHide, {})] {
      for (const Action<>& then : after) then();
    });
  }));
}

void ThreeGiftPackPanel::Tick(float deltaTime) {
  _updaRate -= deltaTime;
  if (_updaRate > 0) return;
  _updaRate = 1;
  // The packs shown are their run's: once a later one starts, which a clock moved far ahead may bring between two
  // seconds, the window leaves for the entrance, which offers that one.
  constexpr int64_t kLaterRunMs = 5000;
  if (_seller && !_isPlayingAnim && _seller->OfferLeftTime() > 0 && RunEnd() > _runEnd + kLaterRunMs) {
    _isPlayingAnim = true;
    return PlayHide({});
  }
  RefreshTimer();
}

int64_t ThreeGiftPackPanel::RunEnd() const {
  return static_cast<int64_t>(ActivityClock::Now()) + (_seller ? _seller->OfferLeftTime() : 0);
}

void ThreeGiftPackPanel::RefreshTimer() {
  if (_stopUpdate || !_seller) return;
  // Past the offer's end it says so, rather than keep the last second it counted.
  if (_seller->OfferLeftTime() <= 0) {
    _stopUpdate = true;
    _window.SetText("Root/TimeGroup/TimerText", Localized("UI_bp_end"));
    return;
  }
  _window.SetText("Root/TimeGroup/TimerText", _seller->OfferLeftTimeText());
}

void ThreeGiftCollectPanel::Bind() {
  _window.OnClick("Root", [this] { OnCollect(); });
}

void ThreeGiftCollectPanel::Open(ThreeGiftSeller* seller, ThreeGiftPackOffer::Pack pack) {
  _seller = seller;
  if (_seller && !_tempItem) _tempItem = LoadItem(_seller->Traits().collectItem);
  _rewardsThree = std::move(pack);
  for (const char* row : {"Root/RewardGroup1", "Root/RewardGroup2"}) {
    for (const Ref<Node>& child : _window.Child(row)->Children()) child->Destroy();
  }
  if (!_rewardsThree || !_tempItem) return;
  const auto [first, second] = ThreeGiftPackOffer::CollectRows(ThreeGiftPackOffer::Rewards(*_rewardsThree));
  const ThreeGiftTraits& traits = _seller->Traits();
  for (const ResData& reward : first) {
    ShowItem(*MakeItem(_tempItem, _window.Child("Root/RewardGroup1").Get()), reward, traits, false,
             traits.collectPrefix);
  }
  for (const ResData& reward : second) {
    ShowItem(*MakeItem(_tempItem, _window.Child("Root/RewardGroup2").Get()), reward, traits, false,
             traits.collectPrefix);
  }
  _window.Child("Root/RewardGroup2")->SetActive(!second.empty());
}

void ThreeGiftCollectPanel::OnCollect() {
  if (_isPlayingAnim) return;
  _isPlayingAnim = true;
  ThreeGiftSeller* seller = _seller;
  const ThreeGiftPackOffer::Pack pack = _rewardsThree;
  // The rewards fly and the bars hear of them while the window still shows, as it closes.
  const auto close = [this, seller, pack] {
    _isPlayingAnim = false;
    _close([seller, pack] {
      if (!seller) return;
      if (!seller->Traits().flyCollected || seller->Traits().flyCollected()) seller->ShowRewardAni(pack);
      EventDispatcher::Instance().DispatchEvent(seller->Traits().collectedEvent);
    });
  };
  const std::string state(_seller ? _seller->Traits().collectHideState : "disappear");
  if (state.empty()) return close();
  _window.StartRoutine(CommonUtils::PlayAnimation(_window.Get<Animator>(), state, "", close));
}

}  // namespace velmora
