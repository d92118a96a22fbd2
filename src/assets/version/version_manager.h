#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/manager.h"
#include "framework/settings/version_info.h"

namespace velmora {

enum class AppUpdateResult;

// Owns the local and the remote version record, and decides from them what must be exported or downloaded.
class VersionManager : public Manager<VersionManager> {
 public:
  static constexpr std::string_view kBuiltinVersionPath = "versionfile/Version";
  static constexpr std::string_view kVersionFileName = "Version.txt";

  // Bundle names with their remote MD5 digests.
  using UpdateFiles = OrderedMap<std::string, std::string>;

  VersionManager();

  static std::string RemoteVersionFileName();
  static int GetVersionCode();
  const VersionInfoPtr& GetLocalVersion() const { return _localVersionFile; }
  const VersionInfoPtr& GetRemoteVersion() const { return _remoteVersionFile; }
  void SetRemoteVersion(VersionInfoPtr version) { _remoteVersionFile = std::move(version); }
  float GetLastDownloadRemoteVersionTime() const { return _lastDownloadRemoteVersionTime; }
  std::string GetResRootVersion() const;
  std::string GetResDesplayVersion() const;

  VersionItemInfoPtr GetGroupVersion(const std::string& groupName) const;
  // Empty for a bundle that the local record does not list.
  AssetBundleInfo GetAssetBundleInfo(const std::string& bundleName) const;
  std::optional<std::string> GetRemoteAssetBundleUrl(const std::string& bundleName) const;
  std::vector<std::string> GetFilesInGroup(const std::string& groupName);

  bool IsVersionInfoValid() const;
  Routine LoadLocalVersionFile(Action<> onFinished = {});
  void TryLoadRemoteVersionOffline();
  void SaveVersionFile() const;
  // Loads both records unless they are fresh. After a failure the remote one is a copy of the local one.
  void LoadVersionFile(Action<bool> onFinished);
  Routine LoadRemoteVersionFile(Action<bool> onFinished);

  // Asks the server whether this build is still supported. It answers with the last status rather than wait, except
  // that a forced update makes the next start wait so many seconds.
  void CheckAppVersion(Action<AppUpdateResult> callback, float waitWhenForced);
  // Always waits for the server.
  void CheckAppVersionSync(Action<AppUpdateResult> callback);
  bool IsAppInReview() const { return false; }
  int GetIOSVersionCodeOnline() const { return -1; }

  // What must be downloaded: the named bundle if it is missing or changed, and every such bundle of a group that is
  // updated as a whole.
  UpdateFiles GetUpdateFilesDict(const std::string& groupName, const std::string& bundleName = {}) const;
  std::vector<std::string> GetUpdateFiles(const std::string& groupName, const std::string& bundleName = {}) const;
  // Both record finished downloads, and save.
  void RefreshRemoteToLocal(const std::vector<std::string>& bundleNames);
  void RefreshRemoteToLocal(const std::string& groupName, const std::string& bundleName);

  bool OfflineMode() const { return _offlineMode; }
  void SetOfflineMode(bool offline) { _offlineMode = offline; }
  // Until the network is back, and for ten seconds at least.
  void StartOfflineMode();
  // In protect mode the checks count as just done, so a first run plays from the built-in bundles alone.
  bool ProtectMode() const { return _protectMode; }
  void StartProtect() { StartProtectAndMergeDownloadedVersions(nullptr); }
  void StartProtectAndMergeDownloadedVersions(const VersionInfoPtr& downloaded);
  void EndProtect();

  // A bundle on the device that cannot be read goes back to the copy that came with the game, and its record to that
  // copy's, so that the next check fetches the current one again if that is newer. One that came without a copy is
  // removed, and fetched again as any missing one is. A file that still has its record's digest, or cannot be read at
  // all, is left as it is. True when another file now stands in its place.
  bool RestoreBundle(const std::string& name);
  // Whether the bundle's file has the digest that its record gives.
  bool IsBundleIntact(const std::string& name) const;

  // The first run of a build

  static void SaveInitialVersionFileToDownloadPath();
  // Null when the saved copy is missing or cannot be read, which everything below treats alike.
  static VersionInfoPtr LoadVersionFileInDownloadPath();
  static bool IsFirstInstall();
  static bool IsNeedCopyFilesToDownloadPath();
  static bool IsNeedPatchVersionAfterOverLayInstall();
  // Major, middle and minor number.
  static std::array<int, 3> GetEngineVersion(std::string_view version);
  // Keeps the downloaded bundles that this build can use, then exports the initial package, and then writes the saved
  // copy.
  Routine PatchVersionAfterOverLayInstall();
  Routine CheckInInitialPacketExport(bool force = false);
  // Whether the last export found or left every bundle of the initial package in place.
  bool ExportWhole() const { return _exportWhole; }
  // Whether the last export stopped for want of space.
  bool ExportMetFullDisk() const { return _exportDiskFull; }
  // The first step of loading: whichever of the two is due. At a start of the game, also what stands in place of the
  // download folder and is not a folder goes, and each bundle of the saved copy that is missing, cut short or of
  // another size than its record comes back from the initial package, or goes to be downloaded again.
  Routine RunFirstStartCheck(bool clientInitialised = false);

 private:
  static constexpr float kDownloadRemoteVersionCD = 86400;

  static std::string BuiltinVersionText();
  static VersionInfoPtr BuiltinVersion() { return VersionInfo::Parse(BuiltinVersionText()); }
  static void WriteSavedCopy(std::string_view text);
  static void ClearWrongKindsOfFolder();
  static void RestoreHarmedBundles();
  bool HasBothRecords(std::string_view error) const;
  void Merge(const VersionInfo& downloaded);
  void AskAppVersion(Action<AppUpdateResult> callback, std::optional<float> waitWhenForced);
  Routine LeaveOfflineModeWhenConnected();

  VersionInfoPtr _localVersionFile;
  VersionInfoPtr _remoteVersionFile;
  float _lastCheckAppVersionTime = -1;
  float _lastDownloadRemoteVersionTime = -1;
  AppUpdateResult _versionStatus{};
  bool _offlineMode = false;
  bool _protectMode = false;
  bool _exportWhole = false;
  bool _exportDiskFull = false;
};

}  // namespace velmora
