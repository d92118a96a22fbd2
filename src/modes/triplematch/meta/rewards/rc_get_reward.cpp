/*
 * Shows won items in the window's slots and credits them to the player at most once per opening.
 * Opening resets the paid flag, fills the slots and wires both buttons. The claim button only
 * plays the opening; continue pays, flies the items, runs the close action, saves and then closes.
 * The close handler goes through the same payment and close action, so the paid flag and the
 * emptied action keep a second pass from granting anything twice.
 */
#include "modes/triplematch/meta/rewards/rc_get_reward.h"

#include <fmt/format.h>

#include <utility>

#include "economy/items/item_model.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "framework/events/event_dispatcher.h"
#include "modes/triplematch/core/events.h"
#include "modes/triplematch/core/model/rc_model.h"
#include "network/kept_claims.h"
#include "ui/triplematch/ui_manager_for_rc_only.h"

namespace velmora {

template <class T>
Ref<T> RcGetReward::OpenAs(std::string_view path, std::shared_ptr<RcGetRewardPars> data) {
  return UIManagerForRcOnly::Instance().OpenWindow<T>(path, std::move(data));
}

Ref<RcGetReward> RcGetReward::Open(std::shared_ptr<RcGetRewardPars> data) {
  return OpenAs<RcGetReward>(kPath, std::move(data));
}
Ref<RcGetStarsReward> RcGetStarsReward::Open(std::shared_ptr<RcGetRewardPars> data) {
  return OpenAs<RcGetStarsReward>(kPath, std::move(data));
}
Ref<RcGetGradeReward> RcGetGradeReward::Open(std::shared_ptr<RcGetRewardPars> data) {
  return OpenAs<RcGetGradeReward>(kPath, std::move(data));
}

void RcGetReward::PrivateAwake() {
  ClaimButton = Find<Button>("Root/ClaimButton");
  continueButton = Find<Button>("Root/ContinueButton");
  RewardRoot = Find("Root/RewardGroup/Root");
}

void RcGetReward::OnOpenWindow(const UIWindowDataPtr& data) {
  if (hasBox()) RcModel::Instance().PlaySound("Yx_Reward");
  ParsData = std::dynamic_pointer_cast<RcGetRewardPars>(data);
  // Missing data, or data of another type, becomes empty parameters, so that the code below can
  // read ParsData without a test.
  if (!ParsData) ParsData = std::make_shared<RcGetRewardPars>();
  _paid = false;
  std::vector<Ref<Node>> slots;
  for (int i = 1; i <= 5; ++i) {
    const Ref<Node> slot = RewardRoot ? RewardRoot->Find(fmt::format("UICommonItem{0}", i)) : nullptr;
    if (slot) slot->SetActive(false);
    // A slot the layout lacks is still pushed, as null, so that slot number i stays at index i - 1
    // for the lookups below.
    slots.push_back(slot);
  }
  const size_t n = ParsData->itemDatas.size();
  // One item takes slot 3, two take 2 and 4, three take 1, 3 and 5. Items past the third get no
  // view, though payment takes the whole list.
  const std::vector<int> chosen = n == 1   ? std::vector<int>{3}
                                  : n == 2 ? std::vector<int>{2, 4}
                                           : std::vector<int>{1, 3, 5};
  _itemViews.clear();
  for (const int place : chosen) {
    if (slots[place - 1]) slots[place - 1]->SetActive(true);
  }
  for (size_t i = 0; i < n && i < chosen.size(); ++i) {
    const Ref<Node>& slot = slots[chosen[i] - 1];
    if (!slot) continue;
    const Ref<RcItemView> view = slot->GetOrAdd<RcItemView>();
    view->Refresh(RcItemViewPars(ParsData->itemDatas[i]));
    _itemViews.push_back(view);
  }
  if (ClaimButton) {
    // Cleared first, because a repeated opening would otherwise add a second handler and run each
    // click twice.
    ClaimButton->onClick.Clear();
    ClaimButton->onClick += Bind(this, &RcGetReward::ClaimOnClick);
  }
  if (continueButton) {
    continueButton->onClick.Clear();
    continueButton->onClick += Bind(this, &RcGetReward::ContinueOnClick);
  }
}

void RcGetReward::ClaimOnClick() {
  if (ClaimButton) ClaimButton->SetInteractable(false);
  if (const Ref<Animator> animator = WindowAnimator()) animator->Play("claim");
  RcModel::Instance().PlaySound("Yx_Reward_open");
}

void RcGetReward::ContinueOnClick() {
  if (!ParsData) return;
  PayOnce();
  if (ParsData->fly) {
    for (const Ref<RcItemView>& view : _itemViews) {
      if (view) view->Fly();
    }
  }
  // The claim is recorded with the payment, not after the close animation, so that no save falls between them; both
  // are on the disk before the items fly.
  if (ParsData->closeAction) std::exchange(ParsData->closeAction, {})();
  KeptClaims::SaveWithProfile();
  CloseWindowWithinUIMgr(true, true);
}

bool RcGetReward::PayOnce() {
  // With autoAddReward off, the test ends before the exchange and _paid stays false. Otherwise the
  // exchange sets the flag and yields its old value: false on the first call, which pays, and true
  // on a later one, which returns.
  if (!ParsData->autoAddReward || std::exchange(_paid, true)) return false;
  ItemModel::Instance().PayAndGetAll(ParsData->itemDatas, ParsData->itemChangeReasonArgs, /*dispatchEvent=*/false);
  return true;
}

// The close action records the claim, so a window closed another way (cleared with every window as the lobby is left
// or the game goes back to its login) pays its items as it answers, and keeps both on the disk at once, as continue
// does.
void RcGetReward::OnCloseWindow(bool destroy) {
  if (!ParsData) return;
  bool claimed = PayOnce();
  // The payment was made without events, so listeners learn of the new amounts here; with fly set,
  // this window sends none.
  if (ParsData->autoAddReward && !ParsData->fly) {
    for (const RcItemData& item : ParsData->itemDatas)
      EventDispatcher::Instance().DispatchEventImmediately(GameItemChangeEvent(item.id));
  }
  if (ParsData->closeAction) {
    // The action is taken out before it runs, so a close started from inside it finds none left to
    // run.
    std::exchange(ParsData->closeAction, {})();
    claimed = true;
  }
  if (claimed) KeptClaims::SaveWithProfile();
}

}  // namespace velmora
