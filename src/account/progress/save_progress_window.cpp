/*
 * Lets the player bind a Facebook or Apple account and shows the reward set for each. A tap opens
 * the waiting window and starts the bind in the account manager, which gets a static handler as
 * its callback, so the result is dealt with even when this window is gone. Both handlers end in
 * one shared function that either reports the failure or enters the game anew.
 */
#include "account/progress/save_progress_window.h"

#include "account/login/account_manager.h"
#include "account/login/sign_in_provider.h"
#include "app/my_game.h"
#include "app/scene_port.h"
#include "configs/global_config_manager.h"
#include "economy/wallet/ui_item_data.h"
#include "framework/settings/global_config_keys.h"
#include "network/analytics/game_bi_manager.h"
#include "ui/dialogs/notice.h"
#include "ui/dialogs/waiting.h"
#include "ui/localization/localization_manager.h"

namespace velmora {
namespace {

// The waiting window comes down first because both outcomes go on to something else: a notice on
// failure, the game on success. On success the managers are initialised before the game is
// entered, not after.
void OnBindResult(bool success, GameEventType failureEvent, std::string_view failureKey) {
  WaitingManager::Instance().CloseWindow();
  if (!success) {
    GameBIManager::Instance().SendGameEvent(failureEvent, "UNKNOWN");
    return CommonUtils::OpenCommonConfirmWindow({.DescString = Localized(failureKey), .HasCloseButton = false});
  }
  UIPopupSaveProgressController::SendLoginEvent();
  MyGame::InitManager();
  sceneFlow->EnterGame();
}

void OnFacebookClick() {
  // Opened before the bind starts, so that a result that comes back at once still finds a waiting
  // window to close.
  WaitingManager::Instance().OpenWindow();
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventLoginTapFacebook);
  AccountManager::Instance().BindFacebook(&UIPopupSaveProgressController::OnBindFacebookResult);
}

void OnAppleClick() {
  WaitingManager::Instance().OpenWindow();
  GameBIManager::Instance().SendGameEvent(GameEventType::GameEventLoginTapApple);
  AccountManager::Instance().BindApple(&UIPopupSaveProgressController::OnBindAppleResult);
}

}  // namespace

void UIPopupSaveProgressController::OnBindFacebookResult(bool success) {
  OnBindResult(success, GameEventType::GameEventLoginFacebookFailed, "UI_bind_fb_fail_authen_error_text");
}

void UIPopupSaveProgressController::OnBindAppleResult(bool success) {
  OnBindResult(success, GameEventType::GameEventLoginTapAppleFailed, "UI_bind_apple_fail_authen_error_text");
}

void UIPopupSaveProgressController::SendLoginEvent() { ReportSocialLogin(); }

void UIPopupSaveProgressController::PrivateAwake() {
  OnClick("Root/AppleSignButton", &OnAppleClick);
  OnClick("Root/FBSignButton", &OnFacebookClick);
  OnClick("Root/BgPopupBoandBig/ButtonClose", [this] { CloseWithAnimator(); });
}

void UIPopupSaveProgressController::OnOpenWindow(const Args&) {
  ShowAward("Root/AppleSignButton/Reward", GlobalStringConfigKey::bind_apple_reward);
  ShowAward("Root/FBSignButton/Reward", GlobalStringConfigKey::link_fb_reward);
}

void UIPopupSaveProgressController::ShowAward(std::string_view path, std::string_view settingKey) {
  const ResList rewards = ResData::ParseList(GlobalConfigManager::Instance().GetGlobalConfigNumberValue(settingKey));
  Child(path)->SetActive(!rewards.empty());
  // front() below needs at least one reward. If the setting lists several, only the first is
  // shown.
  if (rewards.empty()) return;
  UIItemData(Child(path), "Icon", {}, "AmountText")
      .SetData(rewards.front(), UIItemData::ValueTextFormat::PlusNumber, /*setPicture=*/false);
}

}  // namespace velmora
