/*
 * Runs downloads as routines that look once a frame whether their files have arrived. A room's
 * download is shared: its entry in AllListeners marks it as running, DownloadRes adds callers to
 * that entry, and FetchRoom reports to them until EndRoom takes the entry out. FetchFiles serves a
 * single listener and stays out of that map. Both wait for the version files before they choose
 * what to fetch, then hand the files to a Batch.
 */
#include "assets/downloads/download_utils.h"

#include <algorithm>
#include <map>

#include "assets/downloads/download_manager.h"
#include "assets/version/version_manager.h"
#include "engine/core/log.h"
#include "framework/services/map_download_mgr.h"

namespace velmora {

// The room lists hold plain pointers and own nothing, so a dying listener is taken out of them
// here.
DownloadingListener::~DownloadingListener() { DownloadUtils::RemoveDownloadListeners(this); }

namespace DownloadUtils {
namespace {

using Listeners = std::vector<DownloadingListener*>;

// By room, for as long as its download runs. Never freed, as listeners may outlive any static.
std::map<int, Listeners>& AllListeners() {
  static auto* const all = new std::map<int, Listeners>();
  return *all;
}

// Several files on their way; each that arrives is recorded in the local version file.
class Batch {
 public:
  explicit Batch(const DownloadManager::Digests& files) {
    for (const auto& [name, md5] : files) {
      // The callback captures nothing of the batch, so a file that arrives after the batch is gone
      // is still recorded.
      _requests.push_back(DownloadManager::Instance().DownloadInSeconds(name, md5, [](const DownloadInfo& info) {
        if (info.result == DownloadResult::Success) VersionManager::Instance().RefreshRemoteToLocal({info.fileName});
      }));
    }
  }

  const std::vector<DownloadInfoPtr>& Requests() const { return _requests; }
  bool HasFailed() const {
    return std::ranges::any_of(_requests,
                               [](const auto& r) { return r->isFinished && r->result != DownloadResult::Success; });
  }
  // One failure ends the batch while other files may still be on their way. A batch without files
  // is over from the start and counts as a success.
  bool IsOver() const {
    return HasFailed() || std::ranges::all_of(_requests, [](const auto& r) { return r->isFinished; });
  }
  // The plain mean over the files, whatever their size: one at 1 and one at 0.5 give 0.75. It
  // divides by the number of files, so ask only while IsOver is false, which an empty batch never
  // is.
  float Progress() const {
    float sum = 0;
    for (const DownloadInfoPtr& request : _requests) sum += request->currProgress;
    return sum / _requests.size();
  }

 private:
  std::vector<DownloadInfoPtr> _requests;
};

DownloadManager::Digests DigestsOf(const std::vector<LevelResVisiter::FileInfo>& files) {
  DownloadManager::Digests digests;
  for (const auto& file : files) digests[file.key] = file.md5;
  return digests;
}

// Empty until the version files are loaded, or have failed to.
std::shared_ptr<std::optional<bool>> LoadVersions() {
  // Shared with the callback, so that the answer has a place to go even if the waiting routine is
  // gone.
  const auto loaded = std::make_shared<std::optional<bool>>();
  VersionManager::Instance().LoadVersionFile([loaded](bool success) { *loaded = success; });
  return loaded;
}

// A listener may remove itself, or another, while it is told.
void TellListeners(int roomId, const std::function<void(DownloadingListener&)>& tell) {
  const Listeners& listeners = AllListeners().at(roomId);
  // Walks a copy, but checks each listener against the live list, so one removed a moment ago is
  // not called.
  for (DownloadingListener* listener : Listeners(listeners)) {
    if (std::ranges::count(listeners, listener))
      EngineErrors::Contain("A download's listener", [&] { tell(*listener); });
  }
}

// The task is over before anyone hears of it, so that a listener may start it again.
void EndRoom(int roomId, void (DownloadingListener::*outcome)()) {
  const auto ended = AllListeners().extract(roomId);
  for (DownloadingListener* listener : ended.mapped()) {
    EngineErrors::Contain("A download's listener", [&] { (listener->*outcome)(); });
  }
}

Routine FetchRoom(int roomId) {
  const auto versions = LoadVersions();
  while (!versions->has_value()) co_await EndOfFrame();
  // The first star reads the shared pointer, the second the optional: this is the load's success,
  // not whether it has ended.
  if (!**versions) {
    EndRoom(roomId, &DownloadingListener::OnDownloadVersionFileFailed);
    co_return;
  }

  // Making the batch starts its downloads. A room id of 0 or less gives no files, so the version
  // files are all that is loaded and the outcome is OnDownloadFinished.
  const Batch batch(roomId > 0 ? DigestsOf(roomFiles->FilesToDownload(roomId)) : DownloadManager::Digests());
  const std::string tag = std::to_string(roomId);
  // Takes the id and not the list, so listeners that join later hear the progress too.
  MapDownloadMgr::Instance().AddTask(tag, batch.Requests(), [roomId](float rate) {
    TellListeners(roomId, [rate](DownloadingListener& listener) { listener.OnDownloading(rate); });
  });
  while (!batch.IsOver()) co_await EndOfFrame();
  // Must come before EndRoom: TellListeners throws for a room without an entry, and a listener
  // that starts the room again would use the same tag.
  MapDownloadMgr::Instance().RemoveTask(tag);
  EndRoom(roomId,
          batch.HasFailed() ? &DownloadingListener::OnDownloadResFailed : &DownloadingListener::OnDownloadFinished);
}

// The listener is held by a shared pointer until the outcome is told, so the caller may let go of
// it.
Routine FetchFiles(std::shared_ptr<DownloadingListener> listener, std::vector<LevelResVisiter::FileInfo> files) {
  const auto versions = LoadVersions();
  while (!versions->has_value()) co_await EndOfFrame();
  if (!**versions) {
    listener->OnDownloadVersionFileFailed();
    co_return;
  }

  const Batch batch(DownloadManager::FiterUpdateFiles(DigestsOf(files)));
  while (!batch.IsOver()) {
    listener->OnDownloading(batch.Progress());
    co_await EndOfFrame();
  }
  batch.HasFailed() ? listener->OnDownloadResFailed() : listener->OnDownloadFinished();
}

}  // namespace

void DownloadRes(DownloadingListener* listener, DownLoadParam room) {
  const auto [entry, isNew] = AllListeners().try_emplace(room.roomId);
  // A null listener starts the download without hearing of it, and one that asks twice is still
  // told once.
  if (listener && !std::ranges::count(entry->second, listener)) entry->second.push_back(listener);
  // Comes last, with the entry and its listener in place, whenever the routine takes its first
  // step.
  if (isNew) StartGlobalRoutine(FetchRoom(room.roomId));
}

void DownloadResASMR(std::shared_ptr<DownloadingListener> listener, std::vector<LevelResVisiter::FileInfo> files) {
  StartGlobalRoutine(FetchFiles(std::move(listener), std::move(files)));
}

void RemoveDownloadListeners(DownloadingListener* listener) {
  for (auto& [roomId, listeners] : AllListeners()) std::erase(listeners, listener);
}

bool HasDownloadTask(int roomId) { return AllListeners().contains(roomId); }

bool IsRoomResReady(int roomId) { return roomFiles->IsReady(roomId); }

RoomStatus GetStatus(int roomId) {
  // Files come before the task: a room that is ready counts as Ready even while its download still
  // has an entry.
  if (IsRoomResReady(roomId)) return RoomStatus::Ready;
  return HasDownloadTask(roomId) ? RoomStatus::Downloading : RoomStatus::Missing;
}

}  // namespace DownloadUtils
}  // namespace velmora
