/*
 * Loads sprite atlases by name, keeps them in _loadedAtlasDict and hands out their sprites. A name
 * becomes a path through the atlas map or by trying a list of prefixes; both ways share that one
 * table, and _atlasAskedAt keeps the time of the last request beside it. Preloading reads
 * asynchronously and queues pages as weak pointers in _pagesToPrepare, which one routine works
 * through over later frames. Timed eviction goes by those times, that queue and exact shared
 * pointer counts, so one stray reference keeps an atlas loaded.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "assets/atlas_materials.h"
#include "assets/resources_manager.h"
#include "assets/settings/atlas_config_controller.h"
#include "engine/core/log.h"
#include "engine/render/gpu_device.h"
#include "engine/render/rendering.h"
#include "engine/routines/routine.h"
#include "engine/timing/time.h"
#include "framework/settings/file_path_tools.h"

namespace velmora {
namespace {

constexpr std::string_view kKitAtlas = "kit";
// The reduced variant's path beside the normal one.
constexpr std::string_view kSdSuffix = ".SD";

std::string BundleOfAtlas(std::string_view path) { return Assets::Key(FilePathTools::GetDirectoryName(path)) + ".ab"; }

std::map<std::string, MaterialPtr, std::less<>>& AtlasMaterials() {
  static std::map<std::string, MaterialPtr, std::less<>> materials;
  return materials;
}

int64_t PagePixels(const SpriteAtlas& atlas) {
  int64_t pixels = 0;
  for (const TexturePtr& page : atlas.Pages()) pixels += int64_t{page->Width()} * page->Height();
  return pixels;
}

}  // namespace

// A later call for the same name replaces the material. PreloadSpriteAtlas looks it up when its
// read finishes, under the exact name it was given, so the material has to be registered by then
// for the pages to be warmed.
void DrawAtlasWith(std::string_view atlasName, MaterialPtr material) {
  AtlasMaterials().insert_or_assign(std::string(atlasName), std::move(material));
}

std::shared_ptr<void> ResourcesManager::FindReference(std::type_index type, std::string_view reference) {
  if (type != typeid(Sprite) || reference.find('/') != reference.npos) return Load(type, reference, true, {});
  // "hud:icon" gives the atlas "hud" and the sprite "icon". Without a colon the atlas is the kit,
  // and as npos + 1 wraps to 0 below, the whole reference is the sprite's name.
  const size_t colon = reference.find(':');
  const SpriteAtlasPtr atlas = LoadSpriteAtlasVariant(colon == reference.npos ? kKitAtlas : reference.substr(0, colon));
  return atlas ? atlas->GetSprite(reference.substr(colon + 1)) : nullptr;
}

SpritePtr ResourcesManager::GetSpriteVariant(std::string_view atlasName, std::string_view spriteName, bool forceBundle,
                                             bool ignoreErrorLog) {
  const SpriteAtlasPtr atlas = LoadSpriteAtlasVariant(atlasName, forceBundle);
  const SpritePtr sprite = atlas ? atlas->GetSprite(spriteName) : nullptr;
  if (sprite || ignoreErrorLog) return sprite;
  if (atlas) {
    EngineErrors::Report("sprite load error, atlas : {}, sprite name : {}", atlasName, spriteName);
  } else {
    EngineErrors::Report("sprite load error:{}:{}", atlasName, spriteName);
  }
  return nullptr;
}

SpriteAtlasPtr ResourcesManager::LoadSpriteAtlasVariant(std::string_view atlasName, bool /*forceBundle*/) {
  const auto path = GetExistingSpriteAtlasPath(atlasName);
  if (!path) {
    Log::Error("The atlas {} is not in the atlas map", atlasName);
    return nullptr;
  }
  SpriteAtlasPtr atlas = LoadAtlasAt(*path);
  if (!atlas) Log::Error("There is no atlas at {}", *path);
  return atlas;
}

