#pragma once

#include "framework/events/game_events.h"
#include "ui/windows/ui_window.h"

namespace velmora {

// Shows how full the bank is, and sells it or empties it for ads.
class UIPopupPigBankController : public UIWindowController {
 public:
  static constexpr auto kPath = "UIGame/UIPopupPigBank";

  // On the way home: once when the bank can first be emptied, and then now and again while it is full.
  static bool CanShowUI();
  // Breaks the bank open, calls back, and closes. The callback comes even if the window has gone by then.
  void PlayBoxOpen(Action<> callback);
  void RefreshAdTimes();
  void OnFlyRewardStart() { SetActive(false); }
  void OnFlyRewardEnd();

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args&) override { Refresh(); }
  void OnCloseWindow(bool destroy) override;

  void Refresh();
  void ShowProgress();
  void ShowPurchase();
  Routine CountDown();
  Routine FollowAd();
  void OnHelpClick();
  void OnAdClick();
  void OnBuyClick();

  Ref<Node> _panel;
  RoutineHandle _countdown;
  RoutineHandle _adWatch;
};

// Shows what the bank holds as a prize.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class PiggyBankRewardController : public UIWindowController {
 public:
  static constexpr auto kPath = "UIGame/PiggyBankReward";

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
};

// Explains that the bank fills by winning levels, and offers the next one.
class UIPopupNoPigCoinController : public UIWindowController {
 public:
  static constexpr auto kPath = "Home/UIPopupNoPigCoin";

 private:
  void PrivateAwake() override;
};

NAMED_ENUM(M3PigBankState, Section0, Section1, Section2, Section3);

// The bank in small, for the level screen.
class UIGameMainPigBank : public Component {
 public:
  static constexpr auto ANI_PIG_EMPTY = "Empty";
  static constexpr auto ANI_PIG_AWARD = "PigBank";
  static constexpr auto ANI_PIG_FULL = "PigBankFull";

  M3PigBankState m_PigState = M3PigBankState::Section0;
  FIELDS(UIGameMainPigBank, m_PigState);

  void Init();

 private:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnAward(const Game::EventData& award);
  void OnBtnPigBank();
};

}  // namespace velmora
