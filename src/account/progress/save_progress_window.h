#pragma once

#include "ui/windows/ui_window.h"

namespace velmora {

// Offers the social sign-ins, each with the reward that the lobby pays for it.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIPopupSaveProgressController : public UIWindowController {
 public:
  // The login window shares these; they need no window.
  static void OnBindFacebookResult(bool success);
  static void OnBindAppleResult(bool success);
  static void SendLoginEvent();

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

 private:
  void ShowAward(std::string_view path, std::string_view settingKey);
};

}  // namespace velmora
