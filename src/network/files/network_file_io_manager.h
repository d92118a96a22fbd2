#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/callback.h"
#include "framework/core/singleton.h"
#include "network/files/file_memory_cache_manager.h"
#include "network/files/http_disk_cache.h"

namespace velmora {

// Fetches files by address, one download for all who ask while it runs. Main thread only.
class NetworkFileIOManager : public Singleton<NetworkFileIOManager> {
 public:
  // Success, the bytes and the HTTP status, which is 0 from the memory cache and when no whole answer came.
  using OnResponse = Action<bool, FileBytes, int>;

  NetworkFileIOManager();

  static std::string Url2Key(const std::string& url);

  bool IsImageDownloaded(const std::string& url) const;
  // A file that is in memory is returned, and handed to the callback at once. Otherwise the result is null.
  FileBytes GetFileBytesWithUrl(const std::string& url, OnResponse onResponse);
  // Forgets who waits for the file. Its download goes on.
  void RemoveGetFileBytesResponse(const std::string& url);

 private:
  void Download(const std::string& url);
  void OnDownloaded(const std::string& url, const std::optional<HttpDiskCache::Entry>& stored,
                    const HttpResponse& response);

  HttpDiskCache& DiskCache();

  std::optional<HttpDiskCache> _diskCache;
  // The data folder that it lies in, as counted by the folder's changes.
  uint64_t _cacheFolder = 0;
  // By key; an entry stands for a download that is running.
  std::map<std::string, std::vector<OnResponse>> _downloadingActions;
};

}  // namespace velmora
