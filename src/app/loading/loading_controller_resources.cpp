#include "app/loading/loading_controller.h"
#include "app/ports.h"
#include "app/systems/room_res_system.h"
#include "assets/asset_utils.h"
#include "assets/file_path_tools.h"
#include "assets/version/version_manager.h"
#include "engine/core/strings.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "platform/device.h"

namespace velmora {

bool LoadingController::CanOfflineEnterNextScene() {
  const int roomId = homeRoom->GetLastRoomId();
  return roomId < 0 || RoomResSystem::Instance().IsRoomResReady(roomId, /*checkhash=*/false);
}

Routine LoadingController::CheckNextSceneResourceVersion(float begin, float end) {
  constexpr int kCheckVersionFileTryTime = 3;

  if (VersionManager::Instance().ProtectMode() && !CanOfflineEnterNextScene()) VersionManager::Instance().EndProtect();
  _needDownloadFiles.reset();
  for (int tries = 0; tries < kCheckVersionFileTryTime && !_needDownloadFiles; ++tries) co_await TryLoadVersionFile();
  if (!_needDownloadFiles) TipNetworkError();
  while (!_needDownloadFiles) co_await EndOfFrame();

  const Files files = FiterUpdateFiles(*_needDownloadFiles);
  if (files.empty()) {
    EventDispatcher::Instance().DispatchEvent(EventEnum::SPEED_UP_LOADING_ANIMATION);
  } else {
    co_await Download(files, begin, end);
  }
  _loadResEnd = true;
}

Routine LoadingController::TryLoadVersionFile() {
  const bool offline = !Device::Current().IsOnline() || VersionManager::Instance().OfflineMode();
  const auto loaded = std::make_shared<std::optional<bool>>();
  // TODO(assets/downloads): LoadVersionFile([loaded](bool success) { *loaded = success; }) instead of these three.
  co_await VersionManager::Instance().LoadLocalVersionFile();
  VersionManager::Instance().TryLoadRemoteVersionOffline();
  *loaded = true;
  while (!*loaded) co_await EndOfFrame();

  if (offline) {
    if (CanOfflineEnterNextScene()) _needDownloadFiles.emplace();
  } else if (**loaded) {
    _needDownloadFiles = ListUpdateFiles();
  }
}

LoadingController::Files LoadingController::ListUpdateFiles() {
  Files files;
  const auto merge = [&files](const Files& more) {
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

LoadingController::Files LoadingController::FiterUpdateFiles(const Files& files) {
  Files missing;
  for (const auto& [name, md5] : files) {
    const auto local = AssetUtils::BuildFileMd5(FilePathTools::GetBundleLoadPath(name));
    if (!local || Strings::Trim(*local) != Strings::Trim(md5)) missing[name] = md5;
  }
  return missing;
}

Routine LoadingController::Download(Files files, float begin, float end) {
  // TODO(assets/downloads): DownloadInSeconds for each file. Success: RefreshRemoteToLocal({name}); any result but
  // ForceAbort: TipNetworkError(). Until all have succeeded, _toProgress follows the unfinished ones from begin to end.
  co_return;
}

}  // namespace velmora
