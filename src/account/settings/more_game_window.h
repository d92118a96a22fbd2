#pragma once

#include <string>

#include "ui/windows/ui_window.h"

namespace velmora {

// Shows another game of ours and leads to its page in the store.
class UIPopupMoreGameController : public UIWindowController {
 public:
  // The store's app, or its web page when no store app takes the link.
  void TryOpenAndroidStores() const;
  void OpeniOSStore() const;

 protected:
  void PrivateAwake() override;

 private:
  std::string androidPackageName;
  std::string iOSAppId;
};

}  // namespace velmora
