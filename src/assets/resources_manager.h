#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "assets/loading/on_memory_asset_bundle_manager.h"
#include "engine/assets/text_asset.h"
#include "engine/core/ordered_map.h"
#include "engine/layout/layout.h"
#include "engine/render/sprite_atlas.h"
#include "framework/core/manager.h"

namespace velmora {

class AssetBundleAsyncLoader;
struct DownloadFileEvent;

// Called with null for a bundle that the version file does not know.
using LoaderCompleteHandler = Action<AssetBundleAsyncLoader*>;

// The one way to the game's assets. The folder part of a path names its bundle in the download folder. An asset that
// cannot be loaded is null, never an exception; it lives for as long as the cache or anyone else holds it.
class ResourcesManager : public Manager<ResourcesManager> {
 public:
  ResourcesManager();
  ~ResourcesManager() override;

  // T is Layout, TextAsset, Sprite, Texture, SpriteAtlas or any other registered kind. With a deep path, the bundle is
  // named by what comes before it.
  template <class T>
  std::shared_ptr<T> LoadResource(std::string_view path, bool /*forceBundle*/ = false, bool addToCache = true,
                                  std::string_view assetDeepPath = {}) {
    return std::static_pointer_cast<T>(Load(typeid(T), path, addToCache, assetDeepPath));
  }
  // Calls back exactly once: at once for a cached asset or an unknown bundle, else in a later frame. `leastFrames`: a
  // caller that needs it no sooner gives its reading at least so many frames, as PreloadSpriteAtlas's does.
  template <class T>
  void LoadResourceAsync(std::string_view path, Action<std::shared_ptr<T>> onFinished, bool isAddCache = true,
                         int leastFrames = 0) {
    const auto convert = [onFinished](std::shared_ptr<void> asset) { onFinished(std::static_pointer_cast<T>(asset)); };
    LoadAsync(typeid(T), path, convert, isAddCache, leastFrames);
  }
  // Whether a reading of the asset on another thread waits for its frame to be taken.
  template <class T>
  bool IsBeingRead(std::string_view path) const {
    return IsBeingRead(typeid(T), path);
  }
  // Answers a reference as layouts write it: a path, or "ATLAS:name" for a sprite.
  std::shared_ptr<void> FindReference(std::type_index type, std::string_view reference);

  // These two drop the cached asset and release its bundle once. An atlas's path must be in lower case already.
  void ReleaseRes(std::string_view path, bool free = false);
  void ReleaseAtlas(std::string_view path, bool free = false);
  void RemoveCacheByPath(std::string_view path);
  // Gives back to the system the memory of assets that nothing holds any more. Of the atlases that no sprite or page of
  // is held outside this cache, and that nothing has asked for for as long as the object cache keeps an asset, those
  // asked for last are kept up to the budget below and the others go: whatever shows one later reads it again. The
  // pictures switched off inside a window hold no atlas here: they take their sprites back when they are switched on.
  // The pages of the atlases that stay, where the renderer does not hold them, keep nothing of their files: the frame
  // that first shows one reads it again.
  void UnLoadAllCache();
  // The same in its parts, in their order, for a caller that spreads them over frames: part 0 to kCacheParts - 1.
  static constexpr int kCacheParts = 4;
  void UnLoadCachePart(int part);
  // Empties the object cache and closes every bundle.
  void Clear();
  // The frames that an asset read on another thread is given before the frame that takes it waits for it: one, and
  // one more for each few megabytes that its reading unpacks, so that a large atlas is not waited for while the game
  // stands still. Counted from its size alone, so that every run takes it in the same frame. A load that wants the
  // asset sooner waits for that reading rather than read it a second time.
  static int FramesToRead(uint64_t unpackedBytes);

  void SetAlwaysCache(bool always) { _alwaysCache = always; }
  void SetObjectCacheDuration(int seconds) { _objectCacheDuration = seconds; }
  void SetBundleCacheDuration(int seconds) { _bundleCacheDuration = seconds; }
  // The pages' pixels of the atlases kept while nothing shows them.
  void SetUnshownAtlasBudget(int64_t pixels) { _unshownAtlasPixels = pixels; }
  OnMemoryAssetBundleManager& AssetBundleCache() { return _assetBundleCache; }
  // Closes a bundle found damaged and puts the copy that came with the game in its place: true when there is one. One
  // that came without a copy is removed and fetched again.
  bool RestoreDamagedBundle(const std::string& name);
  // After the downloaded copy of a bundle failed to open: that copy put back from the game's own package if it is
  // damaged, or else the package's copy read where it is. Null when neither opens.
  std::shared_ptr<Bundle> OpenInPlaceOfFailed(const std::string& name);
  static std::string GetDirectoryName(std::string_view path);

  // Bundles in the background

