/*
 * Advertises another game and sends the player to its store page. The identifiers come from the
 * global settings when the window awakes, and the store links are built from them on demand. The
 * store app is tried first and the web page second, with a log line for each attempt that fails.
 */
#include "account/settings/more_game_window.h"

#include "configs/global_config_manager.h"
#include "framework/core/debug_util.h"
#include "network/analytics/game_bi_manager.h"
#include "platform/device.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

void UIPopupMoreGameController::PrivateAwake() {
  BindEvent("Root/WindowsGroup/ButtonClose", [this] {
    // This window makes way for the settings it was opened from, while the button below closes it
    // without bringing them back.
    CloseWindowWithinUIMgr();
    UIManager::Instance().OpenWindow(UINameConst::UIPopupSet, {false});
  });
  BindEvent("Root/WindowsGroup/ButtonsGroup/ReplayButton", [this] {
    GameBIManager::Instance().SendGameEvent(GameEventType::GameEventClickMoregames, "ClickJumpStroe");
    TryOpenAndroidStores();
    CloseWindowWithinUIMgr();
  });
  const GlobalConfigManager& settings = GlobalConfigManager::Instance();
  // Read once here, so the opening methods must not be called before the window has awoken.
  androidPackageName = settings.GetGlobalConfigNumberValue("MoreGames_Url_Android");
  iOSAppId = settings.GetGlobalConfigNumberValue("MoreGames_Url_ios");
}

namespace {

// The store's own app if there is one, else its web page.
void OpenStorePage(const std::string& appUrl, const std::string& webUrl, std::string_view noApp,
                   std::string_view noWeb) {
  Device& device = *thisDevice;
  // Relies on OpenUrl returning false when nothing takes the link. Success ends here, so the web
  // page is never opened on top of the store app.
  if (device.OpenUrl(appUrl)) return;
  DebugUtil::LogWarning(noApp, "no store app");
  // A second failure is only logged; the caller is not told.
  if (!device.OpenUrl(webUrl)) DebugUtil::LogError(noWeb, "no browser");
}

}  // namespace

void UIPopupMoreGameController::TryOpenAndroidStores() const {
  OpenStorePage("market://details?id=" + androidPackageName,
                "https://play.google.com/store/apps/details?id=" + androidPackageName, "尝试打开应用商店失败: {0}",
                "无法打开网页版应用商店: {0}");
}

void UIPopupMoreGameController::OpeniOSStore() const {
  OpenStorePage("itms-apps://itunes.apple.com/app/id" + iOSAppId, "https://apps.apple.com/app/id" + iOSAppId,
                "无法打开App Store: {0}", "无法打开网页版App Store: {0}");
}

}  // namespace velmora
