#include "assets/resources_manager.h"

#include <malloc.h>

#include <algorithm>
#include <exception>
#include <future>
#include <utility>

#include "assets/asset_bundle_async_loader.h"
#include "assets/downloads/download_manager.h"
#include "assets/ports.h"
#include "assets/version/version_manager.h"
#include "engine/assets/bundle.h"
#include "engine/canvas/image.h"
#include "engine/core/frame_notes.h"
#include "engine/core/log.h"
#include "engine/render/gpu_device.h"
#include "engine/timing/time.h"
#include "framework/events/sdk_events.h"
#include "framework/settings/asset_config_controller.h"
#include "framework/settings/file_path_tools.h"
#include "platform/device.h"

namespace velmora {

template class Manager<ResourcesManager>;

namespace {

std::string BundleNameOf(const std::string& key, std::string_view deepPath = {}) {
  if (deepPath.empty()) return FilePathTools::GetDirectoryName(key) + ".ab";
  const size_t start = key.find(Assets::Key(deepPath));
  if (start == 0 || start == key.npos) throw EngineError("{} has no folder before {}", key, deepPath);
  return key.substr(0, start - 1) + ".ab";
}

// What a reading on another thread gives: the asset, decoded already where its kind allows, or else its bytes.
struct Fetched {
  std::optional<AssetData> data;
  std::string name;
  std::shared_ptr<void> decoded;
};

}  // namespace

// An asset being read on another thread, taken on the game's thread once, by whichever wants it first: the load that
// started it, in its frame, or one that wants it sooner.
struct ResourcesManager::Reading {
  std::shared_ptr<Bundle> bundle;
  const AssetKind* kind = nullptr;
  std::future<Fetched> fetched;
  bool taken = false;
  // Once taken: whether the bundle held it, the asset, or what its decoding threw.
  bool found = false;
  std::shared_ptr<void> asset;
  std::exception_ptr failure;