void ResourcesManager::PreloadSpriteAtlas(std::string_view atlasName, int leastFrames,
                                          std::optional<std::vector<size_t>> pages, bool decodedAhead) {
  // Leaves quietly for an unknown name, which GetExistingSpriteAtlasPath would log as an error.
  if (!AtlasConfigController::Instance().GetAtlasPath(atlasName)) return;
  const std::optional<std::string> path = GetExistingSpriteAtlasPath(atlasName);
  // The insert comes last, so an atlas is marked only when a read really follows. A second request
  // during that read stops here.
  if (!path || _loadedAtlasDict.contains(*path) || !_preloadingAtlases.insert(*path).second) return;
  decodedAhead = decodedAhead && pages;
  if (decodedAhead) _decodingPages[Assets::Key(*path)] = *pages;
  const auto taken = [this, path = *path, name = std::string(atlasName), pages = std::move(pages),
                      decodedAhead](std::shared_ptr<void> read) {
    const auto atlas = std::static_pointer_cast<SpriteAtlas>(std::move(read));
    // Both marks go before the null test, so that an atlas whose read failed can be asked for
    // again.
    _preloadingAtlases.erase(path);
    _decodingPages.erase(Assets::Key(path));
    if (!atlas) return;
    NameSprites(path, *atlas);
    // An atlas that was loaded under this path while the read ran stays in the table, where
    // KeepAtlas would replace it.
    _loadedAtlasDict.try_emplace(path, atlas);
    _atlasAskedAt[path] = Time::Now();
    std::vector<TexturePtr> ahead;
    for (size_t i = 0; i < atlas->Pages().size(); ++i) {
      // With pages {0, 2} an atlas of four pages queues its first and third; without a list all
      // four are queued. A number past the last page matches nothing.
      if (!pages || std::ranges::find(*pages, i) != pages->end()) ahead.push_back(atlas->Pages()[i]);
    }
    _pagesToPrepare.insert(_pagesToPrepare.end(), ahead.begin(), ahead.end());
    if (decodedAhead) _pagesHandedWhole.insert(_pagesHandedWhole.end(), ahead.begin(), ahead.end());
    if (const auto material = AtlasMaterials().find(name); material != AtlasMaterials().end()) {
      for (const TexturePtr& page : ahead) Rendering::Warm(material->second, page);
    }
    if (!_preparingPages) _preparingPages = StartRoutine(PreparePagesInTurn());
  };
  LoadAsync(typeid(SpriteAtlas), *path, taken, true, leastFrames);
}

// The mark drops repeated requests while a read runs. The callback clears it and queues the page
// in one go, so IsPictureReady meets no gap between the two in which the picture would seem ready
// too early.
void ResourcesManager::PreloadPicture(std::string_view path) {
  const std::string key = Assets::Key(path);
  if (!_preloadingPictures.insert(key).second) return;
  LoadResourceAsync<Sprite>(path, [this, key](const SpritePtr& picture) {
    _preloadingPictures.erase(key);
    if (!picture) return;
    _pagesToPrepare.push_back(picture->texture);
    if (!_preparingPages) _preparingPages = StartRoutine(PreparePagesInTurn());
  });
}

std::vector<size_t> ResourcesManager::PagesOnRenderer(std::string_view atlasName) const {
  std::vector<size_t> held;
  const std::optional<std::string> path = GetExistingSpriteAtlasPath(atlasName);
  const SpriteAtlasPtr* atlas = path ? _loadedAtlasDict.Find(*path) : nullptr;
  if (!atlas || !*atlas) return held;
  for (size_t i = 0; i < (*atlas)->Pages().size(); ++i) {
    if (GpuDevice::Holds(*(*atlas)->Pages()[i])) held.push_back(i);
  }
  return held;
}

