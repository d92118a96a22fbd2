/*
 * Draws the seven-day bonus window and its cells from the states that DailyBonusModel reports. On
 * opening and on every UpdateDailyBonus event, the controller asks for all seven states, keeps one
 * day with its state in ShowDay and State, and gives that pair to the cells, which work out their
 * own look from it. The collect button acts on the same kept pair. Titles, icons and amounts are
 * filled in once, when the window wakes.
 */
#include "liveops/daily/bonus/daily_bonus_views.h"

#include <fmt/format.h>

#include "configs/global_config_manager.h"
#include "economy/wallet/user_data.h"
#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/data/format.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "home/lobby/lobby_helpers.h"
#include "ui/audio/audio_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/localization/localize_text.h"
#include "ui/windows/ui_manager.h"
#include "ui/windows/window_names.h"

namespace velmora {
namespace {

DailyBonusModel& Model() { return DailyBonusModel::Instance(); }

}  // namespace

void DailyBonusItem::Awake() {
  if (const auto button = Get<Button>()) button->onClick.Add(Guard(this, [this] { OnPressed(); }));
}

void DailyBonusItem::SetData(int day) {
  if (day > DailyBonusModel::DailyDays) return;
  dayIndex = day;
  Child<LocalizeTextMeshProUGUI>("Card/Title")
      ->SetText(LocalizationManager::Instance().GetLocalizedStringWithFormat("UI_sign_day", day));
  // The seventh cell takes only its title from here; its picture and text stay as the layout has
  // them.
  if (day == DailyBonusModel::DailyDays) return;
  const auto row = GlobalConfigManager::Instance().GetTableDailyBonus(day);
  if (!row) return;
  const SpritePtr icon = UserData::GetResourceIcon(row->itemId);
  const std::string amount = "x" + FormatValue(row->itemNum, "N0");
  // Both looks get the icon and amount up front, so SetState only has to switch between them.
  for (const auto look : {"ButtonCanReceive", "NormalGroup"}) {
    Child<Image>(fmt::format("{}/Icon", look))->SetSprite(icon);
    Child<LocalizeTextMeshProUGUI>(fmt::format("{}/Text", look))->SetText(amount);
  }
}

// The day passed in is the one the window shows, not this cell's own. With day 3 and CanClaim,
// cell 3 shows the large button, cells 1 and 2 the finish mark, and cells 4 to 7 stay plain.
void DailyBonusItem::SetState(DailyBonusModel::BonusState state, int day) {
  const bool large = day == dayIndex && state == DailyBonusModel::BonusState::CanClaim;
  Child("ButtonCanReceive")->SetActive(large);
  Child("NormalGroup")->SetActive(!large);
  Child("NormalGroup/FinishGroup")->SetActive(dayIndex < day);
}

void DailyBonusItem::OnPressed() {
  constexpr float kBubbleSeconds = 2;
  if (dayIndex != DailyBonusModel::DailyDays) return;
  Child("UIBoubble")->SetActive(true);
  // A second press drops the earlier timer, so the bubble stays for two full seconds after the
  // last press.
  StopRoutine(_bubble);
  _bubble = CallAfter(kBubbleSeconds, Guard(this, [this] { Child("UIBoubble")->SetActive(false); }));
}

bool UIPopupDailyBonusController::CanShowUI() {
  if (!Model().CheckIsHaveCanClaim() || !Model().IsOpen()) return false;
  UIManager::Instance().OpenHomeWindow(UINameConst::UIPopupDailyBonus);
  return true;
}

void UIPopupDailyBonusController::Open(const Args& objs) {
  UIManager::Instance().OpenHomeWindow(UINameConst::UIPopupDailyBonus, objs);
}

Ref<UIPopupDailyBonusController> UIPopupDailyBonusController::Open(Action<> closeAction, const Args& objs) {
  const auto window =
      UIManager::Instance().OpenHomeWindow(UINameConst::UIPopupDailyBonus, objs).As<UIPopupDailyBonusController>();
  if (window) window->CloseAction = std::move(closeAction);
  return window;
}

void UIPopupDailyBonusController::PrivateAwake() {
  OnClick("Root/ButtonGroup/ButtonWatch", [](Ref<Node>) {});
  Child("Root/ButtonGroup/ButtonLoad");
  OnClick("Root/ButtonGroup/ButtonCollect", [this](Ref<Node>) { CollectButtonClicked(); }, false);
  OnClick("Root/UIBg/ButtonClose", [this](Ref<Node>) { CloseWindowWithinUIMgr(); });
  const Ref<Node> cells = Child("Root/MiddleGroup");
  for (int i = 0; i < cells->ChildCount(); ++i) {
    const auto item = cells->ChildAt(i)->GetOrAdd<DailyBonusItem>();
    // Cells are numbered by their order in the layout: child 0 is day 1.
    item->SetData(i + 1);
    dayItems.push_back(item);
  }
  _listening.Add(EventEnum::UpdateDailyBonus, Bind(this, &UIPopupDailyBonusController::OnUpdate));
}

void UIPopupDailyBonusController::RefreshUI() {
  ShowDay = 1;
  State = BonusState::NotCanClaim;
  // The loop runs to the end, so the last matching day wins. With no match, day 1 and NotCanClaim
  // remain, and no cell looks large or finished.
  for (int day = 1; day <= DailyBonusModel::DailyDays; ++day) {
    const BonusState state = Model().GetDailyBonusState(day);
    if (state == BonusState::CanClaim || state == BonusState::NextDayCanClaim) {
      ShowDay = day;
      State = state;
    }
  }
  for (const auto& item : dayItems) item->SetState(State, ShowDay);
}

void UIPopupDailyBonusController::CollectButtonClicked() {
  AudioManager::Instance().PlaySound("sfx_button_m");
  if (State != BonusState::CanClaim) return;
  if (Model().ClaimBonus(ShowDay, false, 1)) return CloseWindowWithinUIMgr();
  // A refused claim leaves the window open and reads the states again.
  RefreshUI();
}

}  // namespace velmora
