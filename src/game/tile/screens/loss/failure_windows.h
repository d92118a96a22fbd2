#pragma once

#include "app/level_enums.h"
#include "framework/events/game_events.h"
#include "game/tile/screens/base/level_popup.h"

namespace velmora {

// A window of the chain that follows a lost or abandoned level. Its arguments are the QuitEnum and, optionally, whether
// the time ran out.
class FailureChainWindow : public LevelPopup {
 protected:
  void OnOpenWindow(const Args& args) override;
  // Back to the level or, after a loss, to the offer of a revive.
  virtual void OnBtnClose();

  QuitEnum quitEnum = QuitEnum::FailedQuit;
  bool isTimeFail = false;
};

// The end of that chain: replay or go home. The activities' own loss windows derive from it.
class UIGameFailedController : public FailureChainWindow {
 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;

  // Binds the buttons.
  virtual void InitView();
  virtual void RefreshView() {}
  virtual void OnBtnReplay();
  virtual void OnExitClick();

  Ref<Button> _closeButton;
  Ref<Button> _replayButton;
  Ref<Button> _lobbyButton;

 private:
  void CheckLevelRush();
  void ShowStreakLosses();
  void OnEnergyWindowClosed();
  void Replay();
};

// Shows how many golden tiles the loss costs.
class UIGameGoldLevelFailedController : public FailureChainWindow {
 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

 private:
  void OnExitClick();
};

// Asks before a dungeon level is abandoned.
class UIGameFailedForDungeonController : public LevelPopup {
 public:
  static constexpr auto kPath = "UIGame/UIGameFailedForDungeon";

 protected:
  void PrivateAwake() override;

 private:
  void OnExitClick();
  void OnBtnClose();
};

// Says that the coins fall short, beside a button to buy more. A payment made while it shows closes it.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UINoMuchCoinController : public UIWindowController {
 public:
  static constexpr auto kPath = "UIGame/UINoMuchCoin";

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;

 private:
  void OnPaymentSuccess(const Game::EventData& event);

  Game::EventAction _onPayment;
};

}  // namespace velmora
