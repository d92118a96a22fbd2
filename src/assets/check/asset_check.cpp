/*
 * Checks the game's bundles from end to end and writes the findings to a scrolling text. The
 * hidden buttons lead to CheckStart, which clears the loaded resources, changes the scene and
 * makes the layout whose component runs the check. The check reads both version records, copies
 * and verifies the initial package, then downloads and opens all that the server lists. The steps
 * are routines that wait for one another, and a single failure flag, never reset, decides the
 * final line.
 */
#include "assets/check/asset_check.h"

#include <algorithm>
#include <filesystem>

#include "assets/core/asset_utils.h"
#include "assets/core/plain_request.h"
#include "assets/downloads/download_manager.h"
#include "assets/resources_manager.h"
#include "assets/version/version_manager.h"
#include "engine/assets/bundle.h"
#include "engine/scene/scene.h"
#include "framework/events/sdk_events.h"
#include "framework/settings/asset_config_controller.h"
#include "framework/settings/file_path_tools.h"

namespace velmora {

void EnterAssetCheck::Count(int& taps) {
  ++taps;
  // Both counts must equal _entryCount at the same moment; a side tapped beyond it no longer
  // matches. With the defaults, 5 taps on each side make a round: two rounds bring _loopTime from
  // 2 to 0, and the next one starts the check.
  if (_enter || _leftCnt != _entryCount || _rightCnt != _entryCount) return;
  if (_loopTime < 1) {
    _enter = true;
    return AssetCheck::CheckStart();
  }
  --_loopTime;
  _leftCnt = _rightCnt = 0;
}

void AssetCheck::CheckStart() {
  EventManager::Instance().Trigger<AssetCheckClearEvent>().Trigger();
  ResourcesManager::Instance().Clear();
  Scene::Change("AssetCheck");
  Assets::Find<Layout>("/Android/AssetCheck")->Instantiate();
}

void AssetCheck::Log(const std::string& line, bool refreshEndLine) {
  // _lastIndex is where the last line begins, so cutting the text there removes just that line.
  // "copy progress：50.0%" thus takes the place of "copy progress：25.0%", while an ordinary line
  // between them would keep both.
  if (refreshEndLine && _lastRefreshEndLine) _logValue.resize(_lastIndex);
  _lastIndex = _logValue.size();
  _lastRefreshEndLine = refreshEndLine;
  _logValue += line + '\n';
  _text->SetText(_logValue);
  StartRoutine(ScrollToEnd());
}

Routine AssetCheck::ScrollToEnd() {
  // The scroll waits for the end of the frame, so that it comes after the text set during that
  // frame.
  co_await EndOfFrame();
  _scrollControl->SetVerticalNormalizedPosition(0);
}

void AssetCheck::Fail(const std::string& line) {
  _fail = true;
  Log(fmt::format("<color=#880000FF>{}</color>", line));
}

// Unlike Fail, this leaves the flag alone: a run with warnings only still ends in success.
void AssetCheck::Warning(const std::string& line) { Log(fmt::format("<color=#CCCC00FF>{}</color>", line)); }

void AssetCheck::Result() { Log(_fail ? "<color=#880000FF>fail!!!</color>" : "<color=#00FF00FF>success!!!</color>"); }

void AssetCheck::Progress(std::string_view what, size_t done, size_t total) {
  // An empty total counts as finished, which avoids a division by zero. One of three prints 33.3%.
  Log(fmt::format("{} progress：{:.1f}%", what, total > 0 ? 100.0 * done / total : 100.0), true);
}

Routine AssetCheck::Check() {
  co_await InitVersion();
  co_await CheckInitPackage();
  // Without the server's version there is no list to download, so the run ends after the initial
  // package, already marked as failed.
  if (_remoteVersion) {
    co_await DownLoadAllAsset();
    std::vector<std::string> names;
    for (const auto& [groupName, group] : _remoteVersion->ResGroups)
      std::ranges::copy(group->AssetBundles.Keys(), std::back_inserter(names));
    co_await CheckAsset(names);
    Log("check all asset done");
  }
  Result();
}

Routine AssetCheck::InitVersion() {
  _localVersion = VersionInfo::Parse(Assets::LoadBuiltin<TextAsset>(VersionManager::kBuiltinVersionPath)->text);
  const std::string url = FilePathTools::AssetBundleDownloadPath() + "/" + VersionManager::RemoteVersionFileName();
  const auto call = Http::Send(PlainRequest::For(url));
  co_await call;

  if (PlainRequest::IsOk(call->Response())) _remoteVersion = VersionInfo::Parse(call->Response().body);
  // Covers both a failed request and an answer that does not parse.
  if (!_remoteVersion) {
    Fail(PlainRequest::Complaint(url, call->Response()));
    co_return;
  }
  // The downloads take their addresses from there.
  VersionManager::Instance().SetRemoteVersion(_remoteVersion);
  Log("init version done");
}

Routine AssetCheck::CheckInitPackage() {
  const std::string folder = FilePathTools::PersistentDataPathPlatform();
  // Emptied first, so that leftovers of earlier downloads cannot stand in for a bundle that the
  // package lacks.
  if (std::filesystem::exists(folder)) AssetUtils::Empty(folder);
  Log("clean initpackage done");

  std::vector<std::string> groups, names;
  for (const BundleGroup& group : AssetConfigController::Instance().Groups) {
    for (const bool inside : {true, false}) {
      for (const std::string& path : group.GetInInitialPacketPaths(inside)) names.push_back(path + ".ab");
    }
    // Keeps groups parallel to names, since resize fills only the new places. If the first group
    // adds 2 names and the second 3, places 0 and 1 hold the first group's name and 2 to 4 the
    // second's.
    groups.resize(names.size(), group.GroupName);
  }
  for (size_t i = 0; i < names.size(); ++i) {
    Progress("copy", i, names.size());
    CopyAndVerify(groups[i], names[i]);
    co_await NextFrame();
  }
  // The loop reports before each copy, so with four bundles it stops at 75%. This line brings it
  // to 100%.
  Progress("copy", 1, 1);
  Log("copy initpackage done");
  co_await CheckAsset(names);
  Log("check initpackage done");
}

void AssetCheck::CopyAndVerify(const std::string& groupName, const std::string& bundleName) {
  const std::string source = FilePathTools::StreamingAssetsPathPlatform() + "/" + bundleName;
  const std::string target = FilePathTools::PersistentDataPathPlatform() + "/" + bundleName;
  if (!std::filesystem::exists(source)) return Fail("can not copy file : " + source);
  try {
    FilePathTools::CreateFolderByFilePath(target);
    FilePathTools::CopyFile(source, target);
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
  // Compared with the built-in version record and not the server's, as these files came with the
  // program.
  if (AssetUtils::BuildFileMd5(target) != _localVersion->GetAssetBundleMd5(groupName, bundleName)) {
    Fail(source + " md5 not equal version record");
  }
}

Routine AssetCheck::DownLoadAllAsset() {
  DownloadManager::Digests files;
  for (const auto& [groupName, group] : _remoteVersion->ResGroups) {
    // Keyed by bundle name: one that two groups list is downloaded once, with the digest of the
    // later group.
    for (const auto& [name, bundle] : group->AssetBundles) files[name] = bundle.Md5;
  }
  // Shared with the callbacks, so the counter lives for as long as either they or this routine
  // need it.
  const auto ended = std::make_shared<size_t>(0);
  for (const auto& [name, md5] : files) {
    DownloadManager::Instance().DownloadInSeconds(name, md5, Guard(this, [this, ended](const DownloadInfo& info) {
                                                    if (info.result != DownloadResult::Success)
                                                      Fail("can not download : " + info.url);
                                                    // Failures count as well, or the loop below would
                                                    // never end.
                                                    ++*ended;
                                                  }));
  }
  while (*ended < files.size()) {
    Progress("download", *ended, files.size());
    co_await NextFrame();
  }
  Progress("download", 1, 1);
  Log("download all asset done");
}

// Works in three passes, opening, loading and closing, so every bundle that could be opened stays
// open until the objects of all have been checked. The names are taken by value because the
// routine still reads them after it has been suspended.
Routine AssetCheck::CheckAsset(std::vector<std::string> bundleNames) {
  std::vector<std::shared_ptr<Bundle>> opened;
  for (size_t i = 0; i < bundleNames.size(); ++i) {
    if (auto bundle = Bundle::Open(FilePathTools::GetBundleLoadPath(bundleNames[i]), bundleNames[i])) {
      opened.push_back(std::move(bundle));
    } else {
      Fail("can not load bundle file : " + bundleNames[i]);
    }
    Progress("load bundle", i + 1, bundleNames.size());
    co_await NextFrame();
  }
  // Lets the next progress line start afresh instead of replacing the last one of this pass.
  _lastRefreshEndLine = false;
  for (size_t i = 0; i < opened.size(); ++i) {
    CheckObjects(*opened[i]);
    Progress("Object", i + 1, opened.size());
    co_await NextFrame();
  }
  _lastRefreshEndLine = false;
  for (size_t i = 0; i < opened.size(); ++i) {
    opened[i]->Close();
    Progress("unload bundle", i + 1, opened.size());
    co_await NextFrame();
  }
}

void AssetCheck::CheckObjects(Bundle& bundle) {
  for (const std::string& entry : bundle.EntryNames()) {
    const size_t dot = entry.rfind('.');
    const std::string name = entry.substr(0, dot);
    // "Room1.prefab" splits into "Room1" and "prefab". Without a dot, rfind gives npos, and npos +
    // 1 wraps to 0, so the whole entry serves as both name and extension.
    const AssetKind* kind = AssetKinds::WithExtension(entry.substr(dot + 1));
    std::shared_ptr<void> asset;
    try {
      if (kind) asset = bundle.Load(kind->type, name);
    } catch (const std::exception& error) {
      Warning(error.what());
    }
    // An extension of no known kind also ends here, since nothing was loaded for it.
    if (!asset) Fail("null in bundle load : " + bundle.Name());
    // An asset exists only where a kind was found, so the test order keeps kind from being read
    // when null.
    if (!asset || kind->type != typeid(Layout)) continue;

    // It stays inactive, as its components expect the running game around them.
    try {
      // Runs each field's setter unguarded, so that an error in it leaves the instantiation and is
      // reported below with the bundle's name.
      const auto setOrThrow = [](const Node&, const LayoutData::FieldData&, const std::function<void()>& set) {
        set();
      };
      Destroy(std::static_pointer_cast<Layout>(asset)->InstantiateInactive(nullptr, setOrThrow));
    } catch (const std::exception& error) {
      Warning(error.what());
      Fail(fmt::format("{} instance exist null component in bundle ：{}", name, bundle.Name()));
    }
  }
}

void RegisterAssetCheck() { RegisterComponents<AssetCheck, EnterAssetCheck>(); }

}  // namespace velmora
