#pragma once

#include "ui/windows/ui_window.h"

namespace velmora {

class Button;
class StorageCommon;

// The switches, the way to the language, support, other games and account deletion, and the player's id.
class UIPopupSetController : public UIWindowController {
 public:
  // The more-games button wears a dot until it is tapped.
  static constexpr char kMoreGameTappedKey[] = "MoreGameBtn";
  // The lobby's settings button wears a dot until the more-games button has been offered here.
  static constexpr char kMoreGameOfferedKey[] = "MoreGameFrist";

  // Whether the player has come far enough to be shown the other games.
  static bool MoreGameUnlocked();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;

 private:
  void RefreshUI();
  void RefreshMoreGame();
  // Closes with the animation, then opens the window at `path`.
  void CloseAndOpen(const char* path);
  void OnFacebookClick();
  void OnAppleClick();
  void OnDeleteClick();

  Ref<Button> _buttonClose;
  Ref<Node> _moreGameButton;
  Ref<Node> _moreGameRedPoint;
  bool isInGame = false;
};

}  // namespace velmora
