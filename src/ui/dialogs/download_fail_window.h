#pragma once

#include "ui/windows/ui_window.h"

namespace velmora {

struct UIPopupDownLoadFailErroData {
  Action<> OKCallback;
  Action<> CloseCallback;
};

// Tells the player that some content cannot be fetched.
class UIPopupDownLoadFailController : public UIWindowController {
 public:
  static Ref<UIPopupDownLoadFailController> Open(UIPopupDownLoadFailErroData data = {});
  void SetData(UIPopupDownLoadFailErroData data) { _data = std::move(data); }

 protected:
  void PrivateAwake() override;
  // The window is kept, and the next opener may have nothing to be told.
  void OnCloseWindow(bool destroy) override { _data = {}; }

 private:
  void Answer(Action<> callback);

  UIPopupDownLoadFailErroData _data;
};

}  // namespace velmora
