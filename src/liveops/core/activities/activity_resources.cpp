#include "liveops/core/activities/activity_resources.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "assets/downloads/download_manager.h"
#include "engine/core/files.h"
#include "engine/core/strings.h"
#include "framework/core/debug_util.h"
#include "framework/settings/file_path_tools.h"
#include "liveops/core/activities/activity_manager.h"

namespace velmora {
namespace {

// Nothing for a name of another form, or one that would lead out of the download folder.
std::optional<std::string> MarkerOf(std::string_view fileName) {
  const std::string marker = FilePathTools::ActivityFileMarker(fileName);
  if (marker.empty()) return std::nullopt;
  return FilePathTools::GetBundleLoadPath(marker);
}

bool NeedsDownload(const std::string& fileName) {
  const auto marker = MarkerOf(fileName);
  std::error_code unreadable;
  if (marker && std::filesystem::exists(*marker, unreadable)) return false;
  DebugUtil::Log("活动资源:{0}需要下载", fileName);
  return true;
}

}  // namespace

void ActivityResHotUpdate::SetFiles(const std::string& activityId, std::vector<std::string> fileNames) {
  _files[activityId] = std::move(fileNames);
}

bool ActivityResHotUpdate::IsActivityResourcesDownloaded(const std::string& activityId) const {
  return !activityId.empty() && _downloaded.ValueOr(activityId);
}

bool ActivityResHotUpdate::IsActivityDownloadAllRes(const std::string& activityId) const {
  const std::vector<std::string>* files = _files.Find(activityId);
  return files && std::ranges::none_of(*files, NeedsDownload);
}

void ActivityResHotUpdate::CheckActivityResState() {
  for (auto& [activityId, downloaded] : _downloaded) downloaded = IsActivityDownloadAllRes(activityId);
}

// The list's answer and each way home both come here: a file already on its way is not asked for again, as a second
// request that began once the first had ended fetched the whole file once more.
void ActivityResHotUpdate::DownloadMissing() {
  for (const auto& [activityId, files] : _files) {
    for (const std::string& fileName : files) {
      if (!NeedsDownload(fileName)) continue;
      const auto marker = MarkerOf(fileName);
      if (!marker) {
        DebugUtil::LogError("{0} is not the name of an activity's file", fileName);
        continue;
      }
      // Another version on its way is written to the same place; this one waits for it to end.
      const std::string bundle = FilePathTools::ActivityFileBundle(fileName);
      if (const DownloadInfoPtr* asked = _asked.Find(bundle); asked && !(*asked)->isFinished) continue;
      DebugUtil::Log("### 开始下载活动资源: ####" + fileName);
      _asked[bundle] = DownloadManager::Instance().DownloadInSeconds(
          activityId, fileName, ActivityResType::Activity,
          Bind(this, &ActivityResHotUpdate::OnDownloaded, bundle, *marker));
    }
  }
}

// Whether a listed version of the stored file other than the one that came still needs fetching.
bool ActivityResHotUpdate::WantsAnotherVersion(const std::string& bundle, const std::string& marker) const {
  for (const auto& [activityId, files] : _files) {
    for (const std::string& fileName : files) {
      if (FilePathTools::ActivityFileBundle(fileName) != bundle || MarkerOf(fileName) == marker) continue;
      if (NeedsDownload(fileName)) return true;
    }
  }
  return false;
}

void ActivityResHotUpdate::OnDownloaded(const std::string& bundle, const std::string& marker,
                                        const DownloadInfo& download) {
  if (download.result != DownloadResult::Success) {
    if (download.result != DownloadResult::ForceAbort) DebugUtil::LogError("can not download : {0}", download.url);
    return;
  }
  try {
    Files::Write(marker, "");
  } catch (const FileError& error) {
    DebugUtil::LogError(error);
  }
  // An activity whose last file has just come shows its entrance now, not at the next return home.
  bool arrived = false;
  for (auto& [activityId, downloaded] : _downloaded) {
    const bool all = IsActivityDownloadAllRes(activityId);
    arrived = arrived || (all && !downloaded);
    downloaded = all;
  }
  if (arrived) ActivityManager::AnnounceFilesArrived();
  if (WantsAnotherVersion(bundle, marker)) DownloadMissing();
}

void ActivityRoomDownloader::DownLoadRoomRes(int roomId) {
  if (!DownloadUtils::IsRoomResReady(roomId)) DownloadUtils::DownloadRes(this, {roomId});
}

void ActivityRoomDownloader::OnDownloadFinished() { ActivityManager::AnnounceChange(); }

}  // namespace velmora
