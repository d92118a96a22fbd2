#include <sys/stat.h>

#include <filesystem>
#include <unordered_set>

#include "assets/core/asset_utils.h"
#include "assets/version/bundle_copy.h"
#include "assets/version/version_manager.h"
#include "engine/core/faults.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "engine/data/preferences.h"
#include "framework/events/sdk_events.h"
#include "framework/settings/asset_config_controller.h"
#include "framework/settings/file_path_tools.h"
#include "framework/utils/utils.h"

namespace velmora {
namespace {

constexpr std::string_view kExportedKey = "InInitialPacketExported";
// Bundles from before this version of the format cannot be mixed with later ones.
constexpr std::array kFormatBreak = {2020, 3, 34};

// What a patch did, for the log and for a file that outlasts the run.
class PatchLog {
 public:
  void Add(const std::string& line) {
    Log::Info(line);
    _text += line + '\n';
  }

  void Save() const { Files::Write(FilePathTools::GetBundleLoadPath("PatchLog.txt"), _text); }

 private:
  std::string _text;
};

bool IsStillValid(const VersionInfo& saved, const std::string& groupName, const std::string& name,
                  const AssetBundleInfo& wanted) {
  const std::string hash = saved.GetAssetBundleHash(groupName, name);
  if (!hash.empty()) return hash == wanted.HashString;
  return AssetUtils::BuildFileMd5(FilePathTools::GetBundleLoadPath(name)) == wanted.Md5;
}

void KeepValidBundles(const VersionInfo& saved, VersionInfo& builtin) {
  for (const auto& [groupName, group] : builtin.ResGroups) {
    for (auto& [name, bundle] : group->AssetBundles) {
      if (!FilePathTools::IsFileExists(name)) continue;
      if (IsStillValid(saved, groupName, name, bundle)) {
        bundle.State = AssetState::ExistInDownLoad;
        Log::Info("PatchVersionAfterOverLayInstall sync : {} group : {}", name, groupName);
      } else if (std::error_code error; std::filesystem::remove(FilePathTools::GetBundleLoadPath(name), error)) {
        Log::Info("PatchVersionAfterOverLayInstall delete : {} group : {} ,because with different md5", name,
                  groupName);
      } else {
        Log::Error("Cannot delete {}: {}", name, error.message());
      }
    }
  }
}

void PatchDownloadFolder(const VersionInfo& saved, VersionInfo& builtin, PatchLog& log) {
  const auto before = VersionManager::GetEngineVersion(saved.EngineVersion);
  const auto now = VersionManager::GetEngineVersion(builtin.EngineVersion);
  log.Add(fmt::format("download folder engine version: major {} middle {} minor {}", before[0], before[1], before[2]));
  log.Add(fmt::format("local engine version: major {} middle {} minor {}", now[0], now[1], now[2]));

  if (saved.UniqueID.empty() || (before < kFormatBreak && now >= kFormatBreak) || before[0] != now[0]) {
    AssetUtils::Empty(FilePathTools::PersistentDataPathPlatform());
    log.Add("the download folder was cleared, because the app was installed over an old version");
  } else if (saved.UniqueID != builtin.UniqueID) {
    KeepValidBundles(saved, builtin);
  }
}

// The record of a bundle put back from the initial package is that package's.
void RecordRestored(VersionInfo& local, const std::string& name, const AssetBundleInfo& shipped) {
  for (const auto& [groupName, group] : local.ResGroups) {
    const AssetBundleInfo* listed = group->AssetBundles.Find(name);
    if (!listed) continue;
    AssetBundleInfo restored = shipped;
    restored.State = listed->State;
    group->Refresh(name, restored);
  }
}

constexpr std::string_view kMissing = "missing";

// The size of a regular file, or none for anything else.
std::optional<int64_t> RegularFileSize(const std::string& path) {
  struct stat status{};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return status.st_size;
}

// What keeps the bundle's file from being the one that the saved copy records, or nothing. It looks at sizes and at the
// archive's ends only: a digest of every bundle at each start would cost far more, and a damaged entry is found when it
// is read, by its own checksum.
std::string HarmTo(const std::string& file, const AssetBundleInfo& recorded, const AssetBundleInfo* shipped,
                   const std::string& shippedFile) {
  const auto size = RegularFileSize(file);
  if (!size) return std::string(kMissing);
  if (shipped && Strings::Trim(shipped->Md5) == Strings::Trim(recorded.Md5)) {
    const auto shippedSize = RegularFileSize(shippedFile);
    if (shippedSize && *size != *shippedSize) return "of another size than its record";
  }
  return AssetUtils::EndsAsAnArchive(file) ? "" : "cut short or grown";
}

}  // namespace

void VersionManager::SaveInitialVersionFileToDownloadPath() { WriteSavedCopy(BuiltinVersionText()); }

VersionInfoPtr VersionManager::LoadVersionFileInDownloadPath() {
  const std::string path = FilePathTools::GetBundleLoadPath(kVersionFileName);
  Log::Info("LoadVersionFileInDownloadPath: {}", path);
  const auto text = Files::TryRead(path);
  return text ? VersionInfo::Parse(*text) : nullptr;
}

bool VersionManager::IsFirstInstall() { return !LoadVersionFileInDownloadPath(); }

bool VersionManager::IsNeedCopyFilesToDownloadPath() {
  Log::Info("Start IsNeedCopyFilesToDownloadPath");
  const VersionInfoPtr saved = LoadVersionFileInDownloadPath();
  const VersionInfoPtr builtin = BuiltinVersion();
  return !saved || !builtin || saved->Version != builtin->Version;
}

bool VersionManager::IsNeedPatchVersionAfterOverLayInstall() {
  const VersionInfoPtr saved = LoadVersionFileInDownloadPath();
  const VersionInfoPtr builtin = BuiltinVersion();
  return !saved || !builtin || saved->UniqueID != builtin->UniqueID;
}

std::array<int, 3> VersionManager::GetEngineVersion(std::string_view version) {
  const std::string dotted = Strings::Replace(version, "f", ".");
  const auto parts = Strings::Split(dotted, '.');
  std::array<int, 3> numbers{};
  for (size_t i = 0; i < std::min(numbers.size(), parts.size()); ++i)
    numbers[i] = Numbers::TryParseInt(parts[i]).value_or(0);
  return numbers;
}

Routine VersionManager::PatchVersionAfterOverLayInstall() {
  Log::Info("PatchVersionAfterOverLayInstall begin");
  // The saved copy is written last, once every bundle that it names is in place: a start cut short before then still
  // finds the earlier build's copy, and patches again.
  std::string patched = BuiltinVersionText();
  PatchLog log;
  try {
    const VersionInfoPtr saved = LoadVersionFileInDownloadPath();
    if (const VersionInfoPtr builtin = BuiltinVersion(); saved && builtin) {
      PatchDownloadFolder(*saved, *builtin, log);
      patched = builtin->ToText();
    } else {
      Log::Info("PatchVersionAfterOverLayInstall SaveInitialVersionFileToDownloadPath");
    }
    const auto files = FilePathTools::GetFiles(FilePathTools::PersistentDataPathPlatform());
    if (files.size() == 1 && files.front().ends_with(kVersionFileName)) {
      log.Add(fmt::format("PatchVersionAfterOverLayInstall only {} exist.", kVersionFileName));
    }
  } catch (const std::runtime_error& error) {
    // The export meets the same disk, and tells the player.
    Log::Error(error.what());
  }
  Faults::Reach(Faults::Step::Updated, "patched");
  co_await CheckInInitialPacketExport(true);
  if (_exportWhole) WriteSavedCopy(patched);
  try {
    log.Save();
  } catch (const std::runtime_error& error) {
    Log::Error(error.what());
  }
  Log::Info("PatchVersionAfterOverLayInstall end");
}

Routine VersionManager::CheckInInitialPacketExport(bool force) {
  Log::Info("CheckInInitialPacketExport enter");
  const VersionInfoPtr builtin = BuiltinVersion();
  _exportWhole = false;
  if (!builtin) co_return;
  _exportWhole = !force && Preferences::GetString(kExportedKey) == builtin->UniqueID;
  if (_exportWhole) co_return;

  Log::Info("CheckInInitialPacketExport start");
  // Or a forced export that fails would pass for the earlier one that did not. On the disk before the first copy, so
  // that an export cut short is not taken for the earlier one either.
  Preferences::DeleteKey(kExportedKey);
  Preferences::Save();
  bool failed = false;
  _exportDiskFull = false;
  const auto onError = [&](const std::exception& error) {
    failed = true;
    if (!CommonUtils::IsDiskFull(error) || std::exchange(_exportDiskFull, true)) return;
    const ConfirmWindowData window{.DescString = "Oops, your phone storage is full, please clean up and try again."};
    EventManager::Instance().Trigger<ConfirmWindowEvent>().Data(window).Trigger();
  };
  co_await CopyBundles(FilePathTools::StreamingAssetsPathPlatform(), FilePathTools::PersistentDataPathPlatform(),
                       AssetConfigController::Instance().GetInInitialPacketPaths(), onError);
  Log::Info("Copy InitialPacket to download end");
  if (failed) co_return;
  Preferences::SetString(kExportedKey, builtin->UniqueID);
  _exportWhole = true;
  Log::Info("CheckInInitialPacketExport finish");
}

bool VersionManager::IsBundleIntact(const std::string& name) const {
  const AssetBundleInfo* record = _localVersionFile ? _localVersionFile->FindBundle(name) : nullptr;
  return !record || AssetUtils::BuildFileMd5(FilePathTools::GetBundleLoadPath(name)) == Strings::Trim(record->Md5);
}

bool VersionManager::RestoreBundle(const std::string& name) {
  const std::string file = FilePathTools::GetBundleLoadPath(name);
  // A file that cannot be read now, or that reads with the digest of its record, is not damaged: the open failed for
  // another reason (too many files open, say), and the next one may well succeed. It stays as it is.
  const auto onDevice = AssetUtils::BuildFileMd5(file);
  const AssetBundleInfo* record = _localVersionFile ? _localVersionFile->FindBundle(name) : nullptr;
  if (!onDevice || (record && *onDevice == Strings::Trim(record->Md5))) return false;
  const std::string shippedFile = FilePathTools::StreamingAssetsPathPlatform() + "/" + name;
  const VersionInfoPtr builtin = BuiltinVersion();
  const AssetBundleInfo* shipped = builtin ? builtin->FindBundle(name) : nullptr;
  const auto shippedMd5 = shipped ? AssetUtils::BuildFileMd5(shippedFile) : std::nullopt;
  const bool canRestore = shippedMd5 && *shippedMd5 == Strings::Trim(shipped->Md5);
  // The copy that came with the game is damaged in the same way: there is nothing better to put in its place.
  if (canRestore && onDevice == shippedMd5) return false;

  try {
    if (canRestore) {
      Files::Write(file, Files::Read(shippedFile));
      if (_localVersionFile) RecordRestored(*_localVersionFile, name, *shipped);
      Log::Warning("the bundle {} is damaged, and the one that came with the game takes its place", name);
    } else {
      std::filesystem::remove(file);
      Log::Warning("the bundle {} is damaged, and is removed to be downloaded again", name);
    }
  } catch (const std::exception& error) {
    Log::Error("the damaged bundle {} cannot be replaced: {}", name, error.what());
    return false;
  }
  SaveVersionFile();
  return canRestore;
}

Routine VersionManager::RunFirstStartCheck(bool clientInitialised) {
  if (!clientInitialised) ClearWrongKindsOfFolder();
  if (clientInitialised || !IsNeedPatchVersionAfterOverLayInstall()) {
    co_await CheckInInitialPacketExport(false);
  } else {
    if (IsFirstInstall()) StartProtect();
    co_await PatchVersionAfterOverLayInstall();
  }
  if (!clientInitialised) RestoreHarmedBundles();
}

void VersionManager::ClearWrongKindsOfFolder() {
  for (const std::string& folder : {FilePathTools::DownLoadPath(), FilePathTools::PersistentDataPathPlatform()}) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::path(folder).lexically_normal();
    const auto kind = std::filesystem::symlink_status(path.has_filename() ? path : path.parent_path(), error).type();
    if (error || kind == std::filesystem::file_type::directory || kind == std::filesystem::file_type::not_found)
      continue;
    Log::Warning("{} is not a folder, and is removed to make way for the downloads", path.string());
    std::filesystem::remove_all(path.has_filename() ? path : path.parent_path(), error);
    if (error) Log::Error("cannot remove {}: {}", path.string(), error.message());
  }
}

