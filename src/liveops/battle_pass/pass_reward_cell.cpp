/*
 * Draws one cell of the pass's list and turns its taps into claims. SetData fixes the cell's role
 * and row, and every state shown is asked of the PassModel rather than kept here. A claim runs
 * through the model, whose claimed event leads back to OnRefresh; the tap handlers therefore show
 * the payout but do not redraw the cell themselves. The gold pass purchase arrives by the same
 * route. Taps before SetData has supplied a row do nothing.
 */
#include "liveops/battle_pass/pass_reward_cell.h"

#include <string>

#include "app/guide/guide_sub_system.h"
#include "assets/resources_manager.h"
#include "economy/rewards/reward_preview_controller.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "framework/events/event_dispatcher.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_main_window.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"

namespace velmora {
namespace {

constexpr auto kReachedBackground = "UIBattlePass_dividingLine_bg_3";
constexpr auto kAheadBackground = "UIBattlePass_dividingLine_bg_2";
constexpr auto kNormalRewardTip = "UI_BattlePass_NormalReward_Tip";
constexpr auto kGoldRewardTip = "UI_BattlePass_GoldReward_Tip";
constexpr auto kClickSound = "sfx_button_m";
// A cell this high on the screen or higher shows its bubbles below the reward.
constexpr float kBubbleBelowFrom = -2;
constexpr float kPreviewOffset = 30, kChestPreviewOffset = 10;
// How the chest window shows a claim: a row's chest, or the final box.
constexpr int kChestShow = 0, kFinalBoxShow = 1;

void Show(const Node& root, std::string_view path, bool shown) { root.Child(path)->SetActive(shown); }

}  // namespace

PassActivity& PassRewardCell::Pass() const { return PassActivity::Of(_traits); }

void PassRewardCell::Awake() {
  Child<Button>("Root/Free")->onClick += Bind(this, &PassRewardCell::OnClickFreeBtn);
  Child<Button>("Root/Gold")->onClick += Bind(this, &PassRewardCell::OnClickGoldBtn);
  Child<Button>("Root3")->onClick += Bind(this, &PassRewardCell::OnCyclicClaimButtonClicked);
  // Purchase and claim share one handler, since either can change the gold side, the final chest
  // or the offer under it. A claim made elsewhere, as by collect-all, reaches the cell this way
  // too.
  _listening.Add(_traits.events.bought, Bind(this, &PassRewardCell::OnRefresh));
  _listening.Add(_traits.events.claimed, Bind(this, &PassRewardCell::OnRefresh));
}

void PassRewardCell::SetData(int maxLen, RowPtr<PassReward> configData, int idx) {
  curConf = std::move(configData);
  CellIndex = idx;
  // With `maxLen` 11, index 0 without a row is the title, 1 to 10 are levels and 11 is the final
  // chest. An index 0 that does come with a row is treated as a level.
  isTitle = idx == 0 && !curConf;
  isLast = idx == maxLen;
  const Node& root = OwnNode();
  const bool isLevel = !isTitle && !isLast;
  // All the roots are switched on each call, not only the one wanted, so a cell given new data
  // does not go on showing its former role.
  Show(root, "Root", isLevel);
  Show(root, "Root2", isTitle);
  Show(root, "Root3", isLast);
  Show(root, "Root4", isLast && !Pass().BuyGoldPass());
  // RefRewardState reads curConf without a check, so a level cell without a row must not get that
  // far.
  if (isLevel && curConf) {
    const std::string id = std::to_string(curConf->Id);
    Child<LocalizeTextMeshProUGUI>("Root/CountBG/CountText")->SetText(id);
    Child<LocalizeTextMeshProUGUI>("Root/CountBGBule/CountText")->SetText(id);
    Show(root, "Root/Free/RewardGroup/InfiniteTag", false);
    SetRewardData(*curConf);
    RefRewardState();
  }
  if (isLast) RefreshCyclicBoxShow();
  if (isTitle || isLast) {
    Child<Image>("Root/ItemBackground")
        ->SetSprite(ResourcesManager::Instance().GetSpriteVariant(_traits.atlas, kReachedBackground));
  }
}

void PassRewardCell::SetParentView(PassMainWindow* battlePassController) { parentView = battlePassController; }

Ref<Node> PassRewardCell::GetFreeBtnRect() const { return Child("Root/Free"); }

void PassRewardCell::SetSibling(int index) { OwnNode().SetSiblingIndex(index); }

void PassRewardCell::SetRewardData(const PassReward& row) {
  const PassModel& model = Pass().Model();
  // Only the first entry of a side's list is drawn, with 0 standing in for a missing id or amount.
  // A reward of several items shows them through its chest icon and the preview.
  RefreshItemShow(*Child("Root/Free"), row.NormalRewardId.empty() ? 0 : row.NormalRewardId[0],
                  row.NormalRewardNum.empty() ? 0 : row.NormalRewardNum[0], row.FreeChestIconId,
                  model.GetFreeRewardState(row.Id) == RewardState::Received);
  RefreshItemShow(*Child("Root/Gold"), row.GoldRewardID.empty() ? 0 : row.GoldRewardID[0],
                  row.GoldRewardNum.empty() ? 0 : row.GoldRewardNum[0], row.PayChestIconId,
                  model.GetGoldRewardState(row.Id) == RewardState::Received);
  Show(OwnNode(), "Root/Gold/RewardGroup/InfiniteTag", false);
}

void PassRewardCell::RefreshItemShow(Node& side, int id, int cnt, int chestIcon, bool received) {
  const Ref<Node> group = side.Child("RewardGroup");
  // Clears what an earlier row may have left on. A chest then keeps all labels hidden and shows
  // its icon alone; a plain item turns its amount back on below.
  for (const std::string_view name : {"InfiniteTag", "Text", "TagImage", "Countless"}) Show(*group, name, false);
  const Ref<Image> icon = group->Child<Image>("Icon");
  if (chestIcon >= 1) {
    // The received state matters only where the traits supply a chestSprite. Without one, icon 2
    // is "UI_treasurechest_2" both before and after the claim.
    const std::string sprite = _traits.chestSprite ? _traits.chestSprite(chestIcon, received)
                                                   : "UI_treasurechest_" + std::to_string(chestIcon);
    icon->SetSprite(ResourcesManager::Instance().GetSpriteVariant(_traits.atlas, sprite));
    return;
  }
  const ResData amount(id, cnt);
  icon->SetSprite(amount.GetIconSprite());
  Show(*group, "Text", true);
  group->Child<LocalizeTextMeshProUGUI>("Text")->SetText(amount.GetTimesStr());
}

std::string_view PassRewardCell::GetAnimClipName(RewardState state) {
  switch (state) {
    case RewardState::Claimable: return "available";
    case RewardState::Received: return "received";
    default: return "lock";
  }
}

void PassRewardCell::ShowLook(RewardState free, RewardState gold) {
  const PassModel& model = Pass().Model();
  const bool reached = free != RewardState::Lock;
  // Marks the last reached level: with levels 1 and 2 reached and 3 not, only cell 2 has it. It
  // also holds at the end of the ladder, because the free state of the id after the last level is
  // always Lock.
  const bool boundary = reached && model.GetFreeRewardState(curConf->Id + 1) == RewardState::Lock;
  Child<Image>("Root/ItemBackground")
      ->SetSprite(ResourcesManager::Instance().GetSpriteVariant(_traits.atlas,
                                                                reached ? kReachedBackground : kAheadBackground));
  Show(OwnNode(), "Root/ItemSplitImage", boundary);
  Child<Animator>("Root/Free")->Play(GetAnimClipName(free));
  Child<Animator>("Root/Gold")->Play(GetAnimClipName(gold));
  Show(OwnNode(), "Root/Gold/UncheckImage", gold == RewardState::Lock);
  Show(OwnNode(), "Root/Free/UncheckImage", free == RewardState::Lock);
  Child<Slider>("Root/SliderBg/Slider")->SetValue(reached ? 1 : 0);
}

// The full drawing of a level, for new data. Beyond ShowLook it sets the parts that depend on the
// win count alone, which a claim or a purchase leaves as they are; RefItemState can therefore skip
// them.
void PassRewardCell::RefRewardState() {
  Child<Slider>("Root/SliderBg/Slider")->SetValue(0);
  const PassModel& model = Pass().Model();
  const RewardState free = model.GetFreeRewardState(curConf->Id);
  const bool reached = free != RewardState::Lock;
  ShowLook(free, model.GetGoldRewardState(curConf->Id));
  // The exact opposite of the boundary in ShowLook, so of ItemSplitImage and ItemSplitImageLine
  // one is shown at a time.
  Show(OwnNode(), "Root/ItemSplitImageLine",
       !(reached && model.GetFreeRewardState(curConf->Id + 1) == RewardState::Lock));
  Show(OwnNode(), "Root/CountBG", reached);
  Show(OwnNode(), "Root/CountBGBule", !reached);
}

void PassRewardCell::RefItemState() {
  // The final chest has a row as well, but its free and gold sides are hidden, and
  // RefreshCyclicBoxShow draws it instead.
  if (!curConf || isLast) return;
  const PassModel& model = Pass().Model();
  ShowLook(model.GetFreeRewardState(curConf->Id), model.GetGoldRewardState(curConf->Id));
}

void PassRewardCell::RefreshCyclicBoxShow() {
  if (!isLast) return;
  // The chest's id is the one after the last level. Locked shows the lock and the first text;
  // claimable a closed box with Tip3; received an open box with Tip4.
  const RewardState box = Pass().Model().GetGoldRewardState(Pass().Model().GetMaxLevel() + 1);
  const Node& root = OwnNode();
  Show(root, "Root3/Lock", box == RewardState::Lock);
  Show(root, "Root3/LeftGroup/DescText", box == RewardState::Lock);
  Show(root, "Root3/LeftGroup/DescText (1)", box != RewardState::Lock);
  if (box != RewardState::Lock) {
    Child<LocalizeTextMeshProUGUI>("Root3/LeftGroup/DescText (1)")
        ->SetText(Localized(box == RewardState::Claimable ? "&key.UI_BattlePass_GoldChest_Tip3"
                                                          : "&key.UI_BattlePass_GoldChest_Tip4"));
  }
  Show(root, "Root3/BoxOpen", box == RewardState::Received);
  Show(root, "Root3/BoxClose", box != RewardState::Received);
  // The offer depends on the purchase alone, not on the box: it disappears on the bought event
  // even while the chest is still locked.
  Show(root, "Root4", !Pass().BuyGoldPass());
}

void PassRewardCell::OnRefresh() {
  if (isTitle) return;
  // Both calls are made for any cell but the title, and each returns at once when the cell is not
  // of its kind.
  RefItemState();
  RefreshCyclicBoxShow();
}

Ref<Node> PassRewardCell::BubbleOf(std::string_view side) const {
  // The limit itself counts as high: at y = −2 or 1 the bubble opens below the reward, at −3 above
  // it.
  const bool below = OwnNode().Position().y >= kBubbleBelowFrom;
  return Child(std::string(side) + (below ? "/BubbleTipTextDown" : "/BubbleTipTextUp"));
}

void PassRewardCell::ShowBubble(Ref<Node> target, std::string_view term) {
  if (!term.empty()) target->Child<LocalizeTextMeshProUGUI>("Text")->SetTerm(term);
  if (parentView) parentView->ShowBubble(target);
}

void PassRewardCell::ShowRewardsBubble(Node& anchor, int claimedType, float offset) {
  // While a preview is open a further tap adds no second one.
  if (!curConf || RewardPreviewController::Get()) return;
  const ResList rewards = claimedType != kFreeReward
                              ? ResData::FromColumns(curConf->GoldRewardID, curConf->GoldRewardNum)
                              : ResData::FromColumns(curConf->NormalRewardId, curConf->NormalRewardNum);
  RewardPreviewController::ShowTip({.rewards = rewards, .node = &anchor, .OffsetY = offset});
}

void PassRewardCell::OnClickFreeBtn() {
  if (!curConf || isLast) return;
  // Only a locked reward leaves this switch and reaches the shake and the hint below.
  switch (Pass().Model().GetFreeRewardState(curConf->Id)) {
    case RewardState::Claimable: return ClaimedFreeReward();
    case RewardState::Received: return;
    case RewardState::Lock: break;
  }
  Child<Animator>("Root/Free/UncheckImage/Image")->Play("shake");
  if (curConf->FreeChestIconId != 0)
    return ShowRewardsBubble(*Child("Root/Free/RewardGroup/Icon"), kFreeReward, kPreviewOffset);
  ShowBubble(BubbleOf("Root/Free"), kNormalRewardTip);
}

void PassRewardCell::OnClickGoldBtn() {
  if (!curConf || isLast) return;
  switch (Pass().Model().GetGoldRewardState(curConf->Id)) {
    case RewardState::Claimable: return ClaimedGoldReward();
    case RewardState::Received: return;
    case RewardState::Lock: break;
  }
  Child<Animator>("Root/Gold/UncheckImage/Image")->Play("shake");
  if (curConf->PayChestIconId > 0)
    return ShowRewardsBubble(*Child("Root/Gold/RewardGroup/Icon"), kGoldReward, kPreviewOffset);
  // The gold side is locked either for want of the gold pass or because the level is not reached.
  // Once the pass is bought only the second reason remains, and the hint is then the same as on
  // the free side.
  ShowBubble(BubbleOf("Root/Gold"), Pass().BuyGoldPass() ? kNormalRewardTip : kGoldRewardTip);
}

void PassRewardCell::ClaimedFreeReward() {
  GuideSubSystem::Instance().FinishCurrent(_traits.freeIconTarget);
  AudioManager::Instance().PlaySound(kClickSound);
  // Held separately from curConf: the claim runs its listeners before it returns, and SetData can
  // give the cell another row. The payout below must still belong to the row that was tapped.
  const RowPtr<PassReward> row = curConf;
  PassActivity& pass = Pass();
  pass.BIClaimRewards(row->Id, kFreeReward);
  // The last argument tells listeners the kind of claim, 1 for the free side and 2 for the gold
  // one, if the traits let the event carry it.
  const ResList paid = pass.Model().ClaimableReward(row->Id, kFreeReward, 1);
  const PassTraits& traits = _traits;
  // Captures the traits and not the cell, so it can run later from the chest window whatever has
  // become of the cell. The level is read when it runs, not when the reward is claimed.
  const auto showHelpGuide = [&traits] {
    const bool atLevelOne = PassActivity::Of(traits).Model().GetCurLvele() == 1;
    GuideSubSystem& guides = GuideSubSystem::Instance();
    if ((!traits.guidesAtLevelOneOnly || atLevelOne) && !guides.isFinished(traits.helpGuide)) {
      guides.Trigger(traits.helpGuide);
    }
  };
  if (row->FreeChestIconId < 1) {
    if (traits.helpGuideAfterPlainClaim) showHelpGuide();
    // The label shows what was paid: a row may list an item without its amount.
    if (paid.empty()) return;
    // `paid` has one entry per id of the row, so once it is known not to be empty,
    // NormalRewardId[0] exists too.
    return pass.FlyItem(Child("Root/Free/RewardGroup/Icon")->Position(), parentView ? &parentView->OwnNode() : nullptr,
                        row->NormalRewardId[0], paid.front().count);
  }
  // For a chest the guide goes along as the callback instead of being triggered here, and
  // helpGuideAfterPlainClaim has no say.
  pass.ShowChestUI(kChestShow, row->FreeChestIconId, paid, showHelpGuide);
}

void PassRewardCell::ClaimedGoldReward() {
  AudioManager::Instance().PlaySound(kClickSound);
  const RowPtr<PassReward> row = curConf;
  PassActivity& pass = Pass();
  pass.BIClaimRewards(row->Id, kGoldReward);
  const ResList paid = pass.Model().ClaimableReward(row->Id, kGoldReward, 2);
  // The same limit by which RefreshItemShow chooses between chest and item, so what opens matches
  // the icon that was tapped. The gold side triggers no guide.
  if (row->PayChestIconId < 1) {
    if (paid.empty()) return;
    return pass.FlyItem(Child("Root/Gold/RewardGroup/Icon")->Position(), parentView ? &parentView->OwnNode() : nullptr,
                        row->GoldRewardID[0], paid.front().count);
  }
  pass.ShowChestUI(kChestShow, row->PayChestIconId, paid, {});
}

void PassRewardCell::OnCyclicClaimButtonClicked() {
  if (!isLast || !curConf) return;
  PassActivity& pass = Pass();
  // Asks by max + 1 but claims by the row's own id below; the two must name the same row.
  switch (pass.Model().GetGoldRewardState(pass.Model().GetMaxLevel() + 1)) {
    case RewardState::Lock: return ShowRewardsBubble(*Child("Root3/BoxClose"), kGoldReward, kChestPreviewOffset);
    case RewardState::Received: return;
    case RewardState::Claimable: break;
  }
  pass.BIClaimRewards(curConf->Id, kGoldReward);
  // The claim is an argument of the call, so the reward is paid, marked and saved before the chest
  // window is asked to show it.
  pass.ShowChestUI(kFinalBoxShow, -1, pass.Model().ClaimableReward(curConf->Id, kGoldReward), {});
}

}  // namespace velmora
