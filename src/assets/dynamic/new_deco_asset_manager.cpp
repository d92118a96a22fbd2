/*
 * Brings decoration assets from a key to a usable object. The key gives a path in the global path
 * table, Fetch makes sure that the file is on disk, and Load reads it, caches it in _allRes and
 * binds it to the caller's handle. DownPathFile has to fill the table first, or keys are not
 * found. Digests come through the CustomDownloadSubsystem and the files themselves through the
 * DownloadManager. A routine drops cached assets that are no longer held.
 */
#include "assets/dynamic/new_deco_asset_manager.h"

#include <algorithm>
#include <filesystem>

#include "assets/core/asset_utils.h"
#include "assets/downloads/download_manager.h"
#include "assets/dynamic/custom_download_subsystem.h"
#include "assets/dynamic/global_data.h"
#include "assets/resources_manager.h"
#include "engine/assets/bundle.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "framework/core/coroutine_manager.h"
#include "framework/core/debug_util.h"
#include "framework/settings/file_path_tools.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// In seconds.
constexpr float kCleanInterval = 3;
// This many unheld assets survive a regular clean, so asking for them again needs no read from
// disk.
constexpr size_t kSavedAssetsOnClean = 3;

std::string Downloaded(std::string_view path) {
  return fmt::format("{}/{}", FilePathTools::PersistentDataPathPlatform(), path);
}

// Empty, with a warning, for a key that the table lacks or that leads out of the download folder.
std::string FileOf(const std::string& key) {
  const ResProp* entry = GlobalData::g_pathFile.DicPathFile.Find(Assets::Key(key));
  if (entry && FilePathTools::IsSafeRelativePath(entry->path)) return entry->path;
  DebugUtil::LogWarning("缺少资源: {0}", key);
  return {};
}

// A file's digest lies beside it on the server, as a text file of the same name.
void FetchDigest(const std::string& path, Action<std::optional<std::string>> onFinished) {
  const std::string url = fmt::format("{}/{}/{}", FilePathTools::AssetBundleDownloadPath(), PathManager::dynSubPath,
                                      fs::path(path).replace_extension(".txt").string());
  CustomDownloadSubsystem::Instance().Download(url, [onFinished](bool fetched, const HttpResponse* response) {
    // The response is null after a failure, so it is read only when fetched. Trimming removes a
    // line end, which would spoil the comparison of digests.
    onFinished(fetched ? std::optional(std::string(Strings::Trim(response->body))) : std::nullopt);
  });
}

void DownResources(const std::string& path, const std::string& digest, Action<bool> onFinished) {
  const auto onEnd = [onFinished](const DownloadInfo& info) {
    if (info.result != DownloadResult::Success) Log::Info("下载失败");
    onFinished(info.result == DownloadResult::Success);
  };
  DownloadManager::Instance().DownloadInSeconds(PathManager::dynSubPath, path, digest, onEnd, nullptr);
}

std::shared_ptr<Bundle> OpenBundle(const std::string& path) {
  auto bundle = Bundle::Open(Downloaded(path), path);
  if (!bundle) DebugUtil::LogError("LoadAssetBundle failed : ${0}", path);
  return bundle;
}

// The asset must bear the file's name: "ui/lamp.ab" is searched for "lamp". Exceptions end here as
// null, so Load needs just one check.
std::shared_ptr<void> ReadAsset(std::type_index type, const std::string& path) {
  try {
    const auto bundle = OpenBundle(path);
    return bundle ? bundle->Load(type, fs::path(path).stem().string()) : nullptr;
  } catch (const std::exception& error) {
    DebugUtil::LogError("{0}._LoadAsset error : bundle file name = {1}", "NewDecoAssetManager", path);
    DebugUtil::LogError(error);
    return nullptr;
  }
}

std::shared_ptr<void> ReadPicture(const std::string& path) {
  const TexturePtr texture = Texture::FromBytes(path, Files::TryRead(Downloaded(path)).value_or(""));
  // The cast is needed because a pointer to a const sprite does not convert to shared_ptr<void>,
  // in which the cache keeps its assets.
  return texture ? std::const_pointer_cast<Sprite>(Sprite::FromTexture(texture, {0, 0})) : nullptr;
}

// Merges into the table: a key in the file replaces its old entry, and a key that the file lacks
// stays. An error midway returns false but keeps the entries read so far.
bool LoadPathFile() {
  const auto text = Files::TryRead(Downloaded(PathManager::dynPathFile));
  if (!text) return false;
  try {
    const Json entries = Json::Parse(*text);
    for (const auto& [key, entry] : entries.Members()) {
      if (!entry.IsNull()) GlobalData::g_pathFile.DicPathFile[key] = FromJsonText<ResProp>(entry.Dump());
    }
  } catch (const std::exception& error) {
    DebugUtil::LogError(error);
    return false;
  }
  DebugUtil::Log("end load pathfile");
  return true;
}

}  // namespace

