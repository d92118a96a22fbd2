/*
 * Looks for a file in memory, then asks the server, with the disk copy's validators if there is
 * one. A request that memory cannot answer leaves its callback in _downloadingActions, and the
 * first for a key starts Download. OnDownloaded picks the stored or the new body, updates the
 * caches and calls those who wait.
 */
#include "network/files/network_file_io_manager.h"

#include "engine/core/files.h"
#include "framework/core/debug_util.h"
#include "framework/crypto/hashes.h"
#include "network/core/endpoint.h"

namespace velmora {
namespace {

constexpr double kTimeoutSeconds = 60;
constexpr uintmax_t kMaxCacheSize = 100 << 20;
constexpr std::chrono::days kMaxCacheDays{7};
constexpr int kNotModified = 304;

}  // namespace

NetworkFileIOManager::NetworkFileIOManager() { DiskCache(); }

// The answers kept are the data folder's: a game started anew in the process on another folder keeps its own there.
HttpDiskCache& NetworkFileIOManager::DiskCache() {
  const uint64_t inUse = Files::DataFolderChanges();
  // Trimming happens when a cache is opened, not at every call.
  if (_diskCache && _cacheFolder == inUse) return *_diskCache;
  _diskCache.emplace(Files::DataFolder() / "HttpCache");
  _cacheFolder = inUse;
  _diskCache->Trim(kMaxCacheDays, kMaxCacheSize);
  DebugUtil::Log("http cache is support : True");
  DebugUtil::Log("http cache path : " + _diskCache->Folder().string());
  return *_diskCache;
}

std::string NetworkFileIOManager::Url2Key(const std::string& url) { return url.empty() ? "" : Md5::HashEx(url); }

bool NetworkFileIOManager::IsImageDownloaded(const std::string& url) const {
  return !url.empty() && FileMemoryCacheManager::Instance().Contains(Url2Key(url));
}

FileBytes NetworkFileIOManager::GetFileBytesWithUrl(const std::string& url, OnResponse onResponse) {
  if (url.empty()) {
    DebugUtil::LogWarning("GetFileBytesWithUrl url is null or empty");
    return nullptr;
  }

  const std::string key = Url2Key(url);
  if (FileBytes bytes = FileMemoryCacheManager::Instance().GetDataFromMemoryCache(key)) {
    onResponse(true, bytes, 0);
    return bytes;
  }

  // Must be asked before the next line, whose operator[] creates the entry: after it, every
  // download would seem to be running already.
  const bool running = _downloadingActions.contains(key);
  _downloadingActions[key].push_back(std::move(onResponse));
  if (!running) Download(url);
  return nullptr;
}

void NetworkFileIOManager::RemoveGetFileBytesResponse(const std::string& url) {
  const auto waiting = _downloadingActions.find(Url2Key(url));
  // The key stays in the map, so that a later request joins the running download instead of
  // starting a second.
  if (waiting != _downloadingActions.end()) waiting->second.clear();
}

void NetworkFileIOManager::Download(const std::string& url) {
  auto stored = DiskCache().Find(Url2Key(url));
  HttpRequest request{.url = url, .timeoutSeconds = kTimeoutSeconds};
  if (stored) request.headers = stored->conditions;
  // The stored copy travels with the callback, so its body is at hand if the server answers 304.
  Http::Send(std::move(request), [this, url, stored = std::move(stored)](const HttpResponse& response) {
    OnDownloaded(url, stored, response);
  });
}

void NetworkFileIOManager::OnDownloaded(const std::string& url, const std::optional<HttpDiskCache::Entry>& stored,
                                        const HttpResponse& response) {
  const std::string key = Url2Key(url);
  const int status = response.IsNetworkError() ? 0 : response.status;
  const bool success = IsSuccessStatus(status);
  // A 304 brings no body, so the stored one is handed out, and need not be written again.
  const bool unchanged = status == kNotModified && stored;
  const auto bytes = std::make_shared<const std::string>(unchanged ? stored->body : response.body);

  if (response.IsNetworkError()) {
    DebugUtil::LogError("download unfinished : " + url);
  } else {
    DebugUtil::Log("download finished : {0} , isSuccess : {1} , StatusCode : {2}", url, success, status);
  }
  // Done before the callbacks run, so that one which asks again for a file below 5 MB gets it from
  // memory.
  if (success) FileMemoryCacheManager::Instance().AddDataToMemoryCache(key, bytes);
  if (success && !unchanged) DiskCache().Store(key, response);

  // Taken out first: a callback may ask for the same file again.
  const auto waiting = _downloadingActions.extract(key);
  // The entry is still there to be taken, since nothing else removes one:
  // RemoveGetFileBytesResponse only empties its list. On failure the callbacks get whatever body
  // came, not null.
  for (const OnResponse& onResponse : waiting.mapped()) onResponse(success, bytes, status);
}

}  // namespace velmora
