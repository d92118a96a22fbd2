#pragma once

#include "ui/windows/ui_window.h"

namespace velmora {

// Shows the server's announcement, with a button that leads to the store.
class UIPopupNewEventController : public UIWindowController {
 protected:
  void PrivateAwake() override;
  void OnDestroy() override;

 private:
  void OnCloseClick() { CloseWithAnimator(); }
  void OnUpdateClick();
};

}  // namespace velmora
