#pragma once

#include <memory>
#include <vector>

#include "assets/downloads/level_res_visiter.h"
#include "engine/core/wiring.h"

namespace velmora {

// Hears how the download of a group of files goes. It stops listening when it is destroyed.
class DownloadingListener {
 public:
  virtual ~DownloadingListener();

  virtual void OnDownloadVersionFileFailed() = 0;
  virtual void OnDownloadResFailed() = 0;
  virtual void OnDownloadFinished() = 0;
  virtual void OnDownloading(float rate) = 0;
};

struct DownLoadParam {
  int roomId = 0;
};

struct RoomFilesPort {
  virtual ~RoomFilesPort() = default;

  // Both with digests checked.
  virtual std::vector<LevelResVisiter::FileInfo> FilesToDownload(int roomId) const { return {}; }
  virtual bool IsReady(int roomId) const { return true; }
};
inline Port<RoomFilesPort> roomFiles{"RoomFiles"};

// Downloads of a feature's files. They belong to no window, and go on when the one that asked has closed.
namespace DownloadUtils {

enum class RoomStatus { Missing, Downloading, Ready };

// Joins the room's download if one is running.
void DownloadRes(DownloadingListener* listener, DownLoadParam room);
// Fetches those of the files that are missing or differ.
void DownloadResASMR(std::shared_ptr<DownloadingListener> listener, std::vector<LevelResVisiter::FileInfo> files);
void RemoveDownloadListeners(DownloadingListener* listener);

bool HasDownloadTask(int roomId);
bool IsRoomResReady(int roomId);
RoomStatus GetStatus(int roomId);

}  // namespace DownloadUtils
}  // namespace velmora