  AssetBundleAsyncLoader* LoadAssetBundleAsync(std::string_view bundleName, LoaderCompleteHandler handler);
  AssetBundleAsyncLoader* CreateLoader(const std::string& bundleName);
  void Enqueue(AssetBundleAsyncLoader* loader) { _requestQueue.push_back(loader); }
  void LoadComplete(AssetBundleAsyncLoader* loader);
  void LoadError(AssetBundleAsyncLoader* loader);

  // Atlases by the atlas map

  // A missing sprite is an engine error, unless ignoreErrorLog says that the caller only asks.
  SpritePtr GetSpriteVariant(std::string_view atlasName, std::string_view spriteName, bool forceBundle = false,
                             bool ignoreErrorLog = false);
  SpriteAtlasPtr LoadSpriteAtlasVariant(std::string_view atlasName, bool forceBundle = false);
  // Reads an atlas on another thread and keeps it, then hands its pages to the renderer, one a frame, so that the
  // first window that shows it need not wait. Nothing for an atlas that is loaded or on its way, or one that is
  // unknown. `leastFrames`: a caller that needs it no sooner gives its reading at least so many frames, where frames
  // drawn quickly one after another would leave the frame that takes it waiting for the thread. `pages`: only the pages
  // at these places among the atlas's go to the renderer ahead; the others keep their files' bytes until a frame shows
  // them, as those of an atlas loaded at once do. `decodedAhead`: those pages are decoded on the reading thread too,
  // rather than by the frame that hands each to the renderer, which then only copies its pixels; the caller gives the
  // reading frames for it.
  void PreloadSpriteAtlas(std::string_view atlasName, int leastFrames = 0,
                          std::optional<std::vector<size_t>> pages = std::nullopt, bool decodedAhead = false);
  // The places among a loaded atlas's pages of those that the renderer holds whole; none for an atlas not loaded.
  std::vector<size_t> PagesOnRenderer(std::string_view atlasName) const;
  // The bytes of the pixels of a loaded atlas's pages at those places; none for an atlas not loaded.
  uint64_t PagePixelBytes(std::string_view atlasName, const std::vector<size_t>& pages) const;
  // The atlas is loaded and none of its pages waits to be handed to the renderer; false for an unknown one.
  bool IsAtlasReady(std::string_view atlasName) const;
  // The same for a picture of its own, which is also decoded on the other thread.
  void PreloadPicture(std::string_view path);
  // The picture is loaded and waits for nothing more to be handed to the renderer.
  bool IsPictureReady(std::string_view path) const;
  // The reduced variant on a weak device, and while the normal one is not downloaded.
  std::optional<std::string> GetExistingSpriteAtlasPath(std::string_view atlasName) const;
  // The name of the bundle with this device's variant. Throws EngineError for an unknown atlas.
  std::string GetNormalSpriteAtlasPath(std::string_view atlasName) const;
  void UnloadSpriteAtlasByName(std::string_view atlasName);
  void UnloadSpriteAtlasImmediateVariant(std::string_view atlasName);
  void UnloadSpriteAtlasImmediateExist(std::string_view atlasName);
  std::vector<std::string> GetAllCachedAtlasName() const;
  // Counts the atlases let go since the start: pictures made ready ahead of need are made again after a change.
  int AtlasesLetGo() const { return _atlasesLetGo; }
  // What keeps each loaded atlas, for the memory figures of long runs.
  struct LoadedAtlas {
    std::string path;
    SpriteAtlasPtr atlas;
    int64_t pixels = 0;
    float secondsSinceAsked = 0;
    // Held beyond this cache, or a page still waits for the renderer: a change of scene keeps it whatever its age.
    bool inUse = false;
  };
  std::vector<LoadedAtlas> LoadedAtlases() const;
  size_t CachedObjectCount() const { return _dicCacheObject.size(); }

  // Atlases by folder prefix

  SpriteAtlasPtr LoadSpriteAtlas(std::string_view name);
  void LoadSpriteAtlasAsync(std::string_view name, Action<SpriteAtlasPtr> callback);
  SpritePtr GetSprite(std::string_view atlasName, std::string_view spriteName);
  void UnloadSpriteAtlas(std::string_view name);
  void UnloadSpriteAtlasImmediate(std::string_view name);
  void AddAtlasPrefix(std::string prefix) { _atlasPrefixList.push_back(std::move(prefix)); }

  void UseSDAtlas(bool use) { _useSdAtlas = use; }
  bool IsSdVariant() const { return _useSdAtlas; }

 private:
  using AssetHandler = Action<std::shared_ptr<void>>;
  struct Reading;
  using ReadingKey = std::pair<std::string, std::type_index>;
  static constexpr int kMaxDependencyDeep = 6;
  static constexpr int kMaxRequest = 50;

