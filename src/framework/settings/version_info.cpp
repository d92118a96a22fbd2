/*
 * Reads, copies, edits and queries the version file, which lists bundles by group. Parse admits a
 * text only when it can be read and its bundle names are usable, and hands each caller a separate
 * copy to change. Lookups go either through a named group or, by bundle name alone, through the
 * groups in turn until one has it. A bundle's address then leads to the app's own versioned folder
 * or to the commit folder of a public library.
 */
#include "framework/settings/version_info.h"

#include <algorithm>
#include <mutex>

#include "engine/core/log.h"
#include "framework/settings/configuration_controller.h"
#include "framework/settings/file_path_tools.h"

namespace velmora {
namespace {

// Adds the slashes itself: base "B" and commit "c1" give "B/android/c1". The beta base is used
// when forced or when this is not a release.
std::string LibraryFolder(const ResPublicLibraryCommit& library, bool forceBeta) {
  const bool beta = forceBeta || !ConfigurationController::Instance().IsRelease();
  const std::string& base = beta ? library.Res_Server_URL_Beta : library.Res_Server_URL_Release;
  return fmt::format("{}/{}/{}", base, FilePathTools::kTargetName, library.Commit);
}

bool HasSafeNames(const VersionItemInfo& group) {
  using FilePathTools::IsSafeRelativePath;
  // One unusable key, bundle name or dependency rejects the whole group.
  return std::ranges::all_of(group.AssetBundles, [](const auto& entry) {
    const auto& [name, bundle] = entry;
    return IsSafeRelativePath(name) && IsSafeRelativePath(bundle.AssetBundleName) &&
           std::ranges::all_of(bundle.DependenciesBundleNames, IsSafeRelativePath);
  });
}

// A copy that shares nothing with the original, down to its groups.
VersionInfoPtr DeepCopy(const VersionInfo& info) {
  const VersionInfoPtr copy = info.Clone();
  for (auto& [name, group] : copy->ResGroups) {
    // A new group for each pointer keeps a later Refresh on the copy from reaching the original.
    // Null groups stay null.
    if (group) group = std::make_shared<VersionItemInfo>(*group);
  }
  return copy;
}

std::string TextOfBundle(const VersionItemInfoPtr& group, const std::string& groupName, const std::string& name,
                         std::string AssetBundleInfo::* text, std::string_view operation) {
  // The log tells two failures apart: "error" for a missing group or an empty name, "error2" for a
  // name that the group does not list.
  const bool askable = group && !name.empty();
  if (const AssetBundleInfo* bundle = askable ? group->AssetBundles.Find(name) : nullptr) return bundle->*text;
  Log::Error("{} {}:{}->{}", operation, askable ? "error2" : "error", groupName, name);
  return {};
}

}  // namespace

void VersionItemInfo::Add(const std::string& name, const AssetBundleInfo& bundle) {
  // emplace leaves an existing entry alone, so the first bundle of a name wins; Refresh overwrites
  // it instead.
  if (!AssetBundles.emplace(name, bundle).second) Log::Info("AssetBundle重名:{}", name);
}

void VersionItemInfo::Refresh(const std::string& name, const AssetBundleInfo& bundle) { AssetBundles[name] = bundle; }

void VersionItemInfo::Refresh(Bundles bundles) { AssetBundles = std::move(bundles); }

std::string ResPublicLibraryCommit::GetResServerURL(bool forceBeta) const {
  return LibraryFolder(*this, forceBeta) + "/v10000_0_1";
}

std::string ResPublicLibraryCommit::GetVersionFileUrl(bool forceBeta) const {
  return LibraryFolder(*this, forceBeta) + "/Version.10000.txt";
}

VersionInfoPtr VersionInfo::Parse(std::string_view text) {
  // A start reads the same file several times over, the one that came with the game and its saved copy among them, and
  // a reading costs several milliseconds, tens in the unoptimised checked build. The last one read is kept, and each
  // reader is given a copy of its own to change.
  static std::mutex lastMutex;
  static std::string lastText;
  static VersionInfoPtr lastInfo;
  {
    const std::scoped_lock lock(lastMutex);
    // The copy is made under the lock, so another thread cannot replace the kept info meanwhile.
    // Parsing happens outside it, so two threads that both miss may each parse the same text.
    if (lastInfo && text == lastText) return DeepCopy(*lastInfo);
  }

  VersionInfoPtr info;
  try {
    info = FromJsonText<VersionInfoPtr>(text);
  } catch (const std::exception& error) {
    Log::Warning("Unreadable version file: {}", error.what());
  }
  if (!info) return nullptr;
  for (const auto& [name, group] : info->ResGroups) {
    // A null group is refused as well, which matters to FindBundle: it dereferences each group
    // without a check.
    if (group && HasSafeNames(*group)) continue;
    Log::Warning("The version file's group {} has a bundle name that cannot be used", name);
    return nullptr;
  }
  const std::scoped_lock lock(lastMutex);
  lastText = text;
  // Keeps a copy, since the caller may change the one returned. Only accepted texts get this far,
  // so a rejected one is parsed and logged again at each call.
  lastInfo = DeepCopy(*info);
  return info;
}

std::string VersionInfo::ToText() const { return ToJsonText(*this) + '\n'; }

void VersionInfo::Add(const std::string& groupName, VersionItemInfoPtr group) {
  if (!ResGroups.emplace(groupName, std::move(group)).second) Log::Info("资源组重名:{}", groupName);
}

// Merges by bundle name. If the known group has a and b and the new one b and c, a stays, b is
// replaced and c is added. An unknown group is stored as the caller's own pointer, so later
// changes through either are shared. For a known group, the one passed in must not be null.
void VersionInfo::Refresh(const std::string& groupName, VersionItemInfoPtr group) {
  const VersionItemInfoPtr known = GetVersionItemInfo(groupName);
  if (!known) return Add(groupName, std::move(group));
  for (const auto& [name, bundle] : group->AssetBundles) known->Refresh(name, bundle);
}

std::vector<std::string> VersionInfo::GetAssetBundlesByKey(const std::string& groupName) const {
  const VersionItemInfoPtr group = GetVersionItemInfo(groupName);
  return group ? group->AssetBundles.Keys() : std::vector<std::string>();
}

std::string VersionInfo::GetAssetBundleByKeyAndName(const std::string& groupName, const std::string& name) const {
  const VersionItemInfoPtr group = GetVersionItemInfo(groupName);
  // Unlike the hash and checksum lookups, this one logs nothing when the group is unknown.
  return group ? group->AssetBundles.ValueOr(name).AssetBundleName : "";
}

std::string VersionInfo::GetAssetBundleHash(const std::string& groupName, const std::string& name) const {
  return TextOfBundle(GetVersionItemInfo(groupName), groupName, name, &AssetBundleInfo::HashString,
                      "GetAssetBundleHash");
}

std::string VersionInfo::GetAssetBundleMd5(const std::string& groupName, const std::string& name) const {
  return TextOfBundle(GetVersionItemInfo(groupName), groupName, name, &AssetBundleInfo::Md5, "GetAssetBundleMd5");
}

// The first group that lists the name decides when several do. The pointer leads into that group's
// table, so use it before the table changes.
const AssetBundleInfo* VersionInfo::FindBundle(const std::string& name) const {
  for (const auto& [groupName, group] : ResGroups) {
    if (const AssetBundleInfo* bundle = group->AssetBundles.Find(name)) return bundle;
  }
  return nullptr;
}

bool VersionInfo::GetAssetBundleFromOutside(const std::string& name) const {
  const AssetBundleInfo* bundle = FindBundle(name);
  // An unknown name also gives false, and nothing is logged.
  return bundle && bundle->FromOutside;
}

std::string VersionInfo::GetAssetBundleNameOutside(const std::string& name) const {
  if (const AssetBundleInfo* bundle = FindBundle(name)) return bundle->AssetBundleNameOutside;
  Log::Error("can not find : {} in GetAssetBundleNameOutside", name);
  return {};
}

// The app's own bundle is addressed by version and name. One from outside takes the library whose
// CustomName equals its AssetBundleNameOutside, followed by its AssetBundlePathOutside; the name
// passed in is not part of that address. Empty when the bundle or its library is not listed.
std::optional<std::string> VersionInfo::GetAssetBundleUrl(const std::string& name) const {
  const AssetBundleInfo* bundle = FindBundle(name);
  if (!bundle) return std::nullopt;
  if (!bundle->FromOutside) return fmt::format("{}/{}/{}", FilePathTools::AssetBundleDownloadPath(), Version, name);
  const auto library =
      std::ranges::find(ResPublicLibraryCommits, bundle->AssetBundleNameOutside, &ResPublicLibraryCommit::CustomName);
  if (library == ResPublicLibraryCommits.end()) return std::nullopt;
  return library->GetResServerURL() + '/' + bundle->AssetBundlePathOutside;
}

}  // namespace velmora
