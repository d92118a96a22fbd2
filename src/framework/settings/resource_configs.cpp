/*
 * Works out where the bundles of two resource libraries lie, locally and on the server, and loads
 * the settings that describe them. A bundle record stores its own paths and version, and asks the
 * virtual Library() for the rest, which each derived type answers with its own settings singleton.
 * The server addresses are therefore built at each call from those settings and the current
 * release state.
 */
#include "framework/settings/resource_configs.h"

#include "engine/core/files.h"
#include "engine/core/strings.h"
#include "framework/core/debug_util.h"
#include "framework/settings/configuration_controller.h"
#include "framework/settings/settings_asset.h"

namespace velmora {
namespace {

constexpr char kPlatformFolder[] = "android";

}  // namespace

const std::string& ResourceLibrary::ResServerURL() const {
  return ConfigurationController::Instance().IsRelease() ? Res_Server_URL_Release : Res_Server_URL_Beta;
}

// No slash is put between the two parts, so the configured address has to end in one: "res/" gives
// "res/android".
std::string ResourceLibrary::AssetBundleDownloadPath() const { return ResServerURL() + kPlatformFolder; }

std::string BaseResFakeInfo::GetDownLoadUrl() const {
  return Library().AssetBundleDownloadPath() + "/" + Strings::ToLower(DownloadABPath);
}

std::string BaseResFakeInfo::GetDownLoadUrlForInitial() const {
  return Library().Res_Server_URL_Beta + kPlatformFolder + "/" + Strings::ToLower(DownloadABPath);
}

bool BaseResFakeInfo::HasLocalPath(std::string_view abPath) const {
  return Strings::EqualsIgnoreCase(LocalABPath, abPath);
}

void BaseResFakeInfo::RefreshMd5(const OrderedMap<std::string, BaseVersionFileItem>& items, bool isIos) {
  for (const auto& [name, item] : items) {
    // The version is compared exactly and the target without regard to case. When no item matches,
    // the old checksum stays.
    if (item.versionCode != VersionCode || !Strings::EqualsIgnoreCase(item.targetPath, TargetPath)) continue;
    (isIos ? Md5Ios : Md5) = item.md5;
    return;
  }
}

void BaseResFakeInfo::Place(bool inInitialPacket, std::string_view localPath, std::string_view remotePath) {
  InInitialPacket = inInitialPacket;
  VersionCode = Library().ResVersionCode;
  LocalABPath = fmt::format("{}.ab", localPath);
  // With version 7, the remote path "Home/Item" becomes "7/Home/Item.ab". The case is kept here
  // and lowered only when an address is built. The version is copied, so a later change of
  // ResVersionCode does not move this record.
  DownloadABPath = TargetPath = fmt::format("{}/{}.ab", VersionCode, remotePath);
}

SaffrelGameFakeInfo::SaffrelGameFakeInfo(bool inInitialPacket, std::string_view localPath,
                                         std::string_view remotePath) {
  // Place calls the virtual Library(), which resolves to this class only because the base is
  // already built; the base's own constructor could not make this call.
  Place(inInitialPacket, localPath, remotePath);
}

const ResourceLibrary& SaffrelGameFakeInfo::Library() const { return SaffrelGameConfigController::Instance(); }

RoomResFakeInfo::RoomResFakeInfo(const RoomFolderInfo& folder, std::string_view itemName) {
  const std::string path = fmt::format("{}/{}", folder.Path, itemName);
  Place(folder.InInitialPacket, path, path);

  const std::string kind = Strings::ToLower(itemName);
  if (kind == "item" || kind == "room") DependenciesBundleNames.emplace_back("dummymaterial.ab");
  // For the folder "Home/R1", the item "Room" depends on "dummymaterial.ab" and then
  // "home/r1/item.ab"; "Item" gets only the first, and "2DRes" neither.
  if (kind == "room") DependenciesBundleNames.push_back(Strings::ToLower(folder.Path + "/item.ab"));
}

const ResourceLibrary& RoomResFakeInfo::Library() const { return HomeRoomConfigController::Instance(); }

SaffrelGameConfigController& SaffrelGameConfigController::Instance() {
  return LoadSettings<SaffrelGameConfigController>(AssetConfigPath);
}

HomeRoomConfigController& HomeRoomConfigController::Instance() {
  return LoadSettings<HomeRoomConfigController>(AssetConfigPath);
}

void CommonResUtils::AddPlaceholderFile(const std::filesystem::path& folder) {
  // create_directories returns true only when it made a folder, so an existing one is not logged.
  if (std::filesystem::create_directories(folder)) DebugUtil::Log("Created the folder {0}", folder.string());
  const std::filesystem::path file = folder / "placeholder.txt";
  if (!std::filesystem::exists(file)) Files::Write(file, "this is a placeholder_file for buildAssetBundles\n");
}

}  // namespace velmora