void NewDecoAssetManager::Init() {
  constexpr int kMaxDownloads = 4;
  ClearDownloadDir();
  // The routine gets a weak pointer, so it does not keep the manager alive.
  CoroutineManager::Run(CleanRegularly(weak_from_this()));
  // The DownloadManager is shared, so this limit is not for decoration assets alone.
  DownloadManager::Instance().SetMaxDownloadsCount(kMaxDownloads);
}

Routine NewDecoAssetManager::CleanRegularly(std::weak_ptr<NewDecoAssetManager> manager) {
  while (!manager.expired()) {
    co_await Seconds(kCleanInterval);
    // Locked again after the wait, as the manager may have gone in the meantime. The strong
    // pointer lasts only for this clean.
    if (const auto alive = manager.lock()) alive->CleanUnusedAsset(kSavedAssetsOnClean);
  }
}

ResObjectPtr NewDecoAssetManager::LoadJpeg(const std::string& key, ResObject::OnReady onReady) {
  return Load(typeid(Sprite), key, std::move(onReady), true);
}

ResObjectPtr NewDecoAssetManager::Load(std::type_index type, const std::string& key, ResObject::OnReady onReady,
                                       bool isPicture) {
  const auto handle = std::make_shared<ResObject>(onReady);
  if (const auto cached = _allRes.find(key); cached != _allRes.end()) {
    handle->Load(cached->second);
    return handle;
  }
  const std::string path = FileOf(key);
  if (path.empty()) {
    onReady(nullptr);
    return nullptr;
  }

  Fetch(path, [self = shared_from_this(), type, key, path, handle, isPicture](bool fetched) {
    // The callback holds the handle, so it is still there to be asked. If it was disposed of, the
    // file stays on disk but nothing is read or cached.
    if (!fetched || handle->Disposed()) return;
    // A picture's key may also lead to a bundle: "a.jpg" is decoded directly, while "a.ab" is
    // opened to load the sprite inside.
    auto asset = isPicture && !path.ends_with(".ab") ? ReadPicture(path) : ReadAsset(type, path);
    if (!asset) return;
    auto& entry = self->_allRes[key];
    // Two loads of one key can be under way together. The second to end reuses the first one's
    // entry, so that both handles count on the same refCount.
    if (!entry) entry = std::make_shared<DecoAssetData>();
    entry->type = type;
    entry->asset = std::move(asset);
    handle->Load(entry);
  });
  return handle;
}

void NewDecoAssetManager::Download(const std::string& key, Action<bool> onFinished) {
  const std::string path = FileOf(key);
  path.empty() ? onFinished(false) : Fetch(path, std::move(onFinished));
}

// A file on disk is taken as it is, without a look at its digest, and then onFinished runs before
// Fetch returns.
void NewDecoAssetManager::Fetch(const std::string& path, Action<bool> onFinished) {
  if (FilePathTools::IsFileExists(path)) return onFinished(true);
  FetchDigest(path, [path, onFinished](std::optional<std::string> digest) {
    digest ? DownResources(path, *digest, onFinished) : onFinished(false);
  });
}

void NewDecoAssetManager::DownPathFile(Action<bool> onFinished) {
  FetchDigest(PathManager::dynPathFile, [onFinished](std::optional<std::string> digest) {
    if (!digest) return onFinished(false);
    // Unlike the assets, the path table is compared with the server each time. An equal digest
    // saves the download, but the table is still read, and success means that it could be.
    if (*digest == AssetUtils::BuildFileMd5(Downloaded(PathManager::dynPathFile))) return onFinished(LoadPathFile());
    DownResources(PathManager::dynPathFile, *digest,
                  [onFinished](bool fetched) { onFinished(fetched && LoadPathFile()); });
  });
}

void NewDecoAssetManager::LoadDummyMaterialAssetBundle() {
  // Only opens what is on disk: the bundle must have been downloaded before.
  if (const std::string path = FileOf(PathManager::DummyMaterialBundleName); !path.empty())
    _dummyMaterials = OpenBundle(path);
}

void NewDecoAssetManager::CleanUnusedAsset(size_t saveCount) {
  std::vector<std::pair<float, std::string>> unused;
  for (const auto& [key, entry] : _allRes) {
    // Keys are collected first and erased later, as erasing here would break the loop over the
    // map.
    if (entry->refCount < 1) unused.emplace_back(entry->lastUsingTime, key);
  }
  // Also guards the subtraction below, which is unsigned and would wrap around for 2 unused assets
  // and a saveCount of 3.
  if (unused.size() <= saveCount) return;
  std::ranges::sort(unused);
  // The sort puts the longest unused first, so with 5 unused and a saveCount of 3 the two oldest
  // go.
  for (size_t i = 0; i < unused.size() - saveCount; ++i) _allRes.erase(unused[i].second);
  ResourcesManager::Instance().UnLoadAllCache();
}

void NewDecoAssetManager::ClearDownloadDir() {
  try {
    for (const std::string_view folder : {"ui/remotedyn", "scene/remotedyn"}) fs::remove_all(Downloaded(folder));
    // Reached only if both folders could be removed; an error leaves the cache as it was. A folder
    // that does not exist is no error.
    _allRes.clear();
  } catch (const fs::filesystem_error& error) {
    DebugUtil::LogError(error);
  }
}

}  // namespace velmora
