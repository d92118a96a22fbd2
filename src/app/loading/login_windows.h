#pragma once

#include <optional>

#include "app/loading/loading_bar.h"
#include "ui/windows/ui_window.h"

namespace velmora {

// Carries the loading bar on while it logs the player in, and then enters the game whether that has worked or not.
class UILoginController : public UIWindowController {
 public:
  METHODS(UILoginController, OnClickPlayButton, OnClickFacebookButton, OnClickOtherLoginButton);

  void OnClickPlayButton() { AutoPassLogin(); }
  void OnClickFacebookButton();
  void OnClickOtherLoginButton();
  // It cannot be backed out of.
  bool OnBack() override { return true; }

 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void Update() override;

  // False when the last one began only a moment ago.
  bool BeginAttempt();
  void AutoPassLogin();
  void OnLoginResult(bool success);
  void OnProgerssComplete();

  LoadingBar _bar;
  std::optional<float> _lastAttemptTime;
  float _displayProgress = LoadingBar::kHandOver;
  float _toProgress = 0;
};

// Greets the player, and hands over to the home's tutorial.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIPopupWelcomeController : public UIWindowController {
 private:
  void PrivateAwake() override;
  void OnCloseWindow(bool destroy) override;
  void OnButtonPlayButtonClick();
};

}  // namespace velmora
