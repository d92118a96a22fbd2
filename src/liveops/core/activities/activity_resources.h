#pragma once

#include <string>
#include <vector>

#include "assets/downloads/download_info.h"
#include "assets/downloads/download_utils.h"
#include "engine/core/ordered_map.h"
#include "engine/core/ref.h"

namespace velmora {

// The files that each run of an activity needs. The server names one "folder_name_VERSION_MD5.ab"; it is stored as
// "folder/name.ab", and counts as there once the empty file "folder/name.ab.VERSION" lies beside it. A stored file is
// asked for once at a time: a version listed while another is on its way is asked for once that one has ended.
class ActivityResHotUpdate : public Object {
 public:
  void SetFiles(const std::string& activityId, std::vector<std::string> fileNames);
  // From now on the id has a flag, which is false until the next check.
  void Watch(const std::string& activityId) { _downloaded.try_emplace(activityId, false); }
  // For a run that another of its activity has followed: its files are neither checked nor fetched again.
  void Forget(const std::string& activityId) {
    _files.erase(activityId);
    _downloaded.erase(activityId);
  }

  // As of the last check.
  bool IsActivityResourcesDownloaded(const std::string& activityId) const;
  // Looks at the disk. False for an id whose files are not known.
  bool IsActivityDownloadAllRes(const std::string& activityId) const;
  void CheckActivityResState();
  void DownloadMissing();

 private:
  void OnDownloaded(const std::string& bundle, const std::string& marker, const DownloadInfo& download);
  bool WantsAnotherVersion(const std::string& bundle, const std::string& marker) const;

  OrderedMap<std::string, std::vector<std::string>> _files;
  OrderedMap<std::string, bool> _downloaded;
  // The request last made for each stored file. One that an abort of every download cut off is never answered, but
  // counts as finished.
  OrderedMap<std::string, DownloadInfoPtr> _asked;
};

// Fetches the room of an activity, and has the screens refreshed when it is there.
class ActivityRoomDownloader : public DownloadingListener {
 public:
  void DownLoadRoomRes(int roomId);

  void OnDownloadVersionFileFailed() override {}
  void OnDownloadResFailed() override {}
  void OnDownloadFinished() override;
  void OnDownloading(float) override {}
};

}  // namespace velmora
