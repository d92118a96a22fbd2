/*
 * Runs the Facebook bind and unbind flows: each shows a waiting screen, hands the request to the
 * account manager, and gets the result back in a callback that hides the screen and tells the
 * registered listeners. A failed bind offers a retry, which begins the same flow again. An unbind
 * begins only from the button of a confirmation box, and its result leads back to login.
 */
#include "app/systems/social_sub_systems.h"

#include "account/login/account_manager.h"
#include "app/systems/game_pause_manager.h"
#include "engine/core/log.h"
#include "framework/core/debug_util.h"
#include "framework/services/ports.h"
#include "network/api_manager.h"
#include "services/screens/global.h"
#include "ui/dialogs/message_box.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

using Box = UIPopupMsgBoxController;

constexpr float kWaitSeconds = 10;

void ShowBox(std::string_view title, std::string_view content, std::string_view button, Action<> onButton) {
  Box::Popup(
      {.title = Localized(title), .content = Localized(content), .txtOk = Localized(button), .onButtonOk = onButton});
}

}  // namespace

void FaceBookSubSystem::Login(std::string position) {
  _position = std::move(position);
  StartBind();
}

// The retry button enters here and not through Login, so the position given to the first attempt
// stays as it was.
void FaceBookSubSystem::StartBind() {
  if (!APIManager::Instance().HasNetwork()) _onLogin(false);
  GamePauseManager::Instance().RegisterPauseReason(PauseReasonMask::BindFacebook);
  Global::ShowUIWaiting(kWaitSeconds);
  // Set before the request goes out, so that the mark already stands if the result comes back at
  // once.
  _bindingMark = true;
  AccountManager::Instance().BindFacebook(Bind(this, &FaceBookSubSystem::OnBindResult));
}

void FaceBookSubSystem::OnBindResult(bool success) {
  DebugUtil::Log("bind facebook result : {0}", success);
  Global::HideUIWaiting();
  if (!success) {
    ShowBox(Box::COMMON_TITLE_FAILED, Box::UI_POPUP_FB_FAILED_Content, Box::COMMON_BUTTON_RETRY,
            Bind(this, &FaceBookSubSystem::StartBind));
  }
  // Listeners hear of each failed attempt too, so one Login followed by two retries can call them
  // three times.
  _onLogin(success);
}

void FaceBookSubSystem::Logout() {
  if (!APIManager::Instance().HasNetwork()) {
    Global::ShowHint(Localized(Box::UI_NTWORKXNET_Content));
    _onLogout(false);
  }
  ShowBox(Box::UI_POPUP_EXIT_Title, Box::UI_POPUP_EXIT_Content, Box::UI_POPUP_EXIT_BUTTON_Exit,
          Bind(this, &FaceBookSubSystem::StartUnbind));
}

void FaceBookSubSystem::StartUnbind() {
  Log::Info("发送facebook解绑");
  Global::ShowUIWaiting(kWaitSeconds);
  AccountManager::Instance().LogoutWithFacebook(Bind(this, &FaceBookSubSystem::OnUnbindResult));
}

void FaceBookSubSystem::OnUnbindResult(bool success) {
  Global::HideUIWaiting();
  if (!success)
    ShowBox(Box::COMMON_TITLE_FAILED, Box::UI_LOGOUT_POPUP_FAILED_Content, Box::COMMON_BUTTON_CONTINUE, nullptr);
  _onLogout(success);
  appFlow->BackToLogin();
}

}  // namespace velmora
