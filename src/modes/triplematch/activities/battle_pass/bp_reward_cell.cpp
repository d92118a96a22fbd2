/*
 * Draws one row of the pass's reward list and handles its taps. SetData decides whether the cell
 * is the title, a level row or the closing loop row, and every other method relies on the config,
 * index and statuses it stores. A tap goes through the stored slot status: locked slots answer
 * with a bubble or the purchase window, and available ones pay out directly or through a box
 * window. The model is the record of what has been claimed, and the cell keeps only a copy for
 * display and for stopping repeat taps. Claims from level rows end with an event that tells
 * listeners a reward was taken.
 */
#include "modes/triplematch/activities/battle_pass/bp_reward_cell.h"

#include "assets/resources_manager.h"
#include "economy/items/item_model.h"
#include "economy/utils/time_texts.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/core/strings.h"
#include "framework/utils/random_picks.h"
#include "framework/utils/utils.h"
#include "liveops/battle_pass/pass_windows.h"
#include "modes/triplematch/screens/guide/match_guide_sub_system.h"
#include "network/analytics/game_bi_manager.h"
#include "storage/records/activities/triple_match_activity_records.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localize_text.h"

namespace velmora::RcBattlePass {
namespace {

constexpr auto kAtlas = "RcBattlePass";
constexpr auto kBoxLayout = "UI/Activities/RcBattlePass/Prefabs/UIGoldPassReward";
// kUnlimitedLives has the same number as kLives in the model's header, so the two must change
// together.
constexpr int kTimedItemType = 100, kUnlimitedLives = 50002;
constexpr float kSegmentSeconds = 0.1f;

Model& Pass() { return Model::Instance(); }

SpritePtr BoxSprite(int grade) {
  return ResourcesManager::Instance().GetSpriteVariant(kAtlas, "UI_treasurechest_" + std::to_string(grade));
}

// A timed item shows its total duration instead of a count: 2 pieces with Param[1] = 1800 give 2 *
// 1800 * 1000 = 3,600,000 for the formatter. The count is widened to 64 bits first because 30
// pieces of 86400 would already pass the range of a 32-bit int.
std::string AmountText(int itemId, int count) {
  const auto item = ItemModel::Instance().GetConfigById(itemId);
  if (item && item->Type == kTimedItemType && item->Param.size() >= 2) {
    return CommonUtils3::FormatPropItemTime(int64_t{count} * item->Param[1] * 1000, true);
  }
  return CommonUtils::FormatNumber(count);
}

// Animator states are named after the lowercased enumerators, such as "received" for Received, so
// renaming an enumerator also needs the animations renamed.
std::string StateName(GoldenPassRewardStatus status) { return Strings::ToLower(EnumName(status)); }

}  // namespace

void UIRewardCellTM::Awake() {
  _root = Child("Root");
  _root2 = Child("Root2");
  _root3 = Child("Root3");
  _free = Child("Root/Free");
  _gold = Child("Root/Gold");
  _segment = Child<Slider>("Root/Slider");
  _free->Require<Button>()->onClick.Add(Guard(this, [this] { OnClaimedButtonClicked(kFreeClaim); }));
  _gold->Require<Button>()->onClick.Add(Guard(this, [this] { OnClaimedButtonClicked(kGoldenClaim); }));
  Child("Root/CountBGBule")->Require<Button>()->onClick.Add(Bind(this, &UIRewardCellTM::OnLevelBadgeClicked));
  _root3->Require<Button>()->onClick.Add(Bind(this, &UIRewardCellTM::OnLoopRowClicked));
  Child("Root3/LeftGroup/ClaimButton/Bg")
      ->Require<Button>()
      ->onClick.Add(Bind(this, &UIRewardCellTM::OnCyclicClaimButtonClicked));
  Child("Root2/Gold")->Require<Button>()->onClick.Add(Bind(this, &UIRewardCellTM::OnTitleGoldClicked));
  _listening.Add(kBuyGoldenPassSuccess, Bind(this, &UIRewardCellTM::OnBought));
}

// The tweens act on this cell and its slider, so they are stopped before those go away, and the
// purchase subscription made in Awake ends with them.
void UIRewardCellTM::OnDestroy() {
  transitionTween.Kill();
  segmentTween.Kill();
  _listening.Clear();
}

// Staggers the rows reached since the last showing, with shorter steps when there are more to
// catch up on. From showIndex 2 to curShowIndex 5, d is 3 and the step 0.3, so rows 3, 4 and 5
// wait 0.1, 0.3 and 0.6 seconds; the first works out to 0 and takes the minimum. With d = 10 the
// step falls to 0.05.
float UIRewardCellTM::ReachDelay(int showIndex, int curShowIndex, int idx) {
  const int d = curShowIndex - showIndex;
  const float step = d <= 3 ? 0.3f : d <= 6 ? 0.2f : 0.05f;
  const float delay = step * static_cast<float>(idx - showIndex - 1);
  return delay > 0 ? delay : 0.1f;
}

// May be called again on the same cell with another row, so everything shown is set afresh.
// showIndex holds the reached index of the previous call and is updated on each way out; without
// that, a later AutoScroll would replay transitions already shown.
void UIRewardCellTM::SetData(RowPtr<Config::Rewards> configData, int idx, GoldenPassScrollStatus scrollStatus,
                             int curShowIndex) {
  config = std::move(configData);
  index = idx;
  // A null row has two meanings, told apart by the index: 0 is the title, and anything else is the
  // loop row at the end of the list.
  isTitle = !config && idx == 0;
  isLast = !config && idx != 0;
  _root->SetActive(config != nullptr);
  _root2->SetActive(isTitle);
  _root3->SetActive(isLast);
  if (isLast) {
    RefreshCyclicBoxShow();
    OwnNode().SetAsLastSibling();
  }
  if (!config) {
    showIndex = curShowIndex;
    return;
  }
  // The level 0 row shows a star in its reached badge in place of the number.
  const bool start = config->Level == 0;
  for (const char* badge : {"Root/CountBG/CountText", "Root/CountBGBule/CountText"}) {
    Child<LocalizeTextMeshProUGUI>(badge)->SetText(std::to_string(config->Level));
  }
  Child("Root/CountBG/CountText")->SetActive(!start);
  Child("Root/CountBG/StarIcon")->SetActive(start);
  Child("Root/Gold/UncheckImage")->SetActive(!Pass().IsBuy());

  Ref<Node> freeView = Child("Root/Free/RewardGroup"), goldView = Child("Root/Gold/RewardGroup");
  // A slot with a box shows only the box picture, so the item id 0 and count 1 are placeholders
  // that go unread once a sprite is given. A free slot without a box needs at least one id and one
  // count, since the first of each is read unchecked.
  if (config->FreeIsBox > 0) {
    RefreshItemShow(0, 1, *freeView, BoxSprite(config->FreeIsBox));
  } else {
    RefreshItemShow(config->FreeRewardID[0], config->FreeRewardCnt[0], *freeView, nullptr);
  }
  // An empty golden list is a valid row: its slot stands for the pass itself, so tapping it can
  // offer the purchase, and OnBought marks it claimed.
  if (config->PayRewardID.empty()) {
    RefreshItemShow(0, 1, *goldView, BoxSprite(6));
  } else if (config->PayIsBox > 0) {
    RefreshItemShow(0, 1, *goldView, BoxSprite(config->PayIsBox));
  } else {
    RefreshItemShow(config->PayRewardID[0], config->PayRewardCnt[0], *goldView, nullptr);
  }

  // Entry 0 is the free slot and entry 1 the golden one, matching kFreeClaim and kGoldenClaim,
  // which are used as indexes into this list.
  _rewardStatusList = Pass().GetRewardStatus(*config);
  // A delayed transition left from the previous row would otherwise fire on the new one. The
  // slider and badges start out as not reached, which is the look a row keeps while it waits for
  // its transition.
  segmentTween.Kill();
  _segment->SetValue(0);
  Child("Root/CountBGBule")->SetActive(true);
  Child("Root/CountBG")->SetActive(false);
  transitionTween.Kill();

  if (scrollStatus != GoldenPassScrollStatus::AutoScroll) {
    PlaySlotStates();
    // The highlighted row is the one just past the reached index: with curShowIndex 4, row 5 plays
    // "select" and the others "unselect".
    StartRoutine(WaitToPlayAni(_root->Get<Animator>(), idx == curShowIndex + 1 ? "select" : "unselect"));
  } else if (showIndex < idx && idx <= curShowIndex) {
    // Only rows newly passed since the last call animate. This returns before ShowBadges, because
    // switching the badge now would give away the result before the delay is over.
    transitionTween = Tweens::DelayedCall(ReachDelay(showIndex, curShowIndex, idx),
                                          Guard(this, [this] { RunReachTransition(); }), /*unscaled=*/false)
                          .SetTarget(this);
    showIndex = curShowIndex;
    return;
  } else {
    PlaySlotStates();
  }
  ShowBadges();
  showIndex = curShowIndex;
}

// The segment follows the free slot alone: its status leaves Lock regardless of whether the golden
// pass is owned, while the golden slot can stay locked on a reached row.
void UIRewardCellTM::PlaySlotStates() {
  StartRoutine(WaitToPlayAni(_free->Get<Animator>(), StateName(_rewardStatusList[0])));
  StartRoutine(WaitToPlayAni(_gold->Get<Animator>(), StateName(_rewardStatusList[1])));
  _segment->SetValue(_rewardStatusList[0] != GoldenPassRewardStatus::Lock ? 1.f : 0.f);
}

void UIRewardCellTM::ShowBadges() {
  const bool reached = _rewardStatusList[0] != GoldenPassRewardStatus::Lock;
  Child("Root/CountBG")->SetActive(reached);
  Child("Root/CountBGBule")->SetActive(!reached);
}

// Statuses are read when the delay ends, not when it was set up, so a reward claimed during the
// wait plays its received state here.
void UIRewardCellTM::RunReachTransition() {
  if (_rewardStatusList[0] != GoldenPassRewardStatus::Lock) {
    segmentTween = Tweens::Property(_segment, &Slider::Value, &Slider::SetValue, 1.f, kSegmentSeconds);
  } else {
    _segment->SetValue(0);
  }
  PlaySlotStates();
  ShowBadges();
  transitionTween = Tween();
}

// Both parameters are taken by value because the routine outlives the call: a reference to the
// caller's temporary name would dangle after the wait. The animator is tested afterwards since it
// may have gone within that frame.
Routine UIRewardCellTM::WaitToPlayAni(Ref<Animator> animator, std::string aniName) {
  co_await NextFrame();
  if (animator) animator->Play(aniName);
}

void UIRewardCellTM::PlaySelectAni() { StartRoutine(WaitToPlayAni(_root->Get<Animator>(), "appear")); }
void UIRewardCellTM::PlayUnselectAni() { StartRoutine(WaitToPlayAni(_root->Get<Animator>(), "disappear")); }

// Optional parts are hidden first, so nothing remains from an item shown here before. A given
// sprite ends the work early, leaving a box with no amount or tag.
void UIRewardCellTM::RefreshItemShow(int itemId, int cnt, Node& itemView, SpritePtr sprite) {
  for (const char* part : {"InfiniteTag", "Text", "TagImage", "Countless"}) itemView.Child(part)->SetActive(false);
  const Ref<Image> icon = itemView.Child<Image>("Icon");
  if (sprite) return icon->SetSprite(sprite);
  icon->SetSprite(ItemModel::Instance().GetItemSprite(itemId));
  const auto item = ItemModel::Instance().GetConfigById(itemId);
  if (item && item->Type == kTimedItemType && item->Param.size() == 2 && item->Param[0] == kUnlimitedLives) {
    itemView.Child("InfiniteTag")->SetActive(true);
  }
  const int infinity = item ? item->InfinityIcon : 0;
  if (infinity == 2) {
    itemView.Child("TagImage")->SetActive(true);
    itemView.Child("Countless")->SetActive(true);
  } else {
    itemView.Child("Text")->SetActive(true);
  }
  // Both labels get the text, so the amount is right whichever of them the InfinityIcon branch
  // made visible.
  const std::string text = AmountText(itemId, cnt);
  itemView.Child<LocalizeTextMeshProUGUI>("Text")->SetText(text);
  itemView.Child<LocalizeTextMeshProUGUI>("TagImage/NumberText")->SetText(text);
}

// canClaimCyclic is kept for OnLoopRowClicked, while the claim itself asks the model again.
void UIRewardCellTM::RefreshCyclicBoxShow() {
  canClaimCyclic = Pass().canClaimCyclicReward();
  Child("Root3/Lock")->SetActive(!Pass().IsBuy());
  Child("Root3/LeftGroup/ClaimButton")->SetActive(canClaimCyclic);
}

// Chooses between the two bubbles of a slot by the row's height: at y = -2 or above the Down one
// is used, below that the Up one.
bool UIRewardCellTM::IsBubbleShowDown() const { return OwnNode().Position().y >= -2; }

// An empty term leaves the bubble's text alone, as ShowRewardsBubble needs for its list of items.
// The row becomes the last sibling so that its neighbours are not drawn over the bubble.
void UIRewardCellTM::ShowBubble(const Ref<Node>& target, std::string_view term) {
  if (!term.empty()) {
    if (const Ref<LocalizeTextMeshProUGUI> text = target->Find<LocalizeTextMeshProUGUI>("Text")) text->SetTerm(term);
  }
  if (parentView) parentView->ShowBubble(target);
  OwnNode().SetAsLastSibling();
}

void UIRewardCellTM::ShowTextBubble(Node& slot, std::string_view term) {
  ShowBubble(slot.Child(IsBubbleShowDown() ? "BubbleTipTextDown" : "BubbleTipTextUp"), term);
}

void UIRewardCellTM::ShowRewardsBubble(Node& slot, int claimedType) {
  const Ref<Node> bubble = slot.Child(IsBubbleShowDown() ? "BubbleTipRewardDown" : "BubbleTipRewardUp");
  const auto& ids = claimedType == kGoldenClaim ? config->PayRewardID : config->FreeRewardID;
  const auto& counts = claimedType == kGoldenClaim ? config->PayRewardCnt : config->FreeRewardCnt;
  const Ref<Node> list = bubble->Child("BG");
  const Ref<Node> templ = list->Child("Item");
  const int items = static_cast<int>(ids.size());
  // Entries are reused between showings, and the loop also covers leftovers so that they get
  // hidden. The 1 taken off allows for one child of BG that is not an entry: after showing 3 items
  // there are 4 children, so a list of 2 still visits 3 entries and switches the last off.
  const int handled = std::max(items, static_cast<int>(list->Children().size()) - 1);
  for (int i = 0; i < handled; ++i) {
    const std::string name = i == 0 ? "Item" : fmt::format("Item{0}", i);
    Ref<Node> entry = list->Find(name);
    if (!entry) {
      entry = templ->Clone(list.Get());
      entry->SetName(name);
    }
    entry->SetActive(i < items);
    if (i >= items) continue;
    entry->Child<Image>("Icon")->SetSprite(ItemModel::Instance().GetItemSprite(ids[i]));
    entry->Child<LocalizeTextMeshProUGUI>("NumberText")->SetText(AmountText(ids[i], counts[i]));
    entry->Child("InfiniteTag")->SetActive(false);
  }
  ShowBubble(bubble, "");
}

void UIRewardCellTM::Shake() {
  if (const Ref<Animator> lock = Child<Animator>("Root/Gold/UncheckImage/Image")) lock->Play("shake");
}

// The hint appears only while points are short: for a row at 30 points, a tap at 29 shows it and a
// tap at 30 does nothing.
void UIRewardCellTM::OnLevelBadgeClicked() {
  if (config && Pass().GetData().CollectPoint() < config->Point)
    ShowTextBubble(*Child("Root/Slider"), "UI_bp_FreeReward1");
}

// Each Received or Lock case returns early, so the payout below runs only for an available slot.
// The guide step is finished before those checks, so a tap that claims nothing still completes it.
void UIRewardCellTM::OnClaimedButtonClicked(int claimedType) {
  if (!config) return;
  auto* guides = MatchGuideSubSystemTM::HasInstance() ? &MatchGuideSubSystemTM::Instance() : nullptr;
  Node& slot = claimedType == kGoldenClaim ? *_gold : *_free;
  GoldenPassRewardStatus& status = _rewardStatusList[claimedType];
  const bool bought = Pass().IsBuy();
  if (claimedType == kFreeClaim) {
    if (guides) guides->FinishCurrent(GuideTargetTypeTM::GoldenPassFreeIcon);
    if (status == GoldenPassRewardStatus::Received) return;
    if (status == GoldenPassRewardStatus::Lock) {
      return config->FreeIsBox > 0 ? ShowRewardsBubble(slot, kFreeClaim) : ShowTextBubble(slot, "UI_bp_FreeReward1");
    }
  } else {
    if (guides) guides->FinishCurrent(GuideTargetTypeTM::GoldenPassPayReward);
    // This branch returns in every case, which keeps the payout code from reading the first id of
    // an empty list.
    if (config->PayRewardID.empty()) {
      if (parentView) parentView->SetScrollEnabled();
      if (status == GoldenPassRewardStatus::Lock && Pass().IsOpen()) UIBuyGoldenTicket::Open(nullptr);
      return;
    }
    if (status == GoldenPassRewardStatus::Received) return;
    if (status == GoldenPassRewardStatus::Lock) {
      if (config->PayIsBox > 0) {
        ShowRewardsBubble(slot, kGoldenClaim);
        if (!bought) Shake();
        return;
      }
      // With the pass bought, a locked golden slot can only lack points, so it gets the same hint
      // as a free one.
      if (bought) return ShowTextBubble(slot, "UI_bp_FreeReward1");
      Shake();
      // Picks the hint for a user without the pass: for a row at 30 points, 20 points give
      // UI_bp_PaidReward1, and 30 or more give UI_bp_PaidReward2, as only the purchase is still
      // needed.
      const bool ahead = Pass().GetData().CollectPoint() < config->Point;
      return ShowTextBubble(slot, ahead ? "UI_bp_PaidReward1" : "UI_bp_PaidReward2");
    }
  }

  // Set before anything is paid or opened, so a second tap stops at the Received check. For a box
  // the model learns of the claim only when the window closes.
  status = GoldenPassRewardStatus::Received;
  const auto& ids = claimedType == kGoldenClaim ? config->PayRewardID : config->FreeRewardID;
  const auto& counts = claimedType == kGoldenClaim ? config->PayRewardCnt : config->FreeRewardCnt;
  const int box = claimedType == kGoldenClaim ? config->PayIsBox : config->FreeIsBox;
  if (box > 0) {
    std::vector<std::pair<int, int>> items;
    for (size_t i = 0; i < ids.size(); ++i) items.emplace_back(ids[i], counts[i]);
    return ShowOpenBox(std::move(items), claimedType, box);
  }
  if (claimedType == kFreeClaim) AudioManager::Instance().PlaySound("Yx_Reward_coin");
  const int level = config->Level;
  // The item is added before ClaimedSuccess, which saves the claim together with what was paid; in
  // the other order the claim could be saved without its reward.
  ItemModel::Instance().PayAndGet(
      ids[0], counts[0],
      ItemChangeReasonArgs(ItemChangeReason::TmBattlepassBp, std::to_string(Pass().GetNowMaxLevel()),
                           std::to_string(level), std::to_string(claimedType)));
  Pass().ClaimedSuccess(*config, claimedType);
  if (const Ref<Animator> animator = slot.Get<Animator>()) animator->Play("receiving");
  const Ref<Node> icon = slot.Child("RewardGroup/Icon");
  const Vec3 from = icon->Position();
  Node* host = parentView ? &parentView->OwnNode() : &OwnNode();
  // The float may end with the game's own end, when the bus may be gone.
  Pass().PlayItemFlutter(*host, ids[0], counts[0], {from.x, from.y}, [] {
    if (EventDispatcher::HasInstance()) EventDispatcher::Instance().DispatchEvent(kClaimedGoldenPassReward);
  });
  Pass().BIClaimRewards(level, claimedType, ids[0], counts[0]);
}

// Needs at least one item, because the analytics call reads the first, and that one alone is
// reported for the whole box.
void UIRewardCellTM::ShowOpenBox(std::vector<std::pair<int, int>> itemDatas, int claimedType, int boxType) {
  using Pars = UIGoldPassRewardController::ACBattlePassGetRewardPars;
  auto data = std::make_shared<Pars>();
  for (const auto& [id, count] : itemDatas) data->itemDatas.push_back({id, count});
  data->boxType = boxType;
  data->atlas = kAtlas;
  data->fly = false;
  data->autoAddReward = true;
  data->itemChangeReasonArgs =
      ItemChangeReasonArgs(ItemChangeReason::TmBattlepassBp, std::to_string(Pass().GetNowMaxLevel()),
                           std::to_string(config->Level), std::to_string(claimedType));
  // The close action holds its own copies of the row and slot and does not touch the cell. Binding
  // the cell to another row while the window is open therefore cannot change which reward is
  // marked claimed, and the slot is tested in case it has gone.
  const RowPtr<Config::Rewards> row = config;
  const Ref<Node> slot = claimedType == kGoldenClaim ? _gold : _free;
  data->closeAction = [row, claimedType, slot] {
    Model::Instance().ClaimedSuccess(*row, claimedType);
    if (slot) {
      if (const Ref<Animator> animator = slot->Get<Animator>()) animator->Play("receiving");
    }
    EventDispatcher::Instance().DispatchEvent(kClaimedGoldenPassReward);
  };
  UIGoldPassRewardController::Open(data, kBoxLayout);
  Pass().BIClaimRewards(config->Level, claimedType, itemDatas.front().first, itemDatas.front().second);
}

void UIRewardCellTM::OnLoopRowClicked() {
  if (canClaimCyclic) return;
  const Ref<Node> bubble = Child("Root3/BubbleTipText");
  if (Pass().IsBuy()) return ShowBubble(bubble, "UI_bp_FreeReward1");
  const auto last = Pass().GetNormalMaxRewardConfig();
  // The first loop reward needs NeedPoint points beyond the last level: with that level at 500 and
  // a need of 100, 599 points still count as ahead and 600 do not. With no last row the second
  // text is shown.
  const bool ahead = last && Pass().GetData().CollectPoint() < last->Point + Pass().NeedPoint();
  ShowBubble(bubble, ahead ? "UI_bp_PaidReward1" : "UI_bp_PaidReward2");
  if (const Ref<Animator> lock = Child<Animator>("Root3/Lock")) lock->Play("shake");
}

void UIRewardCellTM::OnCyclicClaimButtonClicked() {
  const auto loop = Pass().GetCyclicConfig();
  if (!loop || !Pass().canClaimCyclicReward()) return;
  // The drawn index is used for the id, count and box type alike, so those lists must run parallel
  // to the weights.
  const int i = CommonUtils::GetRandomWeightResult(loop->PayRewardWeight);
  // The packer refuses weights that do not make 100, so the draw always lands on a candidate.
  if (i >= static_cast<int>(loop->PayRewardID.size())) return;
  // Counted with the claim, as the box is taken: a kill while it shows leaves both to the next tap.
  const int count = Pass().GetData().LoopRewardCount() + 1;
  using Pars = UIGoldPassRewardController::ACBattlePassGetRewardPars;
  auto pars = std::make_shared<Pars>();
  pars->itemDatas.push_back({loop->PayRewardID[i], loop->PayRewardCnt[i]});
  pars->boxType = loop->BoxType[i];
  pars->atlas = kAtlas;
  pars->fly = false;
  pars->autoAddReward = true;
  pars->itemChangeReasonArgs = ItemChangeReasonArgs(ItemChangeReason::TmBattlepassBpLoop, std::to_string(count),
                                                    std::to_string(Pass().GetNowMaxLevel()));
  // The count is captured when the box opens, so with 2 loop rewards taken this stores 3. The
  // refresh comes last because it asks the model again, and brings the button back if the points
  // cover another loop reward.
  pars->closeAction = Guard(this, [this, count] {
    Model::Instance().GetData().SetLoopRewardCount(count);
    Model::Instance().ClaimCyclicRewardSuccess();
    RefreshCyclicBoxShow();
  });
  // Taken before the window shows, so that a second tap claims nothing more.
  Child("Root3/LeftGroup/ClaimButton")->SetActive(false);
  canClaimCyclic = false;
  UIGoldPassRewardController::Open(pars, kBoxLayout);
  Pass().BIClaimLoopRewards(count, loop->PayRewardID[i], loop->PayRewardCnt[i]);
}

void UIRewardCellTM::OnTitleGoldClicked() {
  const bool guide = MatchGuideSubSystemTM::HasInstance() && MatchGuideSubSystemTM::Instance().IsShowingGuide();
  if (!Pass().IsBuy() && Pass().IsOpen() && !guide) UIBuyGoldenTicket::Open(nullptr);
}

// Every cell hears the purchase, but only row 1 with an empty golden list acts on it: buying the
// pass is what claims that slot, and there is no item to pay.
void UIRewardCellTM::OnBought(const BaseEvent&) {
  if (index != 1 || !config || !config->PayRewardID.empty()) return;
  _rewardStatusList[kGoldenClaim] = GoldenPassRewardStatus::Received;
  Pass().ClaimedSuccess(*config, kGoldenClaim);
}

// These are the same two targets that OnClaimedButtonClicked finishes, so a guide step pointing at
// a slot ends when that slot is tapped.
void UIRewardCellTM::RegisterGuide() {
  if (!MatchGuideSubSystemTM::HasInstance()) return;
  auto& guides = MatchGuideSubSystemTM::Instance();
  guides.RegisterTarget(GuideTargetTypeTM::GoldenPassFreeIcon, _free, "2");
  guides.RegisterTarget(GuideTargetTypeTM::GoldenPassPayReward, _gold, "4");
}

}  // namespace velmora::RcBattlePass
