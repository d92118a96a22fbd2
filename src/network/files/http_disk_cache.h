#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/net/http_client.h"

namespace velmora {

// Answers kept on disk with their validators, so that a file which has not changed is not sent again.
class HttpDiskCache {
 public:
  struct Entry {
    // The headers that ask the server whether this copy is still good.
    HttpHeaders conditions;
    std::string body;
  };

  explicit HttpDiskCache(std::filesystem::path folder) : _folder(std::move(folder)) {}

  const std::filesystem::path& Folder() const { return _folder; }
  std::optional<Entry> Find(const std::string& key) const;
  // An answer with no validator, or one that forbids it, is not kept.
  void Store(const std::string& key, const HttpResponse& response);
  // Deletes what is too old, and then the oldest until the rest fits.
  void Trim(std::chrono::days maxAge, uintmax_t maxSize);

 private:
  std::filesystem::path _folder;
};

}  // namespace velmora