// Counts four bytes for each pixel, so a page of 1024 by 1024 adds 4194304. A place listed twice
// counts twice, one past the end adds nothing, and an atlas that is not loaded gives 0.
uint64_t ResourcesManager::PagePixelBytes(std::string_view atlasName, const std::vector<size_t>& pages) const {
  const std::optional<std::string> path = GetExistingSpriteAtlasPath(atlasName);
  const SpriteAtlasPtr* atlas = path ? _loadedAtlasDict.Find(*path) : nullptr;
  uint64_t bytes = 0;
  if (!atlas || !*atlas) return bytes;
  for (const size_t place : pages) {
    if (place >= (*atlas)->Pages().size()) continue;
    const Texture& page = *(*atlas)->Pages()[place];
    bytes += uint64_t{4} * page.Width() * page.Height();
  }
  return bytes;
}

// An atlas loaded without preloading has no pages in the queue and is ready at once; a preloaded
// one becomes ready when its last queued page has left the queue.
bool ResourcesManager::IsAtlasReady(std::string_view atlasName) const {
  const std::optional<std::string> path = GetExistingSpriteAtlasPath(atlasName);
  const SpriteAtlasPtr* atlas = path ? _loadedAtlasDict.Find(*path) : nullptr;
  return atlas && *atlas && !PagesWait(**atlas);
}

bool ResourcesManager::IsPictureReady(std::string_view path) const {
  const std::string key = Assets::Key(path);
  if (_preloadingPictures.contains(key)) return false;
  const auto picture = std::static_pointer_cast<const Sprite>(Cached(key, typeid(Sprite)));
  if (!picture || !picture->texture) return false;
  return std::ranges::none_of(
      _pagesToPrepare, [&](const std::weak_ptr<Texture>& waiting) { return waiting.lock() == picture->texture; });
}

// A page in blocks goes a band at a time, so that no frame copies more than about this much of them.
Routine ResourcesManager::PreparePagesInTurn() {
  constexpr size_t kBytesAFrame = size_t{2} << 20;
  constexpr size_t kDecodedBytesAFrame = size_t{16} << 20;
  while (!_pagesToPrepare.empty()) {
    // The wait comes first so that each way round the loop, the skip below included, gives up the
    // frame. Otherwise the routine would spin while something is being warmed.
    co_await NextFrame();
    if (Rendering::WarmsThisFrame()) continue;
    // The page is held only within this pass, not across the wait, so the routine neither keeps it
    // alive between frames nor upsets the counts in AtlasInUse.
    const TexturePtr page = _pagesToPrepare.front().lock();
    std::erase_if(_pagesHandedWhole, [](const std::weak_ptr<Texture>& whole) { return whole.expired(); });
    const auto whole = std::ranges::find_if(_pagesHandedWhole, [&](const auto& each) { return each.lock() == page; });
    // A page that is gone is dropped. One that Prepare has not finished stays at the front and
    // goes on in a later frame with the same budget: 2 MiB, or 16 MiB when it was listed as handed
    // whole.
    if (!page || Rendering::Prepare(*page, whole == _pagesHandedWhole.end() ? kBytesAFrame : kDecodedBytesAFrame)) {
      _pagesToPrepare.pop_front();
      if (whole != _pagesHandedWhole.end()) _pagesHandedWhole.erase(whole);
    }
  }
}

SpriteAtlasPtr ResourcesManager::LoadAtlasAt(const std::string& path) {
  // A hit renews the time of the last request, which puts off eviction. A failed load leaves no
  // entry here, so the next call goes to LoadResource again.
  if (const SpriteAtlasPtr* loaded = _loadedAtlasDict.Find(path)) {
    _atlasAskedAt[path] = Time::Now();
    return *loaded;
  }
  SpriteAtlasPtr atlas = LoadResource<SpriteAtlas>(path);
  if (atlas) KeepAtlas(path, atlas);
  return atlas;
}

