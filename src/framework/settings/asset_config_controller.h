#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/fields.h"
#include "framework/settings/version_info.h"

namespace velmora {

// One folder of assets, which makes one bundle.
struct BundleState {
  std::string Path;
  bool InInitialPacket = false;
  bool FromOutside = false;
  std::string NameOutside;
  std::string GroupOutside;
  std::string PathOutside;

  FIELDS(BundleState, Path, InInitialPacket, FromOutside, NameOutside, GroupOutside, PathOutside);
};

struct BundleGroup {
  // `inside` asks for the game's own bundles, and otherwise for those of public libraries.
  std::vector<std::string> GetInInitialPacketPaths(bool inside) const;
  std::vector<std::string> GetBundlePaths(bool inside) const;
  bool IsInInitialPacket(std::string_view bundleName) const;
  std::vector<BundleState> GetOutsideBundles() const;
  std::vector<BundleState> GetInInitialPacketOutsideBundles() const;
  const BundleState* GetBundleByPathOutside(std::string_view bundleName) const;

  std::string GroupName;
  std::string Version;
  int GroupIndex = 0;
  std::vector<BundleState> Paths;
  bool UpdateWholeAB = false;

  FIELDS(BundleGroup, GroupName, Version, GroupIndex, Paths, UpdateWholeAB);
};

// A project's own step before its resources are built.
class PretreatmentStreamDelegate {
 public:
  virtual ~PretreatmentStreamDelegate() = default;
  virtual void ExecutePretreatment();
};

// Which version file the app reads, and how the assets are cut into groups of bundles. The packer fills in the groups.
struct AssetConfigController {
  static constexpr std::string_view kPath = "Settings/AssetConfigController";
  static AssetConfigController& Instance();

  bool LocalMode() const { return CopyBundleToDownloadPath; }
  bool BundleMode() const { return !CopyBundleToDownloadPath || UseAssetBundle; }
  bool IsPathsNoRepetition() const;
  // The paths, in lower case, of all bundles that ship with the app.
  std::vector<std::string> GetInInitialPacketPaths() const;
  // The prototype is applied when the resources are built, never in the app.
  void ApplyPrototype() {}

  std::string RootVersion = "v1_0_0";
  std::string IOSRootVersion = "v1_0_0";
  std::string VersionCode = "1";
  std::string IOSVersionCode = "1";
  bool UseAssetBundle = false;
  bool CopyBundleToDownloadPath = false;
  bool ResPubLibraryUseAssetBundle = true;
  std::vector<BundleGroup> Groups;
  std::vector<std::string> ActivityResPaths;
  std::shared_ptr<PretreatmentStreamDelegate> ProjectPretreatmentDelegate;
  std::string EnhancedEncryptionSecret;  // Of bundles; empty leaves them in the clear.
  std::string TextAssetKey;              // Of EncryptDecrypt.
  std::string PatchSigningKey;           // Public, in Base64; while it is empty no patch loads.

  FIELDS(AssetConfigController, RootVersion, IOSRootVersion, VersionCode, IOSVersionCode, UseAssetBundle,
         CopyBundleToDownloadPath, ResPubLibraryUseAssetBundle, Groups, ActivityResPaths, EnhancedEncryptionSecret,
         TextAssetKey, PatchSigningKey);
};

// Groups whose paths are patterns for folders.
struct AssetConfigPrototype {
  static AssetConfigPrototype& Instance();

  // Rewrites each group of the target with the folders below the export root that its patterns match.
  void Modify(AssetConfigController& target, bool includeOutside,
              const std::string& exportRoot = "Assets/Export/") const;

  std::vector<BundleGroup> Groups;

  FIELDS(AssetConfigPrototype, Groups);
};

// The versions of the public libraries that a build for each platform uses.
struct ResPublicLibraryController {
  static ResPublicLibraryController& Instance();

  std::vector<ResPublicLibraryCommit> Commit_Android;
  std::vector<ResPublicLibraryCommit> Commit_iOS;
  std::vector<ResPublicLibraryCommit> Commit_Mac;
  std::vector<ResPublicLibraryCommit> Commit_Win;

  FIELDS(ResPublicLibraryController, Commit_Android, Commit_iOS, Commit_Mac, Commit_Win);
};

}  // namespace velmora
