/*
 * Shows the sign-in days and hands the claim to the model, which owns the states; the items look
 * them up at each refresh. Opening ties each child of the middle group to the row at the same
 * position, then Redraw updates the items, the button and the text. Redraw also runs on the
 * model's update event, so a day that turns while the window is open shows at once. A claim ends
 * in a callback that closes this window.
 */
#include "modes/screw/activities/dailysign/daily_sign_window.h"

#include "configs/global_config_manager.h"
#include "engine/canvas/image.h"
#include "engine/scene/rect_transform.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "framework/utils/time_utils.h"
#include "framework/utils/utils.h"
#include "ui/localization/duration_texts.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora::ScrewScripts {
namespace {

// A reward kept for a time, such as unlimited lives, shows its length.
constexpr int kTimedReward = 4;

DailySignModel& Model() { return DailySignModel::Instance(); }

}  // namespace

void DailySignItem::SetData(const RowPtr<DailySignRows::DailySign>& row) {
  if (!row) return;
  _data = row;
  RefreshUI();
}

void DailySignItem::RefreshUI() {
  // Redraw also reaches items beyond the last row, which never got any data.
  if (!_data) return;
  const int day = _data->Day;
  const BonusState state = Model().GetState(day);
  Node& node = *GetNode();
  node.Find("FinishGroup")->SetActive(state == BonusState::Claimed);
  // The next day is marked even while it waits for its date; the effect inside the group is added
  // only once it can be claimed.
  node.Find("SelectGroup")->SetActive(Model().IsCurDayItem(day));
  node.Find("SelectGroup/SelectEffect")->SetActive(state == BonusState::CanClaim);
  FitTitle(state == BonusState::CanClaim);
  rewardDatas = DailySignModel::GetRewardData(*_data);
  node.Child<LocalizeTextMeshProUGUI>("TextTitle/Text")->SetText(Localized(fmt::format("UI_daily_sign_tittle{}", day)));
  const Ref<Node> slots = node.Find("ItemRoot");
  for (int i = 0; i < slots->ChildCount(); ++i) {
    const Ref<Node> slot = slots->ChildAt(i);
    // The prefab's slots set how many rewards are drawn: with four slots and two rewards, the last
    // two slots are hidden.
    if (i >= static_cast<int>(rewardDatas.size())) {
      slot->SetActive(false);
      continue;
    }
    const ResData& reward = rewardDatas[i];
    slot->Child<Image>("Icon")->SetSprite(reward.GetIconSprite());
    // The count of a timed reward is a length of time and is written as one. A reward without a
    // table row falls back to the plain number.
    const auto row = GlobalConfigManager::Instance().GetTableReward(static_cast<int>(reward.id));
    slot->Child<LocalizeTextMeshProUGUI>("TextCount")
        ->SetText(row && row->type == kTimedReward ? TimeUtils::GetTimeString(reward.count, true)
                                                   : CommonUtils::FormatNumber(reward.count));
    slot->SetActive(true);
  }
}

// The title takes the day's width, which "Giorno 1" needs at its size, but for the gift on the corner of the day to
// claim, which it leaves clear.
void DailySignItem::FitTitle(bool besideTheGift) {
  constexpr float kSide = 12, kBesideGift = 47;
  RectTransform& title = *GetNode()->Find("TextTitle/Text")->GetRect();
  title.SetOffsetMin({kSide, title.OffsetMin().y});
  // The right offset is negative to pull that edge inwards, by 12 normally and by 47 beside the
  // gift. The vertical offsets stay as they are.
  title.SetOffsetMax({besideTheGift ? -kBesideGift : -kSide, title.OffsetMax().y});
}

void UIPopupDailySignController::Open(bool isReOpen) {
  UIManager::Instance().OpenHomeWindow(SMUINameConst::UIPopupDailySign, {isReOpen});
}

void UIPopupDailySignController::PrivateAwake() {
  OnClick("Root/UIBg/ButtonClose", [this] { OnClose(); });
  OnClick("Root/ButtonGroup/ButtonClaim", [this] { OnClaim(); });
  // Both start hidden, so neither shows before Redraw has chosen between them.
  Child("Root/ButtonGroup/ButtonClaim")->SetActive(false);
  Child("Root/ButtonGroup/FinishText")->SetActive(false);
  _listening.Add(EventEnum::ON_DAILY_SIGN_UPDATE, Bind(this, &UIPopupDailySignController::Redraw));
}

void UIPopupDailySignController::OnOpenWindow(const Args& args) {
  if (args.Has(0)) isReOpen = args.Get<bool>(0);
  dayItems.clear();
  const auto& rows = Model().DailySignDatas();
  const Ref<Node> days = Child("Root/MiddleGroup");
  for (int i = 0; i < days->ChildCount(); ++i) {
    const Ref<DailySignItem> item = days->ChildAt(i)->GetOrAdd<DailySignItem>();
    if (i < static_cast<int>(rows.size())) item->SetData(rows[i]);
    dayItems.push_back(item);
  }
  Redraw();
}

void UIPopupDailySignController::Redraw() {
  for (const Ref<DailySignItem>& item : dayItems) {
    if (item) item->RefreshUI();
  }
  SetText("Root/ButtonGroup/FinishText",
          Localized(Model().CollectAll() ? "UI_daily_sign_text2" : "UI_daily_sign_title_claimed_text"));
  const bool claimable = Model().HasCanClaimReward();
  Child("Root/ButtonGroup/ButtonClaim")->SetActive(claimable);
  Child("Root/ButtonGroup/FinishText")->SetActive(!claimable);
}

void UIPopupDailySignController::OnClose() {
  // The close button and the claim's callback both end here; the exchange lets only the first of
  // them start the closing animation.
  if (std::exchange(_closing, true)) return;
  CloseWithAnimator([] {});
}

void UIPopupDailySignController::OnClaim() {
  if (_closing) return;
  // The model calls back before OnClaimed returns, so the window is already closing when another
  // tap could arrive. Without a row for the day the callback never runs and the window stays open.
  Model().OnClaimed(Guard(this, [this] { OnClose(); }));
}

}  // namespace velmora::ScrewScripts