void ResourcesManager::KeepAtlas(const std::string& path, SpriteAtlasPtr atlas) {
  // Has to come before the move, which leaves the pointer null.
  NameSprites(path, *atlas);
  _loadedAtlasDict[path] = std::move(atlas);
  _atlasAskedAt[path] = Time::Now();
}

// An atlas of the atlas map, at either of its paths, is found again by its name: a picture that let go of its sprite
// takes it back that way once the atlas has gone, from whichever of the two is there then.
void ResourcesManager::NameSprites(const std::string& path, SpriteAtlas& atlas) {
  std::string name = FilePathTools::GetFileName(path);
  if (name.ends_with(kSdSuffix)) name.resize(name.size() - kSdSuffix.size());
  const AtlasPathNode* node = AtlasConfigController::Instance().GetAtlasPath(name);
  // The path is compared too, because an atlas elsewhere may share the file name and the reference
  // would then lead to the wrong one. A name with a colon is refused, as FindReference cuts at the
  // first colon.
  if (!node || (node->HdPath != path && node->SdPath != path) || name.find(':') != name.npos) return;
  const auto shared = std::make_shared<const std::string>(std::move(name));
  for (const std::shared_ptr<Sprite>& sprite : atlas.Sprites()) {
    // A reference with a slash is a path, and the first colon ends the atlas's name.
    if (sprite->name.find('/') == sprite->name.npos) sprite->atlas = shared;
  }
}

// Held beyond this cache: the atlas itself, a sprite of it (by a picture on the screen, or one kept aside) or a page;
// or a page still waits to be handed to the renderer.
bool ResourcesManager::AtlasInUse(const std::string& path, const SpriteAtlasPtr& atlas) const {
  // With one cache entry the expected count is 2, so a count of 3 means that something else holds
  // the atlas. Callers must pass the table's own pointer, since a copy would count as a holder.
  long holders = 1;  // The table of loaded atlases.
  if (const auto cached = _dicCacheObject.find(Assets::Key(path)); cached != _dicCacheObject.end()) {
    holders += std::ranges::count(cached->second, atlas.get(), [](const CacheObject& each) { return each.obj.get(); });
  }
  if (atlas.use_count() > holders) return true;

  // Each page is held by the atlas and by its own sprites.
  std::unordered_map<const Texture*, long> pageHolders;
  for (const TexturePtr& page : atlas->Pages()) pageHolders[page.get()] = 1;
  for (const std::shared_ptr<Sprite>& sprite : atlas->Sprites()) {
    if (sprite.use_count() > 1) return true;
    // A page that two sprites are cut from is expected to have 3 holders, and a fourth means use
    // from outside.
    if (sprite->texture) ++pageHolders[sprite->texture.get()];
  }
  for (const TexturePtr& page : atlas->Pages()) {
    if (page.use_count() > pageHolders[page.get()]) return true;
  }
  return PagesWait(*atlas);
}

bool ResourcesManager::PagesWait(const SpriteAtlas& atlas) const {
  return std::ranges::any_of(_pagesToPrepare, [&](const std::weak_ptr<Texture>& waiting) {
    const TexturePtr page = waiting.lock();
    return page && std::ranges::find(atlas.Pages(), page) != atlas.Pages().end();
  });
}

// A page that no frame has shown since its atlas was read is read again by the first that does, which takes as long as
// reading the atlas again. So, as with whole atlases, only the pages of atlases that nothing has asked for for as long
// as the object cache keeps an asset go.
void ResourcesManager::LetUnshownPagesGo() {
  const float now = Time::Now();
  for (const auto& [path, atlas] : _loadedAtlasDict) {
    const auto asked = _atlasAskedAt.find(path);
    if (asked != _atlasAskedAt.end() && now - asked->second <= _objectCacheDuration) continue;
    if (!PagesWait(*atlas)) atlas->LetPagesGo();
  }
}

