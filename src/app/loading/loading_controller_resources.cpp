/*
 * Brings the files the next scene needs up to date, or settles for those on the device when
 * offline. CheckNextSceneResourceVersion first obtains a list in _needDownloadFiles, and Download
 * then fetches what is left of it after filtering, moving the bar by the share of bytes received.
 * Neither returns on failure: they idle in their loops until the view's routines are stopped.
 */
#include "app/loading/loading_controller.h"
#include "app/ports.h"
#include "app/systems/room_res_system.h"
#include "assets/downloads/download_manager.h"
#include "assets/version/version_manager.h"
#include "framework/core/build_switches.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "platform/device.h"

namespace velmora {

bool LoadingController::CanOfflineEnterNextScene() {
  const int roomId = homeRoom->GetLastRoomId();
  // A negative id means there is no last room, so no files have to be ready.
  return roomId < 0 || RoomResSystem::Instance().IsRoomResReady(roomId, /*checkhash=*/false);
}

Routine LoadingController::CheckNextSceneResourceVersion(float begin, float end) {
  constexpr int kCheckVersionFileTryTime = 3;

  if (VersionManager::Instance().ProtectMode() && !CanOfflineEnterNextScene()) VersionManager::Instance().EndProtect();
  _needDownloadFiles.reset();
  _waitingOn = Failure::Connection;
  // An empty optional means that no try has succeeded, whereas an empty list is a success with
  // nothing to fetch.
  for (int tries = 0; tries < kCheckVersionFileTryTime && !_needDownloadFiles; ++tries) {
    co_await TryLoadVersionFile();
    Moved();
  }
  if (!_needDownloadFiles) TipNetworkError();
  while (!_needDownloadFiles) co_await EndOfFrame();

  const Files files = DebugCmdExecute::isFBVersion ? Files{} : DownloadManager::FiterUpdateFiles(*_needDownloadFiles);
  if (files.empty()) {
    EventDispatcher::Instance().DispatchEvent(EventEnum::SPEED_UP_LOADING_ANIMATION);
  } else {
    co_await Download(files, begin, end);
  }
  _loadResEnd = true;
}

Routine LoadingController::TryLoadVersionFile() {
  const bool offline = !thisDevice->IsOnline() || VersionManager::Instance().OfflineMode();
  const auto loaded = std::make_shared<std::optional<bool>>();
  VersionManager::Instance().LoadVersionFile([loaded](bool success) { *loaded = success; });
  while (!*loaded) co_await EndOfFrame();

  if (offline) {
    // Offline, a ready room yields an empty list. Otherwise nothing is set, and after the third
    // try the network-error dialog opens.
    if (CanOfflineEnterNextScene()) _needDownloadFiles.emplace();
  } else if (**loaded) {
    _needDownloadFiles = ListUpdateFiles();
  }
}

LoadingController::Files LoadingController::ListUpdateFiles() {
  Files files;
  const auto merge = [&files](const Files& more) {
    // Names are unique in the result: when two sources list the same file, the later digest wins
    // and it is fetched once.
    for (const auto& [name, md5] : more) files[name] = md5;
  };
  for (const auto* group : {"CommonRes", "UI", "Data"}) merge(VersionManager::Instance().GetUpdateFilesDict(group));

  const RoomResSystem& rooms = RoomResSystem::Instance();
  merge(rooms.LocalSpriteAtlasFIles());
  if (const auto needed = rooms.GetRoomNeedDownloadRes(homeRoom->GetLastRoomId(), /*checkhash=*/true)) {
    for (const RoomResSystem::FileInfo& file : *needed) files[file.key] = file.md5;
  }
  return files;
}

Routine LoadingController::Download(Files files, float begin, float end) {
  // Shared because a callback may still run after this routine has been stopped.
  const auto left = std::make_shared<size_t>(files.size());
  std::vector<DownloadInfoPtr> downloads;
  for (const auto& [name, md5] : files) {
    const auto onComplete = Guard(this, [this, left, name](const DownloadInfo& info) {
      if (info.result == DownloadResult::ForceAbort) return;
      // The count stays above zero after a failure, so the loop below keeps waiting while the
      // dialog is open.
      if (info.result != DownloadResult::Success) return TipNetworkError();
      // Recorded as local before it is counted, so the loop cannot end with a file unrecorded.
      VersionManager::Instance().RefreshRemoteToLocal({name});
      --*left;
    });
    downloads.push_back(DownloadManager::Instance().DownloadInSeconds(name, md5, onComplete));
  }

  _waitingOn = Failure::Connection;
  size_t before = *left;
  int64_t bytesBefore = 0;
  while (*left > 0) {
    // With bounds of 20 and 80, a share of a half gives 50. While no size is known the target
    // stays put.
    if (const auto share = DownloadedShare(downloads)) _toProgress = begin + *share * (end - begin);
    // A download that brings bytes, or ends, is a wait that is being answered.
    int64_t bytes = 0;
    for (const DownloadInfoPtr& info : downloads) bytes += info->downloadedSize;
    if (bytes != bytesBefore || *left != before) Moved();
    bytesBefore = bytes;
    before = *left;
    co_await EndOfFrame();
  }
}

std::optional<float> LoadingController::DownloadedShare(std::span<const DownloadInfoPtr> downloads) {
  int64_t downloaded = 0;
  int64_t size = 0;
  for (const DownloadInfoPtr& info : downloads) {
    // This also skips a download whose size is still 0. The share can fall when a file finishes:
    // with two of 100 bytes at 90 and 20 it is 0.55, and once the first is done 0.2. The target
    // then drops, but Update never moves the shown bar back.
    if (info->downloadedSize >= info->downloadSize) continue;
    downloaded += info->downloadedSize;
    size += info->downloadSize;
  }
  if (size <= 0) return std::nullopt;
  return static_cast<float>(static_cast<double>(downloaded) / static_cast<double>(size));
}

}  // namespace velmora
