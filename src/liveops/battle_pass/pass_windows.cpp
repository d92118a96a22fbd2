#include "liveops/battle_pass/pass_windows.h"

#include <string>
#include <utility>

#include "assets/resources_manager.h"
#include "configs/global_config_manager.h"
#include "configs/rows/global_rows.h"
#include "economy/items/item_model.h"
#include "economy/utils/time_texts.h"
#include "economy/wallet/res_data.h"
#include "engine/animation/animator.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "framework/events/base_event.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/item_events.h"
#include "framework/utils/utils.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_ports.h"
#include "liveops/core/activities/activity_clock.h"
#include "network/kept_claims.h"
#include "shop/core/shop_model.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

// Where the purchase window shows a gold reward, by the `type` of its row in the rewards table.
constexpr int kFixedIconSlot = 2, kIconSlot = 1, kTimedSlot = 4;
constexpr auto kClickSound = "sfx_button_m";

void Write(const Node& root, std::string_view path, std::string_view text) {
  root.Child<LocalizeTextMeshProUGUI>(path)->SetText(text);
}

}  // namespace

PassActivity& PassBuyWindow::Pass() const { return PassActivity::Of(_traits); }

void PassBuyWindow::PrivateAwake() {
  OnClick("Root/CloseButton", Bind(this, &PassBuyWindow::OnCloseButtonClicked));
  OnClick("Root/ConfirmButton", Bind(this, &PassBuyWindow::OnConfirmButtonClicked), /*playAudio=*/false);
  Pass().BIOpenBuyGoldenTicket();
}

Routine CountDownToEnd(Ref<UIWindowController> window, Ref<LocalizeTextMeshProUGUI> text, const PassActivity& pass) {
  // What the window shows belongs to its run: once the next starts, which a clock moved far ahead may bring between
  // two seconds, the window leaves for the entrance, which shows that one.
  constexpr int64_t kLaterRunMs = 5000;
  const auto endOfRun = [&pass] { return static_cast<int64_t>(ActivityClock::Now()) + pass.GetActivityLeftTime(); };
  const auto show = [&] {
    if (text) text->SetText(pass.GetLeftOrEndText());
  };
  const int64_t end = endOfRun();
  while (pass.GetActivityLeftTime() > 0) {
    if (endOfRun() > end + kLaterRunMs) {
      if (window) window->CloseWindowWithinUIMgr();
      co_return;
    }
    show();
    co_await Seconds(1);
  }
  show();
  while (pass.GetActivityLeftTime() <= 0) co_await Seconds(1);
  if (window) window->CloseWindowWithinUIMgr();
}

void PassBuyWindow::OnOpenWindow(const Args&) {
  shopId = Pass().GetShopId();
  Child("Root/TagReward")->SetActive(false);
  const std::string price = _traits.price ? _traits.price(shopId) : ShopModel::Instance().GetPrice(shopId);
  Write(OwnNode(), "Root/ConfirmButton/Text", price);
  // A button with a plain price label shows that one.
  if (Find("Root/ConfirmButton/PriceText")) {
    Write(OwnNode(), "Root/ConfirmButton/PriceText", price);
    Child("Root/ConfirmButton/Text")->SetActive(false);
  }
  RefreshRewardUI();
  if (_traits.countsDownToEnd) {
    StartRoutine(CountDownToEnd(this, Child<LocalizeTextMeshProUGUI>("Root/TimeGroup/Text"), Pass()));
  } else {
    // The time is written each frame in its own format; the window still leaves at the next run.
    StartRoutine(CountDownToEnd(this, nullptr, Pass()));
    Update();
  }
  if (_listening.Empty()) _listening.Add(_traits.paidEvent, Bind(this, &PassBuyWindow::OnBuySuccess));
}

