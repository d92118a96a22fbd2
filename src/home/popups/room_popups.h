#pragma once

#include "ui/windows/ui_window.h"

namespace velmora {

// Offers the next room, whose id it is opened with.
class UIUnlockRoomController : public UIWindowController {
 private:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnUnlockClick();

  int _roomId = -1;
};

// Invites the player to win a level in order to unlock more.
class UIPopupUnlockController : public UIWindowController {
 public:
  static void ShowUI();

 private:
  void PrivateAwake() override;
};

// A bare close button over a view of the room.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class CloseRoomViewController : public UIWindowController {
 public:
  Action<> onCloseAction;

 private:
  void PrivateAwake() override;
  void OnCloseClick();
};

}  // namespace velmora
