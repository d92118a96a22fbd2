#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "engine/data/enum_names.h"

namespace velmora {

NAMED_ENUM(DownloadResult, Unknown = -1, Success, Failed, TimeOut, ServerUnreachable, Md5Error, ForceAbort);
NAMED_ENUM(ActivityResType, Non = -1, Activity, Bundle);

struct DownloadInfo;
using DownloadInfoPtr = std::shared_ptr<DownloadInfo>;
using DownloadCallback = Action<const DownloadInfo&>;

// One request for a file of the resource server. A name that would lead out of the download folder leaves it with no
// address, and such a request fails.
struct DownloadInfo {
  // A bundle of the remote version file.
  DownloadInfo(std::string name, std::string md5, DownloadCallback onComplete);
  // A file below a directory of the server's platform folder.
  DownloadInfo(const std::string& directory, std::string name, std::string md5, DownloadCallback onComplete,
               Action<int, int> onProgressChange);
  // "room_12_bg_VERSION_MD5.ab", which is saved as "room/12/bg.ab".
  DownloadInfo(const std::string& directory, const std::string& nameWithMd5, ActivityResType type,
               DownloadCallback onComplete);

  void OnProgressChange() const { onProgressChange(downloadedSize, downloadSize); }

  std::string fileName;
  std::string fileMd5;
  std::string url;
  std::string savePath;
  std::string tempPath;
  float timeout = 20;
  int downloadSize = 0;
  int downloadedSize = 0;
  DownloadCallback onComplete;
  Action<int, int> onProgressChange;
  int retry = 3;
  float currProgress = 0;
  bool isFinished = false;
  DownloadResult result = DownloadResult::Unknown;
  // Later requests for the same file, which end as this one does.
  std::vector<DownloadInfoPtr> duplicates;
  // An activity's file, fetched ahead of its opening: it waits while anything that a player is waiting for is queued.
  bool inBackground = false;

 private:
  void Locate(std::string address);
};

}  // namespace velmora