void PassBuyWindow::RefreshRewardUI() {
  const Ref<Node> item = Child("Root/Main/RewardGroup/Item1");
  item->SetActive(false);
  if (const Ref<Node> slots = Find("Root/Main/RewardGroup_New")) return FillRewardSlots(*slots);
  const Node& root = OwnNode();
  for (const auto& [id, amount] : Pass().Model().GetGoldRewards()) {
    const ResData reward(id, amount);
    const auto row = GlobalConfigManager::Instance().GetTableReward(id);
    switch (row ? row->type : 0) {
      case kFixedIconSlot:
        Write(root, "Root/Main/ShowGroup/ShowItem1/NumberText", "x" + CommonUtils::FormatNumber(amount));
        break;
      case kIconSlot:
        Write(root, "Root/Main/ShowGroup/ShowItem3/Tips/NumberText (1)", "x" + CommonUtils::FormatNumber(amount));
        Child<Image>("Root/Main/ShowGroup/ShowItem3/Icon")->SetSprite(reward.GetIconSprite());
        break;
      case kTimedSlot:
        Write(root, "Root/Main/ShowGroup/ShowItem4/Tips/NumberText (1)", reward.GetNumStr());
        Child<Image>("Root/Main/ShowGroup/ShowItem4/Icon")->SetSprite(reward.GetIconSprite());
        break;
      default: {
        const Ref<Node> copy = item->Clone(item->Parent());
        copy->SetActive(true);
        Write(*copy, "NumberText", reward.GetTimesStr());
        copy->Child<Image>("Icon")->SetSprite(reward.GetIconSprite());
      }
    }
  }
}

// The k-th slot shows the k-th summed gold reward; slots beyond them hide, and rewards beyond the slots are not shown.
void PassBuyWindow::FillRewardSlots(Node& slots) {
  const auto rewards = Pass().Model().GetGoldRewards();
  auto next = rewards.begin();
  for (int k = 0; k < slots.ChildCount(); ++k) {
    Node& slot = *slots.ChildAt(k);
    slot.SetActive(next != rewards.end());
    if (next == rewards.end()) continue;
    const ResData reward(next->first, next->second);
    slot.Child<Image>("Icon")->SetSprite(reward.GetIconSprite());
    Write(slot, "NumberText", reward.GetTimesStr());
    slot.Child("Tips")->SetActive(false);
    ++next;
  }
  slots.SetActive(true);
}

void PassBuyWindow::Update() {
  if (_traits.countsDownToEnd) return;
  // Past the pass's end, it says so rather than a time run out.
  const int64_t left = Pass().GetActivityLeftTime();
  Write(OwnNode(), "Root/TimeGroup/Text",
        left > 0 ? CommonUtils3::FormatPropItemTime(left, true) : Pass().GetLeftOrEndText());
}

void PassBuyWindow::OnConfirmButtonClicked() {
  AudioManager::Instance().PlaySound(kClickSound);
  if (Pass().IsShowEntrance()) {
    if (_traits.purchase) {
      _traits.purchase(shopId, &OwnNode());
    } else {
      ShopModel::Instance().Purchase(shopId, std::nullopt, &OwnNode());
    }
    Pass().BIGoldpassPurchase();
    return;
  }
  CloseWindowWithinUIMgr();
  EventDispatcher::Instance().DispatchEvent(_traits.events.buyFailed);
}

void PassBuyWindow::OnCloseButtonClicked() {
  if (_traits.closesAtOnce) return CloseWindowWithinUIMgr();
  CloseWithAnimator();
}

void PassBuyWindow::OnBuySuccess(const BaseEvent& evt) {
  if (evt.datas.Size() < 3 || !evt.datas[0].Is<RowPtr<TableShop>>()) return;
  if (evt.datas[0].Get<RowPtr<TableShop>>()->id != shopId) return;
  Child<Button>("Root/ConfirmButton")->SetInteractable(false);
  CloseWindowWithinUIMgr();
}

void PassPermitWindow::PrivateAwake() {
  OnClick("PiggyBankHelp/ButtonClose", Bind(this, &PassPermitWindow::OnCloseButton));
}

void PassPermitWindow::OnCloseButton() {
  if (_time <= 0) CloseWithAnimator();
}

Ref<UIGoldPassRewardController> UIGoldPassRewardController::Open(std::shared_ptr<ACBattlePassGetRewardPars> data) {
  return Open(std::move(data), kBattlePass.layouts.reward);
}

Ref<UIGoldPassRewardController> UIGoldPassRewardController::Open(std::shared_ptr<ACBattlePassGetRewardPars> data,
                                                                 std::string_view layout) {
  UIManager::Instance().AddWindowMeta(layout, UIWindowLayer::Normal, UIWindowType::Normal);
  return UIManager::Instance().OpenWindow<UIGoldPassRewardController>(layout, {std::move(data)});
}

std::vector<int> UIGoldPassRewardController::ShowOrder(int count) {
  static const std::vector<int> kOrders[] = {
      {}, {1}, {2, 3}, {1, 2, 3}, {4, 5, 6, 7}, {1, 2, 3, 5, 6}, {2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7},
  };
  return count >= 0 && count < static_cast<int>(std::size(kOrders)) ? kOrders[count] : kOrders[7];
}