  struct CacheObject {
    std::shared_ptr<void> obj;
    std::type_index type;
    float time;
  };
  // A model's layout and its mesh share a path: each kind keeps its own.
  using CacheObjects = std::vector<CacheObject>;

  void Awake() override;
  void Update() override;
  void OnDownloadFile(const DownloadFileEvent& event);

  std::shared_ptr<void> Load(std::type_index type, std::string_view path, bool addToCache, std::string_view deepPath);
  bool IsBeingRead(std::type_index type, std::string_view path) const;
  std::shared_ptr<Bundle> LoadBundle(const std::string& name, std::vector<std::string>& opened, int depth);
  std::shared_ptr<Bundle> OpenBundle(const std::string& name);
  bool RestoreIfDamaged(const std::string& name);
  void FetchAgain(const std::string& name);
  Routine UnloadAssetbundle(std::vector<std::string> names);
  std::shared_ptr<void> Cached(const std::string& key, std::type_index type) const;
  void Store(const std::string& key, std::type_index type, std::shared_ptr<void> asset);
  void ExpireObjectCache();
  void Release(const std::string& key);

  // `leastFrames`: what the reading is given at the least, as FramesToRead counts it.
  void LoadAsync(std::type_index type, std::string_view path, AssetHandler onFinished, bool addToCache,
                 int leastFrames = 0);
  Routine LoadFromAssetBundle(std::shared_ptr<Bundle> bundle, std::type_index type, std::string key,
                              AssetHandler onFinished, bool addToCache, int leastFrames);

  SpriteAtlasPtr LoadAtlasAt(const std::string& path);
  void KeepAtlas(const std::string& path, SpriteAtlasPtr atlas);
  static void NameSprites(const std::string& path, SpriteAtlas& atlas);
  bool AtlasInUse(const std::string& path, const SpriteAtlasPtr& atlas) const;
  // A page of the atlas still waits to be handed to the renderer.
  bool PagesWait(const SpriteAtlas& atlas) const;
  void LetUnusedAtlasesGo();
  void LetUnshownPagesGo();
  Routine PreparePagesInTurn();
  std::optional<std::string> ForgetAtlas(std::string_view atlasName);
  std::vector<std::string> PrefixedPaths(std::string_view name) const;

  OnMemoryAssetBundleManager _assetBundleCache;
  int _bundleCacheDuration = 20;
  int _objectCacheDuration = 120;
  bool _alwaysCache = false;
  std::unordered_map<std::string, CacheObjects> _dicCacheObject;
  // The bundles whose digest has been checked, with the size and time of the file that was checked.
  std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>> _checkedBundles;
  // The downloaded bundles that were lost while playing and are being fetched again.
  std::set<std::string> _fetchingAgain;

  int _requestRemain = kMaxRequest;
  std::deque<AssetBundleAsyncLoader*> _requestQueue;
  OrderedSet<AssetBundleAsyncLoader*> _nonCompleteLoaderSet;
  std::unordered_map<std::string, std::unique_ptr<AssetBundleAsyncLoader>> _loaderCache;

  bool _useSdAtlas = false;
  OrderedMap<std::string, SpriteAtlasPtr> _loadedAtlasDict;
  // When each loaded atlas was last asked for, by its path in the table above.
  std::unordered_map<std::string, float> _atlasAskedAt;
  int _atlasesLetGo = 0;
  // Some ten megabytes in the renderer, pages in blocks with their smaller copies: the last few places' windows.
  int64_t _unshownAtlasPixels = int64_t{8} << 20;
  std::set<std::string> _preloadingAtlases;
  // The assets being read on other threads, by their keys and kinds.
  std::map<ReadingKey, std::shared_ptr<Reading>> _readings;
  // The pictures on their way to be decoded as they are read, by their keys.
  std::set<std::string> _preloadingPictures;
  // The atlases on their way with pages to be decoded as they are read, by their keys: the places of those pages.
  std::map<std::string, std::vector<size_t>> _decodingPages;
  // The preloaded atlases' and pictures' pages still to go to the renderer, in turn.
  std::deque<std::weak_ptr<Texture>> _pagesToPrepare;
  // Those of them decoded ahead for an atlas's reading, which go in bands eight times as large: a room's page of
  // pixels then takes three frames of some 3-4 ms of the game's thread after the 5-7 ms frame that makes its room,
  // where bands of a page in blocks' size would take some twenty.
  std::vector<std::weak_ptr<Texture>> _pagesHandedWhole;
  RoutineHandle _preparingPages;
  std::vector<std::string> _atlasPrefixList{"SpriteAtlas/"};
};
extern template class Manager<ResourcesManager>;

// Has the engine find its assets through the ResourcesManager.
void RegisterAssets();

}  // namespace velmora
