/*
 * Holds two version records, the local one for what is installed and the remote one for what is
 * current, and compares them to find the bundles to download. When downloads finish, their remote
 * entries are copied into the local record, which is then written to disk. The comparing and
 * recording methods do nothing useful until both records are loaded, and return early if one is
 * null. Protect mode fills both from the built-in record and sets the check times so that neither
 * is fetched for a while.
 */
#include "assets/version/version_manager.h"

#include <algorithm>

#include "engine/assets/assets.h"
#include "engine/assets/text_asset.h"
#include "engine/core/faults.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "engine/timing/time.h"
#include "framework/settings/asset_config_controller.h"
#include "framework/settings/file_path_tools.h"

namespace velmora {
namespace {

constexpr std::string_view kMissingRecord = "Version文件出错";

// Three things must hold: the bundle is in the local record, the hashes agree once trimmed, and
// the file exists. The last catches a bundle whose file was deleted while its record stayed
// behind.
bool IsUpToDate(const VersionItemInfo* local, const std::string& name, const AssetBundleInfo& remote) {
  const AssetBundleInfo* installed = local ? local->AssetBundles.Find(name) : nullptr;
  return installed && Strings::Trim(installed->HashString) == Strings::Trim(remote.HashString) &&
         FilePathTools::IsFileExists(name);
}

}  // namespace

// The built-in record serves until LoadLocalVersionFile replaces it. The remote one stays null
// until it is loaded or set.
VersionManager::VersionManager() : _localVersionFile(BuiltinVersion()) {}

std::string VersionManager::BuiltinVersionText() {
  const auto asset = Assets::LoadBuiltin<TextAsset>(kBuiltinVersionPath);
  if (asset) return asset->text;
  EngineErrors::Report("The game's content is not in {}", Assets::ContentFolder().string());
  return {};
}

std::string VersionManager::RemoteVersionFileName() {
  return fmt::format("Version.{}.txt", AssetConfigController::Instance().VersionCode);
}

int VersionManager::GetVersionCode() {
  const std::string& text = AssetConfigController::Instance().VersionCode;
  const auto code = Numbers::TryParseInt(text);
  if (!code) Log::Warning("version is not in proper format. err = '{}' is not a number", text);
  return code.value_or(0);
}

std::string VersionManager::GetResRootVersion() const { return _remoteVersionFile ? _remoteVersionFile->Version : ""; }

// A version "1_2_3" is shown as "1.2.3".
std::string VersionManager::GetResDesplayVersion() const {
  return _remoteVersionFile ? Strings::Replace(_remoteVersionFile->Version, "_", ".") : "v0.0.0";
}

// The result points into the local record, so a change made through it changes that record.
VersionItemInfoPtr VersionManager::GetGroupVersion(const std::string& groupName) const {
  return _localVersionFile && !groupName.empty() ? _localVersionFile->GetVersionItemInfo(groupName) : nullptr;
}

AssetBundleInfo VersionManager::GetAssetBundleInfo(const std::string& bundleName) const {
  const AssetBundleInfo* bundle = _localVersionFile ? _localVersionFile->FindBundle(bundleName) : nullptr;
  return bundle ? *bundle : AssetBundleInfo();
}

std::optional<std::string> VersionManager::GetRemoteAssetBundleUrl(const std::string& bundleName) const {
  return _remoteVersionFile ? _remoteVersionFile->GetAssetBundleUrl(bundleName) : std::nullopt;
}

// Not const, since it falls back on the built-in record when there is no local one, and keeps it.
std::vector<std::string> VersionManager::GetFilesInGroup(const std::string& groupName) {
  if (!_localVersionFile) _localVersionFile = BuiltinVersion();
  if (const VersionItemInfoPtr group = GetGroupVersion(groupName)) return group->AssetBundles.Keys();
  Log::Error("grounName {}, Not Exsits!", groupName);
  return {};
}

// The test against zero rejects the initial -1 and the negative time that EndProtect sets. A
// record downloaded at second 100 is fresh until just before second 86500.
bool VersionManager::IsVersionInfoValid() const {
  return _localVersionFile && _remoteVersionFile && _lastDownloadRemoteVersionTime > 0 &&
         Time::Now() - _lastDownloadRemoteVersionTime < kDownloadRemoteVersionCD;
}

Routine VersionManager::LoadLocalVersionFile(Action<> onFinished) {
  if (FilePathTools::IsFileExists(kVersionFileName)) co_await NextFrame();
  const VersionInfoPtr saved = LoadVersionFileInDownloadPath();
  // Set before the callback runs, because LoadVersionFile loads the remote record from there, and
  // a failed download clones this one.
  _localVersionFile = saved ? saved : BuiltinVersion();
  onFinished();
}

void VersionManager::TryLoadRemoteVersionOffline() {
  // A clone, so that later changes to the local record leave the remote one alone. As the hashes
  // then agree, only bundles whose files are missing still count as due.
  _remoteVersionFile = _localVersionFile ? _localVersionFile->Clone() : BuiltinVersion();
}

void VersionManager::SaveVersionFile() const {
  if (_localVersionFile) WriteSavedCopy(_localVersionFile->ToText());
}

// A full disk must not end the loading: the record in memory serves this run, and the next one tries again.
void VersionManager::WriteSavedCopy(std::string_view text) {
  const std::string path = FilePathTools::GetBundleLoadPath(kVersionFileName);
  try {
    Files::Write(path, text);
    Log::Info("write version:{}", path);
    Faults::Reach(Faults::Step::Updated, kVersionFileName);
  } catch (const FileError& error) {
    Log::Error(error.what());
  }
}

bool VersionManager::HasBothRecords(std::string_view error) const {
  const bool both = _localVersionFile && _remoteVersionFile;
  if (!both) Log::Error(error);
  return both;
}

VersionManager::UpdateFiles VersionManager::GetUpdateFilesDict(const std::string& groupName,
                                                               const std::string& bundleName) const {
  if (!HasBothRecords(kMissingRecord)) return {};
  const VersionItemInfoPtr local = _localVersionFile->GetVersionItemInfo(groupName);
  const VersionItemInfoPtr remote = _remoteVersionFile->GetVersionItemInfo(groupName);
  if (!local && !remote) Log::Error("远端和本地的version文件都不包含:{}", groupName);
  if (!remote) return {};

  // The local group's flag wins, and the remote one decides only for a group that the local record
  // lacks.
  const bool whole = (local ? local : remote)->UpdateWholeGroup;
  UpdateFiles files;
  // Only remote entries are visited, so a bundle known to the local record alone is not listed. In
  // a whole group where a is unchanged, b has a new hash and c has lost its file, the result is b
  // and c. Without a local group, all its bundles count as outdated.
  for (const auto& [name, bundle] : remote->AssetBundles) {
    if ((whole || name == bundleName) && !IsUpToDate(local.get(), name, bundle)) files.emplace(name, bundle.Md5);
  }
  return files;
}

std::vector<std::string> VersionManager::GetUpdateFiles(const std::string& groupName,
                                                        const std::string& bundleName) const {
  if (!HasBothRecords("remoteVersion文件出错")) return {};
  return GetUpdateFilesDict(groupName, bundleName).Keys();
}

void VersionManager::RefreshRemoteToLocal(const std::vector<std::string>& bundleNames) {
  if (!HasBothRecords(kMissingRecord)) return;
  for (const auto& [groupName, remote] : _remoteVersionFile->ResGroups) {
    // Starts without bundles but with the remote group's version and flag, so that only the
    // finished downloads are entered below.
    const auto finished =
        std::make_shared<VersionItemInfo>(VersionItemInfo::Bundles(), remote->Version, remote->UpdateWholeGroup);
    for (const auto& [name, bundle] : remote->AssetBundles) {
      if (std::ranges::find(bundleNames, name) != bundleNames.end()) finished->Add(name, bundle);
    }
    // A group in which nothing was finished is left as it was. A name listed in several groups is
    // recorded in each of them.
    if (!finished->AssetBundles.empty()) _localVersionFile->Refresh(groupName, finished);
  }
  SaveVersionFile();
}

void VersionManager::RefreshRemoteToLocal(const std::string& groupName, const std::string& bundleName) {
  if (!HasBothRecords(kMissingRecord)) return;
  const VersionItemInfoPtr local = _localVersionFile->GetVersionItemInfo(groupName);
  if (!local) return;
  const VersionItemInfoPtr remote = _remoteVersionFile->GetVersionItemInfo(groupName);
  // Here bundleName plays no part: all remote entries of the group are taken over. Call this only
  // after the group's last download, or an old file still on the device would pass as current.
  if (remote && local->UpdateWholeGroup) {
    local->Refresh(remote->AssetBundles);
  } else if (remote && remote->AssetBundles.contains(bundleName)) {
    local->Refresh(bundleName, remote->AssetBundles.at(bundleName));
  } else {
    // Nothing has changed on this path, so it returns without saving.
    return Log::Error("远端没有资源:{}", bundleName);
  }
  SaveVersionFile();
}

void VersionManager::StartProtectAndMergeDownloadedVersions(const VersionInfoPtr& downloaded) {
  constexpr float kJustChecked = 900;
  // Being positive, 900 passes for the time of a real check. Both cooldowns last 86400 seconds, so
  // no new check is due until the clock reaches 87300.
  _lastCheckAppVersionTime = _lastDownloadRemoteVersionTime = kJustChecked;
  _localVersionFile = BuiltinVersion();
  _remoteVersionFile = BuiltinVersion();
  // Testing the local record covers both, since the two were just parsed from the same built-in
  // text. Merge uses both without a test of its own.
  if (downloaded && _localVersionFile) Merge(*downloaded);
  SaveVersionFile();
  _protectMode = true;
}

// The built-in entries win, and only groups and bundles that they lack are added. If the built-in
// record has a with hash 1, and the downloaded one has a with hash 2 and also b, then a keeps hash
// 1 and b is added. Additions go to both records, so that a later comparison finds no difference
// in them.
void VersionManager::Merge(const VersionInfo& downloaded) {
  for (const auto& [groupName, group] : downloaded.ResGroups) {
    const VersionItemInfoPtr local = _localVersionFile->GetVersionItemInfo(groupName);
    if (!local) {
      for (const auto& record : {_localVersionFile, _remoteVersionFile}) record->Add(groupName, group);
      Log::Info("StartProtectAndMergeDownloadedVersions ResGroups {}", groupName);
      continue;
    }
    for (const auto& [name, bundle] : group->AssetBundles) {
      if (local->AssetBundles.contains(name)) continue;
      // Both records began alike and gain groups together, so a group found in the local one is in
      // the remote one too.
      for (const auto& known : {local, _remoteVersionFile->GetVersionItemInfo(groupName)}) known->Add(name, bundle);
      Log::Info("StartProtectAndMergeDownloadedVersions AssetBundles {}", name);
    }
  }
}

void VersionManager::EndProtect() {
  // Negative times fail the tests against zero, so the next load and the next app check go to the
  // server again. The records themselves stay as they are.
  _lastCheckAppVersionTime = _lastDownloadRemoteVersionTime = -kDownloadRemoteVersionCD;
  _offlineMode = false;
  _protectMode = false;
}

}  // namespace velmora
