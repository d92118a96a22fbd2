#pragma once

#include "assets/downloads/download_utils.h"
#include "ui/windows/ui_window.h"

namespace velmora {

// Offers to download a room that is not on the device. It is opened with the room's id.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIPopupDownLoadController : public UIWindowController, public DownloadingListener {
 public:
  void OnDownloadVersionFileFailed() override { OnDownloadError(); }
  void OnDownloadResFailed() override { OnDownloadError(); }
  void OnDownloadFinished() override;
  void OnDownloading(float rate) override;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override { DownloadUtils::RemoveDownloadListeners(this); }

 private:
  void OnDownClick();
  void OnDownloadError();
  void ShowDownloading(bool downloading);

  int _roomId = -1;
};

// Says that the room has arrived, and unlocks it when dismissed.
// No flow of the game opens this window: see "What play does not open" in docs/architecture.md.
class UIPopupDownLoadFinishController : public UIWindowController {
 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override { _roomId = args.GetOr<int>(0, _roomId); }

 private:
  void OnDismissed();

  int _roomId = -1;
};

void RegisterRoomDownloadWindows();

}  // namespace velmora