// The atlases of the places the player has left would otherwise pile up, up to megabytes of pages each, for as long as
// the game runs. Those of the places left last stay, so that coming back to them reads nothing.
void ResourcesManager::LetUnusedAtlasesGo() {
  if (_alwaysCache) return;
  const float now = Time::Now();
  struct Unused {
    float askedAt;
    int64_t pixels;
    std::string path;
  };
  std::vector<Unused> unused;
  for (const auto& [path, atlas] : _loadedAtlasDict) {
    const auto asked = _atlasAskedAt.find(path);
    const float askedAt = asked == _atlasAskedAt.end() ? 0 : asked->second;
    if (now - askedAt <= _objectCacheDuration || AtlasInUse(path, atlas)) continue;
    unused.push_back({askedAt, PagePixels(*atlas), path});
  }
  std::ranges::sort(unused, std::greater{}, &Unused::askedAt);
  int64_t kept = 0;
  for (const Unused& atlas : unused) {
    // Atlases that are let go still add to the total, so once it passes the limit all older ones
    // follow. With a limit of 100 and atlases of 60, 30, 20 and 5 pixels, newest request first,
    // the first two stay at a total of 90 and the others go at 110 and 115.
    if ((kept += atlas.pixels) <= _unshownAtlasPixels) continue;
    _loadedAtlasDict.erase(atlas.path);
    _atlasAskedAt.erase(atlas.path);
    // The object cache can hold the atlas as well, and dropping only the table's reference would
    // then leave it in memory.
    RemoveCacheByPath(atlas.path);
    ++_atlasesLetGo;
  }
}

// The reduced setting settles the choice alone. Otherwise the HD path wins if it is loaded or its
// bundle is on the disk, and the SD path is the fallback, returned unchecked, so loading it can
// still fail.
std::optional<std::string> ResourcesManager::GetExistingSpriteAtlasPath(std::string_view atlasName) const {
  const AtlasPathNode* node = AtlasConfigController::Instance().GetAtlasPath(atlasName);
  if (!node) {
    Log::Error("SpriteAtlas Path Error:{}", atlasName);
    return std::nullopt;
  }
  if (_useSdAtlas) return node->SdPath;
  // Every sprite of every window comes this way, and a loaded atlas spares it the look at the disk.
  const bool present =
      _loadedAtlasDict.contains(node->HdPath) || FilePathTools::IsFileExists(BundleOfAtlas(node->HdPath));
  return present ? node->HdPath : node->SdPath;
}

// Gives the path of the bundle rather than of the atlas, goes by the setting alone without a look
// at the disk, and throws for an unknown name where GetExistingSpriteAtlasPath gives nothing.
std::string ResourcesManager::GetNormalSpriteAtlasPath(std::string_view atlasName) const {
  const AtlasPathNode* node = AtlasConfigController::Instance().GetAtlasPath(atlasName);
  if (!node) throw EngineError("The atlas {} is not in the atlas map", atlasName);
  return BundleOfAtlas(_useSdAtlas ? node->SdPath : node->HdPath);
}

// Gives the path, in lower case, of an atlas that was loaded.
std::optional<std::string> ResourcesManager::ForgetAtlas(std::string_view atlasName) {
  const auto path = GetExistingSpriteAtlasPath(atlasName);
  if (!path) Log::Warning("The atlas {} is not in the atlas map", atlasName);
  if (!path || _loadedAtlasDict.erase(*path) == 0) return std::nullopt;
  _atlasAskedAt.erase(*path);
  return Assets::Key(*path);
}

void ResourcesManager::UnloadSpriteAtlasByName(std::string_view atlasName) { ForgetAtlas(atlasName); }

void ResourcesManager::UnloadSpriteAtlasImmediateVariant(std::string_view atlasName) {
  if (const auto path = ForgetAtlas(atlasName)) ReleaseAtlas(*path, true);
}

void ResourcesManager::UnloadSpriteAtlasImmediateExist(std::string_view atlasName) {
  if (const auto path = ForgetAtlas(atlasName)) ReleaseAtlas(path->substr(0, path->find_last_not_of(".ab") + 1), true);
}

