#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ordered_map.h"
#include "framework/core/manager.h"

namespace velmora {

// Watches named groups of downloads, and reports each group's mean progress once a frame until all its files have
// ended, well or badly. An empty group reports nothing and stays until it is removed.
class MapDownloadMgr : public Manager<MapDownloadMgr> {
 public:
  // Of each record it reads `currProgress` and `isFinished`. A tag that is being watched keeps its first group.
  template <class DownloadInfo>
  void AddTask(const std::string& tag, const std::vector<std::shared_ptr<DownloadInfo>>& tasks,
               Action<float> onProgress) {
    const auto group = std::make_shared<MapDownloadItem>();
    group->onProgress = std::move(onProgress);
    for (const auto& task : tasks)
      group->files.push_back([task] { return FileState{task->currProgress, task->isFinished}; });
    _groups.try_emplace(tag, group);
  }
  void RemoveTask(const std::string& tag) { _groups.erase(tag); }
  bool HaveTask() const { return !_groups.empty(); }

 protected:
  void Update() override;

 private:
  struct FileState {
    float progress;
    bool isFinished;
  };
  struct MapDownloadItem {
    // True when every file has ended.
    bool RefreshProgress() const;

    std::vector<std::function<FileState()>> files;
    Action<float> onProgress;
  };

  OrderedMap<std::string, std::shared_ptr<MapDownloadItem>> _groups;
};

}  // namespace velmora
