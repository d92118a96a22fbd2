#pragma once

#include <vector>

#include "framework/events/base_event.h"
#include "framework/events/event_dispatcher.h"
#include "liveops/daily/bonus/daily_bonus_model.h"
#include "ui/windows/ui_window.h"

namespace velmora {

// A day of the daily bonus. The seventh keeps its own picture, and a press shows what it holds.
class DailyBonusItem : public Component {
 public:
  void SetData(int day);
  void SetState(DailyBonusModel::BonusState state, int day);

 protected:
  void Awake() override;

 private:
  void OnPressed();

  int dayIndex = 0;
  RoutineHandle _bubble;
};

// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIPopupDailyBonusController : public UIWindowController {
 public:
  using BonusState = DailyBonusModel::BonusState;

  static bool CanShowUI();
  static void Open(const Args& objs = {});
  static Ref<UIPopupDailyBonusController> Open(Action<> closeAction, const Args& objs = {});

  void RefreshUI();
  void CollectButtonClicked();

  int ShowDay = 1;
  BonusState State = BonusState::NotCanClaim;
  Action<> CloseAction;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args&) override { RefreshUI(); }

 private:
  void OnUpdate(const BaseEvent&) { RefreshUI(); }

  std::vector<Ref<DailyBonusItem>> dayItems;
  EventSubscriptions _listening;
};

}  // namespace velmora
