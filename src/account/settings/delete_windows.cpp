/*
 * Takes the player from the question about deleting the account to the notice that the request is
 * being handled. Confirming sends a support message and blocks the button until the reply comes.
 * Acceptance stores a flag and swaps the question for the notice, while refusal unlocks the button
 * and shows an error. Both windows disable their close button on use and enable it again at the
 * next opening.
 */
#include "account/settings/delete_windows.h"

#include "engine/canvas/button.h"
#include "framework/core/debug_util.h"
#include "network/api_manager.h"
#include "proto/user_complain.pb.h"
#include "storage/records/storage_home.h"
#include "storage/storage_manager.h"
#include "ui/dialogs/notice.h"
#include "ui/dialogs/waiting.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kClose = "Root/BGGroup/BG/TitleGroup/ButtonClose";

// The request is in the player's hands until the server has it: a lost one may be sent again.
void SendWantDelete(Action<> onAccepted, Action<> onRefused) {
  proto::CAutoSendUserComplainMessage request;
  request.set_id(UIPopupDeleteNoticeConfirmationController::kDeletionMessageId);
  request.set_locale("en");
  APIManager::Instance().Send<proto::SAutoSendUserComplainMessage>(
      request,
      [onAccepted](const proto::SAutoSendUserComplainMessage& reply) {
        DebugUtil::Log("CAutoSendUserComplainMessage Succ id = {0}", reply.id());
        onAccepted();
      },
      [onRefused](ErrorCode code, const std::string& message, const proto::SAutoSendUserComplainMessage*) {
        DebugUtil::Log("CAutoSendUserComplainMessage erro code = {0} message = {1}", EnumName(code), message);
        onRefused();
      });
}

}  // namespace

void UIPopupDeleteNoticeConfirmationController::PrivateAwake() {
  // The close and confirm buttons are kept because their state is changed later; the cancel button
  // needs no such handle.
  _buttonClose = OnClick(kClose, Bind(this, &UIPopupDeleteNoticeConfirmationController::OnCloseClick));
  OnClick("Root/BGGroup/BG/ButtonCancel", Bind(this, &UIPopupDeleteNoticeConfirmationController::OnCloseClick));
  _buttonConfirm =
      OnClick("Root/BGGroup/BG/ButtonConfirm", Bind(this, &UIPopupDeleteNoticeConfirmationController::OnConfirmClick));
}

void UIPopupDeleteNoticeConfirmationController::OnOpenWindow(const Args&) {
  // Undoes what the last use left behind: closing disables the one button, and an accepted request
  // leaves the other disabled.
  _buttonClose->SetInteractable(true);
  _buttonConfirm->SetInteractable(true);
}

void UIPopupDeleteNoticeConfirmationController::OnCloseClick() {
  // Keeps a second tap on this button from starting another close while the animation runs.
  _buttonClose->SetInteractable(false);
  CloseWithAnimator();
}

void UIPopupDeleteNoticeConfirmationController::OnConfirmClick() {
  // Stays disabled while the request is under way, so that one confirmation sends one request.
  // Only a refusal or a new opening enables it again.
  _buttonConfirm->SetInteractable(false);
  WaitingManager::Instance().OpenWindow();
  // Both handlers hold this reference and test it, as the window may have gone by the time the
  // server answers. The flag, the notice and the error message do not depend on it.
  const Ref<UIPopupDeleteNoticeConfirmationController> window(this);
  const auto onAccepted = [window] {
    WaitingManager::Instance().CloseWindow();
    // Set only on acceptance. The settings window reads this flag and from then on opens the
    // notice instead of the question.
    StorageManager::GetStorage<StorageHome>()->SetIsConfirmationDelete(true);
    if (window) window->CloseWithAnimator();
    UIManager::Instance().OpenHomeWindow(UINameConst::UIPopupDeleteNotice);
  };
  const auto onRefused = [window] {
    WaitingManager::Instance().CloseWindow();
    if (window) window->_buttonConfirm->SetInteractable(true);
    CommonUtils::OpenCommonConfirmWindow({.DescString = Localized("UI_delete_account_failed")});
  };
  SendWantDelete(onAccepted, onRefused);
}

void UIPopupDeleteNoticeController::PrivateAwake() {
  _buttonClose = OnClick(kClose, Bind(this, &UIPopupDeleteNoticeController::OnCloseClick));
  OnClick("Root/BGGroup/BG/Button", Bind(this, &UIPopupDeleteNoticeController::OnCloseClick));
}

void UIPopupDeleteNoticeController::OnOpenWindow(const Args&) { _buttonClose->SetInteractable(true); }

void UIPopupDeleteNoticeController::OnCloseClick() {
  _buttonClose->SetInteractable(false);
  CloseWithAnimator();
}

}  // namespace velmora
