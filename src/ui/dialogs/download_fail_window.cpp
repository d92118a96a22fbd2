/*
 * Opens a window with two buttons, each of which runs its callback from the opener's data and then
 * closes the window.
 */
#include "ui/dialogs/download_fail_window.h"

#include "ui/windows/ui_manager.h"

namespace velmora {

Ref<UIPopupDownLoadFailController> UIPopupDownLoadFailController::Open(UIPopupDownLoadFailErroData data) {
  const auto window = UIManager::Instance().OpenWindow<UIPopupDownLoadFailController>(UINameConst::UIPopupDownLoadFail);
  if (window) window->SetData(std::move(data));
  return window;
}

void UIPopupDownLoadFailController::PrivateAwake() {
  OnClick("Root/ButtonGroup/ButtonOk", [this] { Answer(_data.OKCallback); });
  OnClick("Root/BgPopupBoand/ButtonClose", [this] { Answer(_data.CloseCallback); });
}

// Taken by value, so the callback stays whole even if running it replaces _data.
void UIPopupDownLoadFailController::Answer(Action<> callback) {
  callback();
  CloseWindowWithinUIMgr(false);
}

}  // namespace velmora
