#include "framework/services/map_download_mgr.h"

#include "framework/core/debug_util.h"

namespace velmora {

void MapDownloadMgr::Update() {
  // Looked up afresh each time, because a callback may remove a group or put another under its tag.
  for (const std::string& tag : _groups.Keys()) {
    const std::shared_ptr<MapDownloadItem> group = _groups.ValueOr(tag, nullptr);
    if (group && group->RefreshProgress() && _groups.ValueOr(tag, nullptr) == group) RemoveTask(tag);
  }
}

bool MapDownloadMgr::MapDownloadItem::RefreshProgress() const {
  if (files.empty()) return false;
  float sum = 0;
  bool finished = true;
  for (const auto& read : files) {
    const FileState file = read();
    sum += file.progress;
    finished = finished && file.isFinished;
  }
  try {
    onProgress(sum / static_cast<float>(files.size()));
  } catch (const std::exception& error) {
    DebugUtil::ReportException("MapDownloadItem: ", error);
  }
  return finished;
}

}  // namespace velmora