  // Waits for the thread where it is not done yet.
  void Take() {
    if (std::exchange(taken, true)) return;
    try {
      Fetched read = fetched.get();
      found = read.decoded || read.data;
      if (read.decoded) {
        asset = bundle->Keep(*kind, read.name, std::move(read.decoded));
      } else if (read.data) {
        asset = bundle->Decode(*kind, std::move(*read.data));
      }
    } catch (...) {
      failure = std::current_exception();
    }
  }
};

ResourcesManager::ResourcesManager() = default;
ResourcesManager::~ResourcesManager() = default;

void ResourcesManager::Awake() {
  EventManager::Instance().Subscribe<DownloadFileEvent>(Bind(this, &ResourcesManager::OnDownloadFile));
  AssetConfigController& settings = AssetConfigController::Instance();
  settings.UseAssetBundle = true;
  Bundle::SetDecryptionKey(settings.EnhancedEncryptionSecret);
}

void ResourcesManager::OnDownloadFile(const DownloadFileEvent& event) {
  if (event.stage != "finish") return;
  _assetBundleCache.Unload(event.name, true);
}

std::shared_ptr<void> ResourcesManager::Load(std::type_index type, std::string_view path, bool addToCache,
                                             std::string_view deepPath) {
  const std::string key = Assets::Key(path);
  if (auto cached = Cached(key, type)) return cached;
  ExpireObjectCache();

  try {
    if (const auto reading = _readings.find({key, type}); reading != _readings.end() && deepPath.empty()) {
      const std::shared_ptr<Reading> held = reading->second;
      held->Take();
      if (held->failure) std::rethrow_exception(held->failure);
      if (held->asset) {
        if (addToCache) Store(key, type, held->asset);
        return held->asset;
      }
    }
    std::vector<std::string> opened;
    const auto bundle = LoadBundle(BundleNameOf(key, deepPath), opened, 0);
    if (!bundle) {
      Log::Info("Asset not found at path:{}", key);
      return nullptr;
    }
    if (!_alwaysCache && !opened.empty()) StartRoutine(UnloadAssetbundle(std::move(opened)));
    auto asset = bundle->Load(type, FilePathTools::GetFileName(key));
    if (!asset && RestoreIfDamaged(bundle->Name())) return Load(type, path, addToCache, deepPath);
    if (addToCache) Store(key, type, asset);
    return asset;
  } catch (const DamagedAsset& error) {
    Log::Error("Cannot load {}: {}", key, error.what());
    if (RestoreDamagedBundle(BundleNameOf(key, deepPath))) return Load(type, path, addToCache, deepPath);
    return nullptr;
  } catch (const std::exception& error) {
    Log::Error("Cannot load {}: {}", key, error.what());
    return nullptr;
  }
}

std::shared_ptr<Bundle> ResourcesManager::LoadBundle(const std::string& name, std::vector<std::string>& opened,
                                                     int depth) {
  if (depth > kMaxDependencyDeep) {
    Log::Warning(
        "ResourcesManager.LoadBundle, path = {}, dependency stack reach max count({}, check if its a bad "
        "bundle strategy or a dead code cycle!)",
        name, kMaxDependencyDeep);
    return nullptr;
  }
  auto bundle = _assetBundleCache.GetAssetBundle(name);
  const AssetBundleInfo info = VersionManager::Instance().GetAssetBundleInfo(name);
  if (!bundle) {
    bundle = _assetBundleCache.AddAssetBundle(OpenBundle(name), info);
    if (!bundle) return nullptr;
    opened.push_back(name);
  }
  for (const std::string& dependency : info.DependenciesBundleNames) {
    if (std::ranges::find(opened, dependency) == opened.end()) LoadBundle(dependency, opened, depth + 1);
  }
  return bundle;
}

std::shared_ptr<Bundle> ResourcesManager::OpenBundle(const std::string& name) {
  auto bundle = Bundle::Open(FilePathTools::GetBundleLoadPath(name), name);
  return bundle ? bundle : OpenInPlaceOfFailed(name);
}

std::shared_ptr<Bundle> ResourcesManager::OpenInPlaceOfFailed(const std::string& name) {
  if (FilePathTools::IsFileExists(name) && RestoreDamagedBundle(name)) {
    if (auto bundle = Bundle::Open(FilePathTools::GetBundleLoadPath(name), name)) return bundle;
  }
  // A download folder that cannot be written, or a bundle that cannot be put back there, still leaves the copy that
  // came with the game, which is read where it is: the windows that tell of the failure among what it holds.
  auto shipped = Bundle::Open(FilePathTools::StreamingAssetsPathPlatform() + "/" + name, name);
  if (shipped) {
    Log::Warning("the bundle {} is read from the game's own package", name);
  } else if (!FilePathTools::IsFileExists(name) && VersionManager::Instance().GetLocalVersion() &&
             VersionManager::Instance().GetLocalVersion()->FindBundle(name)) {
    FetchAgain(name);
  }
  return shipped;
}

bool ResourcesManager::RestoreDamagedBundle(const std::string& name) {
  _assetBundleCache.Unload(name, true);
  if (VersionManager::Instance().RestoreBundle(name)) return true;
  if (!FilePathTools::IsFileExists(name)) FetchAgain(name);
  return false;
}

// A downloaded bundle that is lost while playing, damaged or gone, and that the game's own package lacks, is fetched at
// once, as any download is, and read from the next time it is asked for. Offline, or when the download fails, the
// player is told in the kit's window that this needs a download, rather than shown blank pictures without a word.
void ResourcesManager::FetchAgain(const std::string& name) {
  const auto& groups = AssetConfigController::Instance().Groups;
  const bool shipped =
      std::ranges::any_of(groups, [&](const BundleGroup& group) { return group.IsInInitialPacket(name); });
  if (shipped || _fetchingAgain.contains(name)) return;
  VersionManager& versions = VersionManager::Instance();
  const VersionInfoPtr& remote = versions.GetRemoteVersion();
  const AssetBundleInfo* published = remote ? remote->FindBundle(name) : nullptr;
  if (!published || versions.OfflineMode() || !thisDevice->IsOnline()) {
    Log::Warning("the bundle {} is lost, and cannot be downloaded again while offline", name);
    assetsNotice->TellDownloadFailed();
    return;
  }
  _fetchingAgain.insert(name);
  Log::Warning("the bundle {} is lost, and is downloaded again", name);
  DownloadManager::Instance().DownloadInSeconds(name, published->Md5,
                                                Guard(this, [this, name](const DownloadInfo& info) {
                                                  _fetchingAgain.erase(name);
                                                  if (info.result == DownloadResult::Success)
                                                    return VersionManager::Instance().RefreshRemoteToLocal({name});
                                                  if (info.result != DownloadResult::ForceAbort)
                                                    assetsNotice->TellDownloadFailed();
                                                }));
}

// A damaged name in the archive's list hides its asset without a sound: an asset that is not found has its bundle's
// digest checked, once for each file.
bool ResourcesManager::RestoreIfDamaged(const std::string& name) {
  std::error_code absent;
  const std::string file = FilePathTools::GetBundleLoadPath(name);
  const std::pair stamp(std::filesystem::file_size(file, absent), std::filesystem::last_write_time(file, absent));
  if (absent) return false;
  const auto checked = _checkedBundles.find(name);
  if (checked != _checkedBundles.end() && checked->second == stamp) return false;
  _checkedBundles.insert_or_assign(name, stamp);
  return !VersionManager::Instance().IsBundleIntact(name) && RestoreDamagedBundle(name);
}

Routine ResourcesManager::UnloadAssetbundle(std::vector<std::string> names) {
  co_await Seconds(static_cast<float>(_bundleCacheDuration));
  for (const std::string& name : names) _assetBundleCache.Unload(name, false);
}

std::shared_ptr<void> ResourcesManager::Cached(const std::string& key, std::type_index type) const {
  const auto cached = _dicCacheObject.find(key);
  if (cached == _dicCacheObject.end()) return nullptr;
  const auto kept = std::ranges::find(cached->second, type, &CacheObject::type);
  return kept == cached->second.end() ? nullptr : kept->obj;
}

void ResourcesManager::Store(const std::string& key, std::type_index type, std::shared_ptr<void> asset) {
  CacheObjects& kept = _dicCacheObject[key];
  std::erase_if(kept, [&](const CacheObject& each) { return each.type == type; });
  kept.push_back(CacheObject{std::move(asset), type, Time::Now()});
}

void ResourcesManager::ExpireObjectCache() {
  if (_alwaysCache) return;
  const float now = Time::Now();
  for (auto entry = _dicCacheObject.begin(); entry != _dicCacheObject.end();) {
    std::erase_if(entry->second, [&](const CacheObject& each) { return now - each.time > _objectCacheDuration; });
    entry = entry->second.empty() ? _dicCacheObject.erase(entry) : std::next(entry);
  }
}

void ResourcesManager::ReleaseRes(std::string_view path, bool /*free*/) { Release(Assets::Key(path)); }

void ResourcesManager::ReleaseAtlas(std::string_view path, bool /*free*/) {
  Release(FilePathTools::NormalizePath(path));
}

void ResourcesManager::Release(const std::string& key) {
  if (_dicCacheObject.erase(key) > 0) _assetBundleCache.Unload(BundleNameOf(key), false);
}

void ResourcesManager::RemoveCacheByPath(std::string_view path) { _dicCacheObject.erase(Assets::Key(path)); }

void ResourcesManager::UnLoadAllCache() {
  for (int part = 0; part < kCacheParts; ++part) UnLoadCachePart(part);
}

void ResourcesManager::UnLoadCachePart(int part) {
  switch (part) {
    case 0: {
      const FrameNotes::Span note("switched-off pictures let go");
      LetSwitchedOffSpritesGo();
      // The next scene's first frames, which read its atlases, are its dearest in memory.
      GpuDevice::DropCopiesOfSomeRows();
      GpuDevice::LetLayerRoomOfTheSceneLeftGo();
      break;
    }
    case 1: {
      const FrameNotes::Span note("unused atlases let go");
      LetUnusedAtlasesGo();
      break;
    }
    case 2: {
      const FrameNotes::Span note("unshown pages let go");
      LetUnshownPagesGo();
      break;
    }
    case 3: {
      const FrameNotes::Span note("free memory handed back");
      malloc_trim(0);
      break;
    }
    default: break;
  }
}

void ResourcesManager::Clear() {
  _dicCacheObject.clear();
  _readings.clear();
  _assetBundleCache.Clear();
}

std::string ResourcesManager::GetDirectoryName(std::string_view path) { return FilePathTools::GetDirectoryName(path); }

void ResourcesManager::LoadAsync(std::type_index type, std::string_view path, AssetHandler onFinished, bool addToCache,
                                 int leastFrames) {
  const std::string key = Assets::Key(path);
  if (auto cached = Cached(key, type)) return onFinished(std::move(cached));
  ExpireObjectCache();

  const auto read = [=, this](std::shared_ptr<Bundle> bundle) {
    StartRoutine(LoadFromAssetBundle(std::move(bundle), type, key, onFinished, addToCache, leastFrames));
  };
  const std::string bundleName = BundleNameOf(key);
  if (auto bundle = _assetBundleCache.GetAssetBundle(bundleName)) return read(std::move(bundle));
  LoadAssetBundleAsync(
      bundleName, [=](AssetBundleAsyncLoader* loader) { loader ? read(loader->AssetBundle()) : onFinished(nullptr); });
}

bool ResourcesManager::IsBeingRead(std::type_index type, std::string_view path) const {
  const auto reading = _readings.find({Assets::Key(path), type});
  return reading != _readings.end() && !reading->second->taken;
}

int ResourcesManager::FramesToRead(uint64_t unpackedBytes) {
  // Unpacking and readying a care level's 10 MB atlas took 57 ms of one thread at a load of 50.
  constexpr uint64_t kBytesAFrame = 3 << 20;
  constexpr uint64_t kMostFrames = 8;
  return static_cast<int>(1 + std::min(unpackedBytes / kBytesAFrame, kMostFrames));
}

Routine ResourcesManager::LoadFromAssetBundle(std::shared_ptr<Bundle> bundle, std::type_index type, std::string key,
                                              AssetHandler onFinished, bool addToCache, int leastFrames) {
  if (!bundle) {
    Log::Error("LoadFromAssetBundle error: null, bundle = null");
    co_return onFinished(nullptr);
  }
  const AssetKind& kind = AssetKinds::Of(type);
  const bool decodesPicture = type == typeid(Sprite) && _preloadingPictures.contains(key);
  const auto pagesDecoded = _decodingPages.find(key);
  std::vector<size_t> decodedPages;
  if (type == typeid(SpriteAtlas) && pagesDecoded != _decodingPages.end()) decodedPages = pagesDecoded->second;
  const int frames = FramesToRead(bundle->UnpackedBytes(kind, FilePathTools::GetFileName(key)));
  const auto reading = std::make_shared<Reading>();
  reading->bundle = bundle;
  reading->kind = &kind;
  reading->fetched = std::async(
      std::launch::async,
      [bundle, &kind, decodesPicture, decodedPages = std::move(decodedPages), name = FilePathTools::GetFileName(key)] {
        Fetched fetched{bundle->Read(kind, name)};
        if (fetched.data) fetched.name = fetched.data->name;
        // The bytes go into the decoding: a copy of a large atlas's bytes was some 10 MB at the peak of a scene change.
        if (fetched.data && kind.decodesOnAnyThread) {
          fetched.decoded = kind.decode(*std::exchange(fetched.data, std::nullopt));
        }
        if (fetched.decoded && decodesPicture) std::static_pointer_cast<Sprite>(fetched.decoded)->texture->DecodeFile();
        // Each page on a thread of its own: a room's page of 3 million pixels takes some 30 ms.
        if (fetched.decoded && !decodedPages.empty()) {
          const auto& pages = std::static_pointer_cast<SpriteAtlas>(fetched.decoded)->Pages();
          std::vector<std::future<void>> decoding;
          for (const size_t place : decodedPages) {
            if (place < pages.size())
              decoding.push_back(std::async(std::launch::async, &Texture::DecodeFile, pages[place]));
          }
          for (std::future<void>& page : decoding) page.get();
        }
        return fetched;
      });
  const ReadingKey readingKey{key, type};
  _readings.try_emplace(readingKey, reading);
  co_await Frames(std::max(frames, leastFrames));
  if (const auto ours = _readings.find(readingKey); ours != _readings.end() && ours->second == reading)
    _readings.erase(ours);
  // Closed meanwhile, perhaps for a newer file.
  if (!reading->taken && !bundle->IsOpen()) co_return LoadAsync(type, key, onFinished, addToCache);

  std::shared_ptr<void> asset;
  try {
    reading->Take();
    if (reading->failure) std::rethrow_exception(reading->failure);
    asset = reading->asset;
    if (!reading->found && RestoreIfDamaged(bundle->Name())) co_return LoadAsync(type, key, onFinished, addToCache);
  } catch (const DamagedAsset& error) {
    Log::Error("Cannot load {}: {}", key, error.what());
    if (RestoreDamagedBundle(bundle->Name())) co_return LoadAsync(type, key, onFinished, addToCache);
  } catch (const std::exception& error) {
    Log::Error("Cannot load {}: {}", key, error.what());
  }
  if (addToCache) Store(key, type, asset);
  onFinished(asset);
}

AssetBundleAsyncLoader* ResourcesManager::LoadAssetBundleAsync(std::string_view bundleName,
                                                               LoaderCompleteHandler handler) {
  AssetBundleAsyncLoader* loader = CreateLoader(Assets::Key(bundleName));
  if (!loader) {
    handler(nullptr);
    return nullptr;
  }
  loader->AddHandler(std::move(handler));
  _nonCompleteLoaderSet.insert(loader);
  return loader;
}

AssetBundleAsyncLoader* ResourcesManager::CreateLoader(const std::string& bundleName) {
  if (const auto known = _loaderCache.find(bundleName); known != _loaderCache.end()) return known->second.get();
  AssetBundleInfo info = VersionManager::Instance().GetAssetBundleInfo(bundleName);
  if (info.AssetBundleName.empty()) {
    Log::Error("### abInfo Error: ###{}", bundleName);
    return nullptr;
  }
  return (_loaderCache[bundleName] = std::make_unique<AssetBundleAsyncLoader>(*this, std::move(info))).get();
}

void ResourcesManager::Update() {
  if (!_nonCompleteLoaderSet.empty()) {
    const auto requested = _nonCompleteLoaderSet.Items();
    _nonCompleteLoaderSet.clear();
    for (const AssetBundleAsyncLoader* loader : requested) Log::Debug(loader->Info().AssetBundleName);
    for (AssetBundleAsyncLoader* loader : requested) loader->Start();
  }
  while (_requestRemain > 0 && !_requestQueue.empty()) {
    AssetBundleAsyncLoader* loader = _requestQueue.front();
    _requestQueue.pop_front();
    if (loader->IsComplete()) continue;
    loader->LoadBundle();
    --_requestRemain;
  }
}

void ResourcesManager::LoadComplete(AssetBundleAsyncLoader*) { ++_requestRemain; }

void ResourcesManager::LoadError(AssetBundleAsyncLoader* loader) {
  Log::Error("### Cant load AB : {} ###", loader->Info().AssetBundleName);
  LoadComplete(loader);
}

void RegisterAssets() {
  Assets::SetSource([](std::type_index type, std::string_view reference) {
    if (reference.starts_with('/')) return Assets::LoadBuiltin(type, reference.substr(1));
    return ResourcesManager::Instance().FindReference(type, reference);
  });
}

}  // namespace velmora
