/*
 * Moves requests through a waiting queue, a table of running downloads keyed by file name, and a
 * queue of files being checked. Each frame Update first ends the checks of earlier frames, then
 * starts waiting requests while there is room. A started request asks for the file's size with a
 * HEAD request, and OnHeadEnded then hands it to a BreakPointDownloader. Failed attempts return
 * through RetryDownload until no retries are left, and FinishDownloadTask answers the request and
 * those that joined it.
 */
#include "assets/downloads/download_manager.h"

#include <algorithm>
#include <filesystem>

#include "assets/core/asset_utils.h"
#include "assets/core/plain_request.h"
#include "assets/downloads/break_point_downloader.h"
#include "assets/version/bundle_copy.h"
#include "engine/core/frame_notes.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "engine/timing/time.h"
#include "framework/services/account_ports.h"
#include "framework/settings/file_path_tools.h"

namespace velmora {
namespace {

constexpr int kOk = 200;
constexpr int kPartialContent = 206;

void ReportHead(CommonGameEventType type, const DownloadInfo& info, int size = 0) {
  networkAnalytics->SendCommonGameEvent(type, {info.fileName, std::to_string(size), std::to_string(info.retry)});
}

// Sends at most one event, with the more specific failures tested first.
void ReportHeadTrouble(const DownloadInfo& info, const HttpResponse& response) {
  if (response.failure == HttpFailure::Aborted) return ReportHead(CommonGameEventType::HeadFileAbort, info);
  if (response.failure == HttpFailure::TimedOut) return ReportHead(CommonGameEventType::HeadFileTimeout, info);
  if (!response.Succeeded() || response.status < kOk) ReportHead(CommonGameEventType::HeadFileFailure, info);
}

// What an earlier attempt, or an earlier run, has left. A folder that cannot be made fails the first write.
int BytesAlreadyThere(const std::filesystem::path& tempPath) {
  std::error_code error;
  std::filesystem::create_directories(tempPath.parent_path(), error);
  // This call resets `error`, so only its own outcome counts: a missing file gives 0 and the
  // download starts from the beginning.
  const auto size = std::filesystem::file_size(tempPath, error);
  return error ? 0 : static_cast<int>(size);
}

// The parameters are taken by value so that they live in the coroutine's frame while it waits. If
// an exception leaves `work`, `next` is not run.
Routine Then(Routine work, Action<> next) {
  co_await std::move(work);
  next();
}

}  // namespace

// Takes effect at the next Update. A lower limit stops no running download; new ones wait until
// enough have ended.
void DownloadManager::SetMaxDownloadsCount(int count) {
  _maxDownloads = count;
  Log::Info("Set Max Downloads Count:{}", count);
}

DownloadInfoPtr DownloadManager::DownloadInSeconds(const std::string& fileName, const std::string& md5,
                                                   DownloadCallback onComplete) {
  // The name is normalized first because it becomes the key by which requests for the same file
  // find each other.
  return Enqueue(std::make_shared<DownloadInfo>(FilePathTools::NormalizePath(fileName), md5, std::move(onComplete)));
}

DownloadInfoPtr DownloadManager::DownloadInSeconds(const std::string& directory, const std::string& fileName,
                                                   const std::string& md5, DownloadCallback onComplete,
                                                   Action<int, int> onProgress) {
  return Enqueue(std::make_shared<DownloadInfo>(directory, FilePathTools::NormalizePath(fileName), md5,
                                                std::move(onComplete), std::move(onProgress)));
}

DownloadInfoPtr DownloadManager::DownloadInSeconds(const std::string& directory, const std::string& fileNameWithMd5,
                                                   ActivityResType type, DownloadCallback onComplete) {
  return Enqueue(std::make_shared<DownloadInfo>(directory, FilePathTools::NormalizePath(fileNameWithMd5), type,
                                                std::move(onComplete)));
}

// Nothing starts here, so the caller holds the returned pointer before the request can call back.
DownloadInfoPtr DownloadManager::Enqueue(DownloadInfoPtr info) {
  return _pendingDownloads.emplace_back(std::move(info));
}

void DownloadManager::Update() {
  // Done before the queue is served, so a request whose check failed can start again in this same
  // frame.
  TakeSettled();
  // With a limit of 4 and one running, up to three requests are taken. One that fails at once or
  // joins another also uses up its turn, which keeps the loop finite even if its callback queues
  // more. Files being checked take up no room.
  for (int room = _maxDownloads - static_cast<int>(_downloadingTasks.size()); room > 0 && !_pendingDownloads.empty();
       --room) {
    // A room or a bundle that someone waits for goes before the activities' files, even when queued or retried later.
    auto next =
        std::ranges::find_if(_pendingDownloads, [](const DownloadInfoPtr& info) { return !info->inBackground; });
    if (next == _pendingDownloads.end()) next = _pendingDownloads.begin();
    // Copied out before the erase destroys the queue's pointer, and erased before Begin, which may
    // run a callback that adds to the queue.
    const DownloadInfoPtr info = *next;
    _pendingDownloads.erase(next);
    Begin(info);
  }
  for (const auto& [name, task] : _downloadingTasks) {
    // Callers of joined requests watch their own DownloadInfo, so the progress is copied to it.
    for (const DownloadInfoPtr& duplicate : task.info->duplicates) duplicate->currProgress = task.info->currProgress;
  }
}

void DownloadManager::Begin(const DownloadInfoPtr& info) {
  // Trying again could not supply an address, so the request finishes without using its retries.
  if (info->url.empty()) {
    Log::Error("The file '{}' has no address to be downloaded from", info->fileName);
    info->result = DownloadResult::Failed;
    return FinishDownloadTask(info);
  }
  // Two downloads of one name would append to the same temporary file. The later request joins the
  // running one and shares its result.
  if (const DownloadingTask* running = _downloadingTasks.Find(info->fileName)) {
    Log::Info("task already in progress :{}", info->fileName);
    running->info->duplicates.push_back(info);
    return;
  }
  // Rather than begin it again and read a temporary file in change.
  if (const SettlingTask* settling = FindSettling(info->fileName)) {
    Log::Info("task already being checked :{}", info->fileName);
    settling->info->duplicates.push_back(info);
    return;
  }

  // Measured anew at each attempt, since the last one may have added bytes or deleted the file.
  info->downloadedSize = BytesAlreadyThere(info->tempPath);
  Log::Info("Start Download:{}", info->fileName);
  HttpRequest head = PlainRequest::For(info->url);
  head.method = HttpMethod::Head;
  head.timeoutSeconds = info->timeout;
  ReportHead(CommonGameEventType::HeadFileStart, *info);
  const Action<const HttpResponse&> onEnd =
      Guard(this, [this, info](const HttpResponse& response) { OnHeadEnded(info, response); });
  _downloadingTasks[info->fileName] = {info, Http::Send(std::move(head), onEnd)};
}

void DownloadManager::OnHeadEnded(const DownloadInfoPtr& info, const HttpResponse& response) {
  ReportHeadTrouble(*info, response);
  // Everything was aborted meanwhile, and such a request is not answered. One aborted by itself ends as any request
  // without an answer from the server, with no retries left.
  DownloadingTask* task = TaskOf(info);
  if (!task) {
    Log::Info("Cancelled Task :{}", info->fileName);
    return;
  }
  // The HEAD request is over, so a later Abort must reach only the downloader.
  task->headRequest = nullptr;

  if (response.IsNetworkError()) {
    Log::Error("Download failed due to network for :{}", info->fileName);
    return Fail(info, DownloadResult::ServerUnreachable);
  }
  if (response.status != kOk && response.status != kPartialContent) {
    Log::Info("statecode = {}.Response is not ok! for: {}", response.status, info->url);
    return Fail(info, DownloadResult::Failed);
  }
  // The size sets the end of the requested range and the scale of the progress, so a missing or
  // unreadable one fails the attempt.
  const auto size = Numbers::TryParseInt(response.Header("Content-Length").value_or(""));
  if (!size) {
    Log::Error("An error occured during download '{}' due to an unreadable Content-Length", info->fileName);
    return Fail(info, DownloadResult::Failed);
  }

  info->downloadSize = *size;
  Log::Info("Will download {} bytes for  '{}'", *size, info->fileName);
  ReportHead(CommonGameEventType::HeadFileSuccess, *info, *size);
  // It must be owned by a shared_ptr before StartDownload, which calls shared_from_this.
  task->downloader = std::make_shared<BreakPointDownloader>(info);
  task->downloader->StartDownload();
}

void DownloadManager::Fail(const DownloadInfoPtr& info, DownloadResult result) {
  // Set first, because RetryDownload may finish the request at once and its callback reads the
  // result.
  info->result = result;
  RetryDownload(info);
}

// By identity: after an abort, a new request may be running under the same name.
DownloadManager::DownloadingTask* DownloadManager::TaskOf(const DownloadInfoPtr& info) {
  DownloadingTask* task = _downloadingTasks.Find(info->fileName);
  return task && task->info == info ? task : nullptr;
}

// `retry` counts the attempts still allowed after this one. Starting at 3, it falls to 0 over
// three failures, and the fourth finishes the request with the result last set. A retried request
// goes to the back of the queue, behind others of its kind.
void DownloadManager::RetryDownload(const DownloadInfoPtr& info) {
  if (info->retry < 1) return FinishDownloadTask(info);
  --info->retry;
  if (TaskOf(info)) _downloadingTasks.erase(info->fileName);
  _pendingDownloads.push_back(info);
}

void DownloadManager::Settle(const DownloadInfoPtr& info, std::function<void()> work, Action<> then) {
  // Leaving the table frees a place, so another download can start while this file is checked.
  if (TaskOf(info)) _downloadingTasks.erase(info->fileName);
  _settlingTasks.push_back(
      {info, Time::FrameCount(), std::async(std::launch::async, std::move(work)), std::move(then)});
}

// Always in the frame after the answer, however fast the disk was, so that runs repeat.
void DownloadManager::TakeSettled() {
  // Entries are added in frame order, so looking at the front is enough. An answer that came in
  // frame 120 is taken in frame 121 at the earliest.
  while (!_settlingTasks.empty() && _settlingTasks.front().frame < Time::FrameCount()) {
    // Removed before `then` runs, so that a request begun from now on no longer joins a check that
    // is over.
    SettlingTask settled = std::move(_settlingTasks.front());
    _settlingTasks.pop_front();
    // Waits for the worker if need be and throws again here what it threw. It also makes the
    // worker's writes visible to `then`.
    const bool checked = EngineErrors::Contain("A finished download's check", [&] { settled.work.get(); });
    const FrameNotes::Span note("download {} ended", settled.info->fileName);
    if (checked) {
      EngineErrors::Contain("A finished download", [&] { settled.then(); });
    } else {
      // With no verdict to act on, the request ends here without another attempt.
      settled.info->result = DownloadResult::Failed;
      FinishDownloadTask(settled.info);
    }
  }
}

// Gives null if no check of that name is pending. The pointer holds only until TakeSettled removes
// the entry.
DownloadManager::SettlingTask* DownloadManager::FindSettling(const std::string& fileName) {
  const auto found =
      std::ranges::find(_settlingTasks, fileName, [](const SettlingTask& task) { return task.info->fileName; });
  return found == _settlingTasks.end() ? nullptr : &*found;
}

void DownloadManager::FinishDownloadTask(const DownloadInfoPtr& info) {
  // The reference may belong to a task or downloader that the erase or the callback destroys, so a
  // copy keeps the request alive to the end.
  const DownloadInfoPtr finished = info;
  // Requests that were waiting, being checked or joined to another have no task of their own, and
  // one running under the same name must stay.
  if (TaskOf(finished)) _downloadingTasks.erase(finished->fileName);
  finished->isFinished = true;
  // The callback is taken out before it is called, so it cannot run twice for one request. Its
  // exceptions are contained so that the joined requests are still answered.
  EngineErrors::Contain("A download's callback", [&] { std::exchange(finished->onComplete, nullptr)(*finished); });

  // Joined requests take over the result without attempts of their own. The recursion also answers
  // those that joined them, from an earlier attempt for instance.
  for (const DownloadInfoPtr& duplicate : std::exchange(finished->duplicates, {})) {
    duplicate->result = finished->result;
    duplicate->currProgress = finished->currProgress;
    FinishDownloadTask(duplicate);
  }
}

void DownloadManager::Abort(const DownloadingTask& task) {
  if (task.headRequest || task.downloader) ReportHead(CommonGameEventType::HeadFileAbort, *task.info);
  if (task.headRequest) task.headRequest->Abort();
  // This only marks the downloader and stops its transfer. The request ends when OnEnd arrives and
  // RetryDownload finds no retries, which is why they are set to zero below.
  if (task.downloader) task.downloader->CancelDownload(false);
  task.info->isFinished = true;
  task.info->retry = 0;
}

// One being checked is past aborting: a good file ends it all the same, but a bad one no longer starts it again.
void DownloadManager::AbortDownloadTask(const std::string& fileName) {
  if (const DownloadingTask* task = _downloadingTasks.Find(fileName)) Abort(*task);
  if (SettlingTask* settling = FindSettling(fileName)) settling->info->retry = 0;
}

void DownloadManager::AbortAllDownloadTask() {
  // The table is emptied before the loop, so nothing that Abort sets off can change what is being
  // walked.
  for (const auto& [name, task] : std::exchange(_downloadingTasks, {})) Abort(task);
  for (SettlingTask& settling : _settlingTasks) settling.info->retry = 0;
  for (const DownloadInfoPtr& waiting : std::exchange(_pendingDownloads, {})) {
    waiting->result = DownloadResult::ForceAbort;
    // Put off to the next frame so that the callbacks of waiting requests do not run inside the
    // caller's abort.
    CallNextFrame(Guard(this, [this, waiting] { FinishDownloadTask(waiting); }));
  }
}

void DownloadManager::CopyBundleToDownloadFolder(std::string sourceFolder, std::string targetFolder,
                                                 std::vector<std::string> names, Action<> onComplete,
                                                 Action<const std::exception&> onError, bool clear) {
  // The strings and names are moved into the routine, which may outlast this call.
  StartRoutine(
      Then(CopyBundles(std::move(sourceFolder), std::move(targetFolder), std::move(names), std::move(onError), clear),
           std::move(onComplete)));
}

DownloadManager::Digests DownloadManager::FiterUpdateFiles(const Digests& files) {
  Digests wanted;
  for (const auto& [name, md5] : files) {
    // A name that could lead outside the folder is never opened. Having no digest, it counts as
    // wanted, just as a missing file does.
    const auto digest = FilePathTools::IsSafeRelativePath(name)
                            ? AssetUtils::BuildFileMd5(FilePathTools::PersistentDataPathPlatform() + "/" + name)
                            : std::nullopt;
    // The expected digest is trimmed only for the comparison; the result keeps it as given. Each
    // file is read in full during this call, so a long list holds up the caller.
    if (!digest || *digest != Strings::Trim(md5)) wanted.emplace(name, md5);
  }
  return wanted;
}

}  // namespace velmora
