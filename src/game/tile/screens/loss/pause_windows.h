#pragma once

#include "game/tile/screens/base/level_popup.h"

namespace velmora {

// What both pause windows have: the switches for music, sounds and vibration, and the level resuming when they close.
class PauseWindowBase : public LevelPopup {
 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;

 private:
  void ShowSwitches();
};

// Pauses the level and lets the player go on or give up.
class UIPopupPauseController : public PauseWindowBase {
 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

 private:
  void OnContinueClick();
  void OnCloseClick();
  void OnHomeClick();
};

// The plainer form, whose home button leaves the level without asking.
class UIGamePauseController : public PauseWindowBase {
 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

 private:
  void OnHomeClick();
};

}  // namespace velmora
