#pragma once

#include "ui/windows/ui_window.h"

namespace velmora {

class Button;

// Asks whether the player really wants the account deleted, and sends the request to support. It counts as made only
// once the server has it.
class UIPopupDeleteNoticeConfirmationController : public UIWindowController {
 public:
  // The automatic support message that asks for the account's deletion.
  static constexpr int kDeletionMessageId = 5;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

 private:
  void OnCloseClick();
  void OnConfirmClick();

  Ref<Button> _buttonClose;
  Ref<Button> _buttonConfirm;
};

// Tells the player that the deletion request is being handled.
class UIPopupDeleteNoticeController : public UIWindowController {
 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

 private:
  void OnCloseClick();

  Ref<Button> _buttonClose;
};

}  // namespace velmora
