#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ordered_map.h"
#include "engine/data/fields.h"

namespace velmora {

enum class AssetState { NotExist, ExistInDownLoad };

struct AssetBundleInfo {
  std::string AssetBundleName;
  std::vector<std::string> DependenciesBundleNames;
  std::string HashString;
  std::string Md5;
  uint32_t Crc = 0;
  AssetState State = AssetState::NotExist;
  // For a bundle of a shared public library.
  bool FromOutside = false;
  std::string AssetBundleNameOutside;
  std::string AssetBundleGroupOutside;
  std::string AssetBundlePathOutside;

  FIELDS(AssetBundleInfo, AssetBundleName, DependenciesBundleNames, HashString, Md5, Crc, State, FromOutside,
         AssetBundleNameOutside, AssetBundleGroupOutside, AssetBundlePathOutside);
};

// One group of bundles.
struct VersionItemInfo {
  using Bundles = OrderedMap<std::string, AssetBundleInfo>;

  // Keeps an entry that is there already; Refresh replaces it.
  void Add(const std::string& name, const AssetBundleInfo& bundle);
  void Refresh(const std::string& name, const AssetBundleInfo& bundle);
  void Refresh(Bundles bundles);

  Bundles AssetBundles;
  std::string Version;
  bool UpdateWholeGroup = false;

  FIELDS(VersionItemInfo, AssetBundles, Version, UpdateWholeGroup);
};
using VersionItemInfoPtr = std::shared_ptr<VersionItemInfo>;

// One version of a shared public resource library.
struct ResPublicLibraryCommit {
  std::string GetResServerURL(bool forceBeta = false) const;
  std::string GetVersionFileUrl(bool forceBeta = false) const;

  std::string CustomName;
  std::string Res_Server_URL_Release;
  std::string Res_Server_URL_Beta;
  std::string Commit;

  FIELDS(ResPublicLibraryCommit, CustomName, Res_Server_URL_Release, Res_Server_URL_Beta, Commit);
};

struct VersionInfo;
using VersionInfoPtr = std::shared_ptr<VersionInfo>;

// The version file: every bundle of one resource version.
struct VersionInfo {
  // Null for a text that is no version file, or that names a bundle outside the download folder.
  static VersionInfoPtr Parse(std::string_view text);
  std::string ToText() const;

  // The clone shares its groups with this record.
  VersionInfoPtr Clone() const { return std::make_shared<VersionInfo>(*this); }
  void Add(const std::string& groupName, VersionItemInfoPtr group);
  void Refresh(const std::string& groupName, VersionItemInfoPtr group);

  VersionItemInfoPtr GetVersionItemInfo(const std::string& groupName) const { return ResGroups.ValueOr(groupName); }
  std::vector<std::string> GetAssetBundlesByKey(const std::string& groupName) const;
  std::string GetAssetBundleByKeyAndName(const std::string& groupName, const std::string& name) const;
  std::string GetAssetBundleHash(const std::string& groupName, const std::string& name) const;
  std::string GetAssetBundleMd5(const std::string& groupName, const std::string& name) const;

  // These take the entry of the first group that lists the bundle.
  const AssetBundleInfo* FindBundle(const std::string& name) const;
  bool GetAssetBundleFromOutside(const std::string& name) const;
  std::string GetAssetBundleNameOutside(const std::string& name) const;
  std::optional<std::string> GetAssetBundleUrl(const std::string& name) const;

  std::string Version;
  OrderedMap<std::string, VersionItemInfoPtr> ResGroups;
  std::string UniqueID;
  std::string EngineVersion;
  std::vector<ResPublicLibraryCommit> ResPublicLibraryCommits;

  FIELDS(VersionInfo, Version, ResGroups, UniqueID, EngineVersion, ResPublicLibraryCommits);
};

}  // namespace velmora
