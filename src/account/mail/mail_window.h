#pragma once

#include <optional>

#include "account/mail/mail_data_model.h"
#include "ui/windows/ui_window.h"

namespace velmora {

// Shows one unread mail with its rewards, and claims it.
class UIPopupMailController : public UIWindowController {
 public:
  // Opens the first unread mail, if there is one.
  static bool CanShowUI();

  void SetData(SystemMail mail);

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;

 private:
  void OnClaimClick();

  std::optional<SystemMail> _mail;
  Ref<Node> _itemTemplate;
  bool isClickClaim = false;
};

}  // namespace velmora
