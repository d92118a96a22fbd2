/*
 * Drives the two pause windows over a base that binds the setting switches once and shows their
 * state at each opening. The level resumes in the base's OnCloseWindow, whichever button was used,
 * so an override there must call the base. The fuller window also holds the level's time through
 * isHaveTime. Continue and close give it back, while home leaves it held for the quit window that
 * follows, whose own close button restores it.
 */
#include "game/tile/screens/loss/pause_windows.h"

#include "assets/version/version_manager.h"
#include "framework/utils/utils.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/screens/base/level_screens.h"
#include "game/tile/screens/loss/failure_windows.h"
#include "storage/records/storage_common.h"
#include "storage/storage_manager.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/setting_switches.h"

namespace velmora {

using namespace LevelScreens;

namespace {

constexpr auto kSwitches = "Root/BGGroup/TopButtonGroup";

}  // namespace

void PauseWindowBase::PrivateAwake() { SettingSwitches::Bind(*this, kSwitches); }

void PauseWindowBase::OnOpenWindow(const Args&) { ShowSwitches(); }

void PauseWindowBase::OnCloseWindow(bool) { Level().GamePause(false); }

void PauseWindowBase::ShowSwitches() { SettingSwitches::Show(*this, kSwitches); }

void UIPopupPauseController::PrivateAwake() {
  // The base must run too, or the switches would stay unbound.
  PauseWindowBase::PrivateAwake();
  OnClick("Root/BGGroup/MiddleButtonGroup/ButtonContinue", Bind(this, &UIPopupPauseController::OnContinueClick));
  OnClick("Root/BGGroup/MiddleButtonGroup/ButtonHome", Bind(this, &UIPopupPauseController::OnHomeClick));
  OnClick("Root/BGGroup/TitleGroup/ButtonClose", Bind(this, &UIPopupPauseController::OnCloseClick));
}

void UIPopupPauseController::OnOpenWindow(const Args& args) {
  PauseWindowBase::OnOpenWindow(args);
  Level().isHaveTime = false;

  const std::string playerId = CommonUtils::PlayerIdToString(StorageManager::GetStorage<StorageCommon>()->PlayerId());
  SetText("Root/BGGroup/TitleGroup/TitleText", LevelDataHelper::GetLevelIdString());
  SetText("Root/BGGroup/BottomGroup/UserIDText", Localized("UI_setting_user_id", playerId));
  SetText("Root/BGGroup/BottomGroup/VersionsText",
          Localized("UI_setting_version", VersionManager::Instance().GetResDesplayVersion()));
}

void UIPopupPauseController::OnContinueClick() {
  // Resumes at the tap, ahead of the closing; OnCloseWindow then repeats the call.
  Level().GamePause(false);
  OnCloseClick();
}

void UIPopupPauseController::OnCloseClick() {
  Close([] { Level().isHaveTime = true; });
}

void UIPopupPauseController::OnHomeClick() {
  Close([] {
    // A dungeon has its own question before leaving. Other levels enter the loss chain with
    // ForceQuit, which makes its close button return to the level and not to a revive offer.
    if (Level().IsDungeonLevel()) {
      UIManager::Instance().OpenWindow(UIGameFailedForDungeonController::kPath);
    } else {
      LevelDataHelper::ShowGameFailedUI(QuitEnum::ForceQuit);
    }
  });
}

void UIGamePauseController::PrivateAwake() {
  PauseWindowBase::PrivateAwake();
  OnClick("Root/ButtonContinue", [this] { CloseWindowWithinUIMgr(); });
  OnClick("Root/ButtonClose", [this] { Close(); });
  OnClick("Root/ButtonHome", Bind(this, &UIGamePauseController::OnHomeClick));
}

void UIGamePauseController::OnOpenWindow(const Args& args) {
  PauseWindowBase::OnOpenWindow(args);
  SetText("Root/TextTitleSmall", LevelDataHelper::GetLevelIdString());
}

void UIGamePauseController::OnHomeClick() {
  // The level is quit from GoHome's callback, so it still stands while the way home begins.
  Close([] { GoHome({}, [] { Level().GameForceQuit(true); }); });
}

}  // namespace velmora
