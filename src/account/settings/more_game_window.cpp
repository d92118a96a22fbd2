#include "account/settings/more_game_window.h"

#include "configs/global_config_manager.h"
#include "framework/core/debug_util.h"
#include "network/analytics/game_bi_manager.h"
#include "platform/device.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

void UIPopupMoreGameController::PrivateAwake() {
  BindEvent("Root/WindowsGroup/ButtonClose", [this] {
    CloseWindowWithinUIMgr();
    UIManager::Instance().OpenWindow(UINameConst::UIPopupSet, {false});
  });
  BindEvent("Root/WindowsGroup/ButtonsGroup/ReplayButton", [this] {
    GameBIManager::Instance().SendGameEvent(GameEventType::GameEventClickMoregames, "ClickJumpStroe");
    TryOpenAndroidStores();
    CloseWindowWithinUIMgr();
  });
  const GlobalConfigManager& settings = GlobalConfigManager::Instance();
  androidPackageName = settings.GetGlobal_Config_Number_Value("MoreGames_Url_Android");
  iOSAppId = settings.GetGlobal_Config_Number_Value("MoreGames_Url_ios");
}

void UIPopupMoreGameController::TryOpenAndroidStores() const {
  Device& device = Device::Current();
  if (device.OpenUrl("market://details?id=" + androidPackageName)) return;
  DebugUtil::LogWarning("尝试打开应用商店失败: {0}", "no store app");
  if (!device.OpenUrl("https://play.google.com/store/apps/details?id=" + androidPackageName))
    DebugUtil::LogError("无法打开网页版应用商店: {0}", "no browser");
}

void UIPopupMoreGameController::OpeniOSStore() const {
  Device& device = Device::Current();
  if (device.OpenUrl("itms-apps://itunes.apple.com/app/id" + iOSAppId)) return;
  DebugUtil::LogWarning("无法打开App Store: {0}", "no store app");
  if (!device.OpenUrl("https://apps.apple.com/app/id" + iOSAppId))
    DebugUtil::LogError("无法打开网页版App Store: {0}", "no browser");
}

}  // namespace velmora