void VersionManager::RestoreHarmedBundles() {
  const VersionInfoPtr saved = LoadVersionFileInDownloadPath();
  const VersionInfoPtr builtin = BuiltinVersion();
  if (!saved || !builtin) return;
  const std::string folder = FilePathTools::PersistentDataPathPlatform();
  const std::string shippedFolder = FilePathTools::StreamingAssetsPathPlatform();
  std::unordered_set<std::string> seen;
  std::vector<std::string> restored;
  for (const auto& [groupName, group] : saved->ResGroups) {
    for (const auto& [name, bundle] : group->AssetBundles) {
      if (!seen.insert(name).second) continue;
      // The saved copy names no bundle outside the download folder: it would not have been read.
      const std::string file = fmt::format("{}/{}", folder, name);
      const AssetBundleInfo* shipped = builtin->FindBundle(name);
      const std::string shippedFile = fmt::format("{}/{}", shippedFolder, name);
      const std::string harm = HarmTo(file, bundle, shipped, shippedFile);
      if (harm.empty()) continue;
      std::error_code error;
      // A folder or a link in its place goes too, so that the bundle can take its place again; a damaged one without
      // a copy in the package is downloaded again as a missing one is.
      if (std::filesystem::exists(std::filesystem::symlink_status(file, error)))
        std::filesystem::remove_all(file, error);
      if (!shipped || !RegularFileSize(shippedFile) || !AssetUtils::EndsAsAnArchive(shippedFile)) {
        if (harm != kMissing) Log::Warning("the bundle {} is {}, and is to be downloaded again", name, harm);
        continue;
      }
      try {
        FilePathTools::CopyOrShareFile(shippedFile, file, /*flush=*/true);
        restored.push_back(name);
        Log::Warning("the bundle {} is {}, and the one that came with the game takes its place", name, harm);
      } catch (const std::exception& failure) {
        Log::Error("the bundle {} is {}, and cannot be put back: {}", name, harm, failure.what());
      }
    }
  }
  if (restored.empty()) return;
  for (const std::string& name : restored) RecordRestored(*saved, name, *builtin->FindBundle(name));
  WriteSavedCopy(saved->ToText());
}

}  // namespace velmora
