/*
 * Takes a room from the offer to download it to its unlocking, through two windows that hand on
 * the room's id. The first switches between its buttons and a progress bar and listens to the
 * download. Success closes it and opens the second, whose dismissal unlocks the room; failure
 * brings the buttons back for another try.
 */
#include "home/downloads/room_download_windows.h"

#include "assets/downloads/download_manager.h"
#include "assets/resources_manager.h"
#include "assets/version/version_manager.h"
#include "configs/table_config_manage.h"
#include "engine/canvas/controls/slider.h"
#include "engine/canvas/image.h"
#include "engine/data/format.h"
#include "framework/services/map_download_mgr.h"
#include "home/rooms/room_manager.h"
#include "platform/device.h"
#include "ui/dialogs/notice.h"
#include "ui/localization/localization_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr auto kDownButton = "Root/ButtonGroup/ButtonDown";
constexpr auto kCloseButton = "Root/BgPopupBoandBig/ButtonClose";
constexpr auto kSlider = "Root/Slider";

}  // namespace

void UIPopupDownLoadController::PrivateAwake() {
  OnClick(kDownButton, Bind(this, &UIPopupDownLoadController::OnDownClick));
  OnClick(kCloseButton, [this] { CloseWindowWithinUIMgr(); });
  ShowDownloading(false);
}

void UIPopupDownLoadController::OnOpenWindow(const Args& args) {
  // Opened without an id, the window keeps the one it had.
  _roomId = args.GetOr<int>(0, _roomId);
  const auto room = TableConfigManage::Instance().GetTableRoom(_roomId);
  // For an id with no row, the picture and the text stay as they were.
  if (!room) return;
  Child<Image>("Root/MiddleGroup/Mask/Icon")
      ->SetSprite(ResourcesManager::Instance().GetSpriteVariant("RoomAtlas", room->mapImgUndone));
  SetText("Root/MiddleGroup/HintGroup/TextHint", Localized(room->roomName));
}

void UIPopupDownLoadController::OnDownClick() {
  // Comes before the request, because it resets the bar to 0 and would wipe out progress reported
  // during the call.
  ShowDownloading(true);
  // The window passes itself as the listener, and OnCloseWindow takes it off again.
  DownloadUtils::DownloadRes(this, {_roomId});
}

void UIPopupDownLoadController::ShowDownloading(bool downloading) {
  Child(kDownButton)->SetActive(!downloading);
  Child(kCloseButton)->SetActive(!downloading);
  Child(kSlider)->SetActive(downloading);
  OnDownloading(0);
}

void UIPopupDownLoadController::OnDownloading(float rate) {
  Child<Slider>(kSlider)->SetValue(rate);
  // The cast drops the fraction: 0.999 shows as 99%, and 100% appears only at a full rate.
  SetText("Root/Slider/Label", FormatPercent(static_cast<int>(rate * 100)));
}

void UIPopupDownLoadController::OnDownloadFinished() {
  CloseWindowWithinUIMgr();
  UIManager::Instance().OpenWindow(UINameConst::UIPopupDownLoadFinish, {_roomId});
}

void UIPopupDownLoadController::OnDownloadError() {
  MapDownloadMgr::Instance().RemoveTask(std::to_string(_roomId));
  // This stops every download task, not just this room's.
  DownloadManager::Instance().AbortAllDownloadTask();
  ShowDownloading(false);
  const bool offline = !thisDevice->IsOnline() || VersionManager::Instance().OfflineMode();
  CommonUtils::OpenCommonConfirmWindow(
      {.DescString = Localized(offline ? "&key.UI_no_internet_tips" : "UI_download_resources_error"),
       .HasCloseButton = false});
}

void UIPopupDownLoadFinishController::PrivateAwake() {
  for (const auto button : {"Root/ButtonGroup/ButtonOk", "Root/BgPopupBoand/ButtonClose"}) {
    OnClick(button, Bind(this, &UIPopupDownLoadFinishController::OnDismissed));
  }
}

void UIPopupDownLoadFinishController::OnDismissed() {
  CloseWindowWithinUIMgr();
  RoomManager::Instance().UnLockRoom(_roomId);
}

void RegisterRoomDownloadWindows() { RegisterComponents<UIPopupDownLoadController, UIPopupDownLoadFinishController>(); }

}  // namespace velmora