// The list holds each atlas, so while the caller keeps it, AtlasInUse is true for all of them and
// LetUnusedAtlasesGo removes none.
std::vector<ResourcesManager::LoadedAtlas> ResourcesManager::LoadedAtlases() const {
  std::vector<LoadedAtlas> loaded;
  const float now = Time::Now();
  for (const auto& [path, atlas] : _loadedAtlasDict) {
    // Before the list holds it too.
    const bool inUse = AtlasInUse(path, atlas);
    const auto asked = _atlasAskedAt.find(path);
    loaded.push_back({.path = path,
                      .atlas = atlas,
                      .pixels = PagePixels(*atlas),
                      .secondsSinceAsked = now - (asked == _atlasAskedAt.end() ? 0 : asked->second),
                      .inUse = inUse});
  }
  return loaded;
}

std::vector<std::string> ResourcesManager::GetAllCachedAtlasName() const {
  std::vector<std::string> names;
  for (const auto& [path, atlas] : _loadedAtlasDict) names.push_back(FilePathTools::GetFileName(path));
  return names;
}

std::vector<std::string> ResourcesManager::PrefixedPaths(std::string_view name) const {
  std::vector<std::string> paths;
  for (const std::string& prefix : _atlasPrefixList) {
    paths.push_back(fmt::format("{}{}{}", FilePathTools::NormalizeDirectory(prefix), name, _useSdAtlas ? ".SD" : ""));
  }
  return paths;
}

SpriteAtlasPtr ResourcesManager::LoadSpriteAtlas(std::string_view name) {
  // The first prefix that yields an atlas wins, so the order of the list decides between atlases
  // of the same name.
  for (const std::string& path : PrefixedPaths(name)) {
    if (SpriteAtlasPtr atlas = LoadAtlasAt(path)) return atlas;
  }
  Log::Error("The atlas {} is not in the atlas list", name);
  return nullptr;
}

void ResourcesManager::LoadSpriteAtlasAsync(std::string_view name, Action<SpriteAtlasPtr> callback) {
  const std::vector<std::string> paths = PrefixedPaths(name);
  // Shared by the callbacks of all paths, so that null is reported only after the last failure:
  // with three prefixes it falls from 3 to 0, and a single success keeps it above 0.
  const auto failuresLeft = std::make_shared<size_t>(paths.size());
  for (const std::string& path : paths) {
    if (const SpriteAtlasPtr* loaded = _loadedAtlasDict.Find(path)) {
      _atlasAskedAt[path] = Time::Now();
      return callback(*loaded);
    }
    LoadResourceAsync<SpriteAtlas>(path, [=, this](SpriteAtlasPtr atlas) {
      if (atlas) KeepAtlas(path, atlas);
      if (atlas || --*failuresLeft == 0) callback(atlas);
    });
  }
}

SpritePtr ResourcesManager::GetSprite(std::string_view atlasName, std::string_view spriteName) {
  if (const SpriteAtlasPtr atlas = LoadSpriteAtlas(atlasName)) return atlas->GetSprite(spriteName);
  Log::Error("sprite load error:{}:{}", atlasName, spriteName);
  return nullptr;
}

void ResourcesManager::UnloadSpriteAtlas(std::string_view name) {
  for (const std::string& path : PrefixedPaths(name)) {
    _loadedAtlasDict.erase(path);
    _atlasAskedAt.erase(path);
  }
}

void ResourcesManager::UnloadSpriteAtlasImmediate(std::string_view name) {
  for (const std::string& path : PrefixedPaths(name)) {
    _atlasAskedAt.erase(path);
    // Only a path that was in the table is released, under its Assets::Key form.
    if (_loadedAtlasDict.erase(path) > 0) ReleaseAtlas(Assets::Key(path), true);
  }
}

}  // namespace velmora
