#pragma once

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "assets/downloads/download_info.h"
#include "engine/core/ordered_map.h"
#include "framework/core/manager.h"

namespace velmora {

class BreakPointDownloader;
class HttpCall;
struct HttpResponse;

// The one queue of files to fetch into the download folder. Every request calls back exactly once, in a later frame.
class DownloadManager : public Manager<DownloadManager> {
 public:
  // File names with their MD5 digests.
  using Digests = OrderedMap<std::string, std::string>;

  void SetMaxDownloadsCount(int count);

  // One for each way of making a DownloadInfo.
  DownloadInfoPtr DownloadInSeconds(const std::string& fileName, const std::string& md5, DownloadCallback onComplete);
  DownloadInfoPtr DownloadInSeconds(const std::string& directory, const std::string& fileName, const std::string& md5,
                                    DownloadCallback onComplete, Action<int, int> onProgress);
  DownloadInfoPtr DownloadInSeconds(const std::string& directory, const std::string& fileNameWithMd5,
                                    ActivityResType type, DownloadCallback onComplete);

  // Only the download in flight; requests of that name that still wait stay in the queue.
  void AbortDownloadTask(const std::string& fileName);
  void AbortAllDownloadTask();
  void StopAllDownloadTask() { AbortAllDownloadTask(); }

  // For the downloader, when an attempt is over.
  void RetryDownload(const DownloadInfoPtr& info);
  void FinishDownloadTask(const DownloadInfoPtr& info);
  // For the downloader, once the whole file has come: `work` checks it and moves it into place on a thread of its own,
  // and `then` runs in the next frame, in the order of the requests' answers; that frame waits for a check not yet
  // done, so that runs repeat however fast the disk is. A good file then ends the request even if it was aborted
  // meanwhile, as if it had ended with its answer; an abort only ends its retries. Another request for the file joins
  // it. If `work` throws, the request ends as failed without `then`.
  void Settle(const DownloadInfoPtr& info, std::function<void()> work, Action<> then);
  // Whether a finished download is still being checked, or waits for the next frame to be taken.
  bool AnySettling() const { return !_settlingTasks.empty(); }

  void CopyBundleToDownloadFolder(std::string sourceFolder, std::string targetFolder, std::vector<std::string> names,
                                  Action<> onComplete, Action<const std::exception&> onError, bool clear = false);
  // Those that the download folder lacks, or holds in another form.
  static Digests FiterUpdateFiles(const Digests& files);

 private:
  struct DownloadingTask {
    DownloadInfoPtr info;
    std::shared_ptr<HttpCall> headRequest;
    std::shared_ptr<BreakPointDownloader> downloader;
  };

  // A finished download whose file is being checked and moved into place.
  struct SettlingTask {
    DownloadInfoPtr info;
    int frame = 0;
    std::future<void> work;
    Action<> then;
  };

  void Update() override;
  void TakeSettled();
  SettlingTask* FindSettling(const std::string& fileName);
  DownloadInfoPtr Enqueue(DownloadInfoPtr info);
  void Begin(const DownloadInfoPtr& info);
  void OnHeadEnded(const DownloadInfoPtr& info, const HttpResponse& response);
  void Fail(const DownloadInfoPtr& info, DownloadResult result);
  static void Abort(const DownloadingTask& task);
  DownloadingTask* TaskOf(const DownloadInfoPtr& info);

  int _maxDownloads = 4;
  std::deque<DownloadInfoPtr> _pendingDownloads;
  OrderedMap<std::string, DownloadingTask> _downloadingTasks;
  std::deque<SettlingTask> _settlingTasks;
};

}  // namespace velmora
