#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/data/fields.h"

// The shared resource libraries that live on the resource server beside the app's own bundles, as the resource tools
// describe them.
namespace velmora {

struct BaseVersionFileItem {
  std::string batchName;
  std::string sourcePath;
  std::string targetPath;
  std::string md5;
  int versionCode = 0;

  FIELDS(BaseVersionFileItem, batchName, sourcePath, targetPath, md5, versionCode);
};
using SaffrelGameVersionFileItem = BaseVersionFileItem;
using HomeRoomVersionFileItem = BaseVersionFileItem;

struct BaseFolderInfo {
  std::string Path;
  // Shipped inside the app.
  bool InInitialPacket = false;

  FIELDS(BaseFolderInfo, Path, InInitialPacket);
};
using RoomFolderInfo = BaseFolderInfo;

struct SaffrelFolderInfo {
  std::string LocalPath;
  std::string RemotePath;

  FIELDS(SaffrelFolderInfo, LocalPath, RemotePath);
};

struct SaffrelMapInfo {
  int LocalId = 0;
  int RemoteId = 0;
  bool InInitialPacket = false;

  FIELDS(SaffrelMapInfo, LocalId, RemoteId, InInitialPacket);
};

// What the settings of both libraries hold.
struct ResourceLibrary {
  const std::string& ResServerURL() const;
  std::string AssetBundleDownloadPath() const;

  std::string VersionFileName;
  std::string Res_Server_URL_Release;
  std::string Res_Server_URL_Beta;
  int ResVersionCode = 0;

  FIELDS(ResourceLibrary, VersionFileName, Res_Server_URL_Release, Res_Server_URL_Beta, ResVersionCode);
};

// One bundle of a library.
struct BaseResFakeInfo {
  virtual ~BaseResFakeInfo() = default;

  std::string GetDownLoadUrl() const;
  // Always from the beta folder.
  std::string GetDownLoadUrlForInitial() const;
  const std::string& GetPlatformMd5() const { return Md5; }
  bool HasLocalPath(std::string_view abPath) const;
  // Takes the checksum of the first item with this bundle's version and target.
  void RefreshMd5(const OrderedMap<std::string, BaseVersionFileItem>& items, bool isIos);

  std::string DownloadABPath;
  std::string LocalABPath;
  bool InInitialPacket = false;
  int VersionCode = 0;
  std::string Md5;
  std::string Md5Ios;
  std::string TargetPath;
  std::vector<std::string> DependenciesBundleNames;

  FIELDS(BaseResFakeInfo, DownloadABPath, LocalABPath, InInitialPacket, VersionCode, Md5, Md5Ios, TargetPath,
         DependenciesBundleNames);

 protected:
  virtual const ResourceLibrary& Library() const = 0;
  void Place(bool inInitialPacket, std::string_view localPath, std::string_view remotePath);
};

struct SaffrelGameFakeInfo : BaseResFakeInfo {
  SaffrelGameFakeInfo() = default;
  SaffrelGameFakeInfo(bool inInitialPacket, std::string_view localPath, std::string_view remotePath);

 private:
  const ResourceLibrary& Library() const override;
};

struct RoomResFakeInfo : BaseResFakeInfo {
  RoomResFakeInfo() = default;
  RoomResFakeInfo(const RoomFolderInfo& folder, std::string_view itemName);

 private:
  const ResourceLibrary& Library() const override;
};

template <class Info>
struct BundleLibrary : ResourceLibrary {
  // Blind to case; null when there is none.
  const Info* GetRoomResInfoByABPath(std::string_view abPath) const {
    for (const Info& info : FakeVersionInfos) {
      if (info.HasLocalPath(abPath)) return &info;
    }
    return nullptr;
  }

  void RefreshMd5(const OrderedMap<std::string, BaseVersionFileItem>& items, bool isIos) {
    for (Info& info : FakeVersionInfos) info.RefreshMd5(items, isIos);
  }

  std::vector<Info> FakeVersionInfos;

  DERIVED_FIELDS(BundleLibrary, ResourceLibrary, FakeVersionInfos);
};

// The game resources shared with a sibling product line.
struct SaffrelGameConfigController : BundleLibrary<SaffrelGameFakeInfo> {
  static constexpr char AssetConfigPath[] = "Settings/SaffrelGameConfigController";
  static SaffrelGameConfigController& Instance();

  SaffrelGameConfigController() { VersionFileName = "pathfile/pathfile_saffrel.json"; }

  std::vector<SaffrelFolderInfo> FolderPaths;
  std::vector<SaffrelMapInfo> MapInfos;

  DERIVED_FIELDS(SaffrelGameConfigController, BundleLibrary, FolderPaths, MapInfos);
};

// The home rooms.
struct HomeRoomConfigController : BundleLibrary<RoomResFakeInfo> {
  static constexpr char AssetConfigPath[] = "Settings/HomeRoomConfigController";
  static HomeRoomConfigController& Instance();

  HomeRoomConfigController() { VersionFileName = "pathfile/pathfile_scene.json"; }

  std::vector<RoomFolderInfo> RoomFolderInfos;
  std::vector<std::string> RoomChildFolders{"2DRes", "Item", "Room"};
  bool UseCommonAnimator = false;

  DERIVED_FIELDS(HomeRoomConfigController, BundleLibrary, RoomFolderInfos, RoomChildFolders, UseCommonAnimator);
};

namespace CommonResUtils {

// Makes the folder, with a file in it that keeps it from being empty when bundles are built.
void AddPlaceholderFile(const std::filesystem::path& folder);
// Maps go by the same ids here and on the server.
constexpr int GetRemoteResMapId(int localId) { return localId; }
constexpr int GetLocalResMapId(int remoteId) { return remoteId; }

}  // namespace CommonResUtils
}  // namespace velmora