void UIGoldPassRewardController::OnOpenWindow(const Args& args) {
  constexpr int kSlots = 7;
  ParsData = args.Size() > 0 ? args[0].Get<std::shared_ptr<ACBattlePassGetRewardPars>>() : nullptr;
  if (!ParsData) ParsData = std::make_shared<ACBattlePassGetRewardPars>();
  _paid = false;
  const auto slot = [this](int n) { return Child("Root/RewardGroup/Root/UICommonItem" + std::to_string(n)); };
  for (int n = 1; n <= kSlots; ++n) slot(n)->SetActive(false);
  const std::vector<int> order = ShowOrder(static_cast<int>(ParsData->itemDatas.size()));
  ItemViews.clear();
  for (size_t i = 0; i < order.size() && i < ParsData->itemDatas.size(); ++i) {
    const Ref<Node> view = slot(order[i]);
    view->SetActive(true);
    passTripleMatch->ShowItem(*view, ParsData->itemDatas[i].id, ParsData->itemDatas[i].cnt);
    ItemViews.push_back(view);
  }
  if (Ref<Node> claim; TryGetItem("Root/ClaimButton", claim))
    OnClick("Root/ClaimButton", Bind(this, &UIGoldPassRewardController::ClaimOnClick));
  if (Ref<Node> next; TryGetItem("Root/ContinueButton", next)) {
    OnClick("Root/ContinueButton", Bind(this, &UIGoldPassRewardController::ContinueOnClick));
  }
  SetBoxSprite(ParsData->boxType);
}

void UIGoldPassRewardController::SetBoxSprite(int boxType) {
  const std::string grade = std::to_string(boxType);
  auto& resources = ResourcesManager::Instance();
  const auto set = [&](std::string_view path, const std::string& sprite) {
    Child<Image>(path)->SetSprite(resources.GetSpriteVariant(ParsData->atlas, sprite));
  };
  set("Root/BoxGroup/Grade", "UI_treasurechest_grade_" + grade);
  set("Root/BoxGroup/GradeOn", "UI_treasurechest_gradeon_" + grade);
  set("Root/BoxGroup/GradeOff", "UI_treasurechest_gradeoff_" + grade);
  set("Root/BoxGroup/GradeMask", "UI_treasurechest_msak_" + grade);
}

void UIGoldPassRewardController::ClaimOnClick() {
  Child<Button>("Root/ClaimButton")->SetInteractable(false);
  if (const Ref<Animator> animator = OwnNode().Get<Animator>()) animator->Play("claim");
  passTripleMatch->PlaySound("Yx_Reward_open");
}

void UIGoldPassRewardController::ContinueOnClick() {
  if (!ParsData) return;
  PayOnce();
  if (ParsData->fly) {
    for (size_t i = 0; i < ItemViews.size(); ++i) {
      if (ItemViews[i]) passTripleMatch->FlyItem(*ItemViews[i], ParsData->itemDatas[i].id, ParsData->itemDatas[i].cnt);
    }
  }
  // The claim is recorded with the payment rather than after the close animation, and both are on the disk before the
  // items are seen arriving: no save falls between them, and a game ended then has the reward once.
  if (ParsData->closeAction) std::exchange(ParsData->closeAction, {})();
  KeptClaims::SaveWithProfile();
  CloseWindowWithinUIMgr();
}

bool UIGoldPassRewardController::PayOnce() {
  if (!ParsData->autoAddReward || std::exchange(_paid, true)) return false;
  ItemModel::Instance().PayAndGetAll(ParsData->itemDatas, ParsData->itemChangeReasonArgs, /*dispatchEvent=*/false);
  return true;
}

// The close action records the claim, so the rewards are paid with it however the window goes: by its continue button
// (which the back key presses once the box is open), or cleared with every window on a return to the login. Each
// opening pays and answers once, and what a close other than continue's pays and marks is on the disk at once too.
void UIGoldPassRewardController::OnCloseWindow(bool) {
  if (!ParsData) return;
  bool claimed = PayOnce();
  const std::shared_ptr<ACBattlePassGetRewardPars> pars = std::exchange(ParsData, nullptr);
  if (pars->autoAddReward && !pars->fly) {
    for (const RcItemData& item : pars->itemDatas) passTripleMatch->ItemChanged(item.id);
  }
  if (pars->closeAction) {
    pars->closeAction();
    claimed = true;
  }
  if (claimed) KeptClaims::SaveWithProfile();
}

}  // namespace velmora
