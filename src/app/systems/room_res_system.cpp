/*
 * Works out which asset bundles a room still needs by comparing the server's version record with
 * the local one and with the files on disk. A room id is turned into folders, each folder into a
 * bundle key, and each key is then skipped, accepted or listed for download. The same records
 * supply the local atlas list, and the last method tells the player why a download failed.
 */
#include "app/systems/room_res_system.h"

#include <fmt/format.h>

#include "assets/core/path_manager.h"
#include "assets/resources_manager.h"
#include "assets/version/version_manager.h"
#include "configs/table_config_manage.h"
#include "engine/assets/assets.h"
#include "engine/core/strings.h"
#include "framework/settings/file_path_tools.h"
#include "platform/device.h"
#include "ui/dialogs/notice.h"
#include "ui/localization/localization_manager.h"

namespace velmora {

using AssetBundleEnum::GroupNames;

// Returns nullopt for an unknown room and an empty list when nothing is left to fetch;
// IsRoomResReady relies on that difference.
std::optional<RoomResSystem::Files> RoomResSystem::GetRoomNeedDownloadRes(int roomId, bool checkhash) const {
  const auto room = TableConfigManage::Instance().GetTableRoom(roomId);
  if (!room) return std::nullopt;

  // Folders use the row's resource id, not the room id. With resource id 7 on an SD device the
  // atlases come from "RoomRes/SpriteAtlas/Remote/7/Sd" and "RoomRes/SpriteAtlas/Remote/Icon7/Sd".
  const int res = room->roomResId;
  const auto detail = ResourcesManager::Instance().IsSdVariant() ? "Sd" : "Hd";
  const std::string scene = GroupNames(GroupEnum::Room);
  const std::string atlases = GroupNames(GroupEnum::RemoteSpriteAtlas);
  const OrderedMap<std::string, std::string> folders = {
      {fmt::format("RoomRes/Prefabs/Room/Room{}", res), scene},
      {fmt::format("RoomRes/Materials/Room{}", res), scene},
      {fmt::format("RoomRes/Configs/Room/Room{}", res), GroupNames(GroupEnum::RemoteConfig)},
      {fmt::format("Audios/Sound{}", res), GroupNames(GroupEnum::RoomSounds)},
      {"RoomRes/Animations", scene},
      {"RoomRes/Prefabs/effect", scene},
      {"RoomRes/materials/common", scene},
      {fmt::format("RoomRes/SpriteAtlas/Remote/{}/{}", res, detail), atlases},
      {fmt::format("RoomRes/SpriteAtlas/Remote/Icon{}/{}", res, detail), atlases},
  };
  // Required by the call but not read afterwards: folders without a bundle set it to false even
  // for a complete room.
  bool remoteSuccess = false;
  return CheckNeedUpdateFile(folders, checkhash, remoteSuccess);
}

bool RoomResSystem::IsRoomResReady(int roomId, bool checkhash) const {
  const auto files = GetRoomNeedDownloadRes(roomId, checkhash);
  return files && files->empty();
}

RoomResSystem::Files RoomResSystem::CheckNeedUpdateFile(const OrderedMap<std::string, std::string>& needCheckAbRes,
                                                        bool checkHash, bool& remoteSuccess) const {
  const VersionManager& versions = VersionManager::Instance();
  const VersionInfo none;
  const VersionInfo& local = versions.GetLocalVersion() ? *versions.GetLocalVersion() : none;
  // Until the server has answered, the record that is saved says which bundles there are.
  const VersionInfo& remote = versions.GetRemoteVersion() ? *versions.GetRemoteVersion() : local;

  remoteSuccess = true;
  Files files;
  for (const auto& [folder, group] : needCheckAbRes) {
    const std::string key = Assets::Key(folder) + ".ab";
    // Most rooms have no materials or sounds of their own.
    if (remote.GetAssetBundleByKeyAndName(group, key).empty() && !FilePathTools::IsFileExists(key)) {
      remoteSuccess = false;
      continue;
    }
    const std::string remoteHash = remote.GetAssetBundleHash(group, key);
    // Without checkHash, being on disk is enough. When remote falls back to local the hashes are
    // equal, so only missing files are listed.
    const bool current = !checkHash || Strings::Trim(remoteHash) == Strings::Trim(local.GetAssetBundleHash(group, key));
    if (current && FilePathTools::IsFileExists(key)) continue;
    // A bundle the record can't name, or can't give a hash for when hashes count, is left out
    // instead of being queued.
    if (remote.GetAssetBundleByKeyAndName(group, key).empty() || (checkHash && remoteHash.empty())) {
      remoteSuccess = false;
      continue;
    }
    files.push_back({group, key, remote.GetAssetBundleMd5(group, key)});
  }
  return files;
}

OrderedMap<std::string, std::string> RoomResSystem::LocalSpriteAtlasFIles() const {
  const bool reduced = ResourcesManager::Instance().IsSdVariant();
  OrderedMap<std::string, std::string> files;
  for (const auto& [name, md5] :
       VersionManager::Instance().GetUpdateFilesDict(GroupNames(GroupEnum::LocalSpriteAtlas))) {
    // Keeps one variant: SD devices take names containing "sd.ab", others take the rest.
    if (Strings::Contains(name, "sd.ab") == reduced) files[name] = md5;
  }
  return files;
}

void RoomResSystem::TipDownLoadError() const {
  const bool offline = !thisDevice->IsOnline() || VersionManager::Instance().OfflineMode();
  CommonUtils::OpenCommonConfirmWindow(
      {.DescString = Localized(offline ? "UI_no_internet_tips" : "UI_download_resources_error")});
}

}  // namespace velmora
