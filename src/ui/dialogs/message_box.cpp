/*
 * Fills the box from a PopupInfo and ties its three buttons to two answers. Popup opens the window
 * and calls Show, which stores the info that the button handlers later read.
 */
#include "ui/dialogs/message_box.h"

#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kOkButton = "GeneralPopupContent/ButtonGroup/ButtonOK";
constexpr auto kCancelButton = "GeneralPopupContent/ButtonGroup/ButtonCancel";
constexpr auto kCloseButton = "GeneralPopupContent/BgPopupBoand/ButtonClose";

}  // namespace

void UIPopupMsgBoxController::Popup(const PopupInfo& info) {
  if (const auto box = UIManager::Instance().OpenWindow<UIPopupMsgBoxController>(UINameConst::UIMsgBox))
    box->Show(info);
}

void UIPopupMsgBoxController::PrivateAwake() {
  OnClick(kOkButton, Bind(this, &UIPopupMsgBoxController::BtnSureClick));
  OnClick(kCancelButton, Bind(this, &UIPopupMsgBoxController::BtnCloseClick));
  OnClick(kCloseButton, Bind(this, &UIPopupMsgBoxController::BtnCloseClick));
}

void UIPopupMsgBoxController::Show(const PopupInfo& info) {
  _info = info;
  if (info.content) SetText("GeneralPopupContent/Text", *info.content);
  if (info.txtOk) SetText("GeneralPopupContent/ButtonGroup/ButtonOK/Text", *info.txtOk);
  if (info.txtCancel) SetText("GeneralPopupContent/ButtonGroup/ButtonCancel/Text", *info.txtCancel);
  // Set for both buttons at each Show, since the box may still stand as the message before left
  // it.
  Child(kCancelButton)->SetActive(info.showCancel);
  Child(kCloseButton)->SetActive(info.showClose);
  IsLockSystemBack = !info.canBackClose;
}

// The action is a copy because it may call Popup and so replace _info. Closing comes first, so
// that a message opened by the action is not closed along with this one.
void UIPopupMsgBoxController::CloseThen(Action<> action) {
  CloseWindowWithinUIMgr();
  action();
}

void UIPopupMsgBoxController::OnCloseWindow(bool destroy) {
  if (destroy) IsLockSystemBack = false;
}

void UIPopupComingSoonController::PrivateAwake() {
  OnClick("Root/WindowsGroup/Button", [this] { CloseWithAnimator(); });
}

}  // namespace velmora
