/*
 * Keeps HTTP answers in a folder, one file to a key. Store writes the validators ahead of the
 * body, and Find turns them back into the conditions of the next request. Trim bounds the folder
 * by age and size.
 */
#include "network/files/http_disk_cache.h"

#include <algorithm>
#include <vector>

#include "engine/core/files.h"
#include "framework/core/debug_util.h"

// A file holds a line with the ETag, a line with the modification date, and the body.
namespace velmora {

namespace fs = std::filesystem;

std::optional<HttpDiskCache::Entry> HttpDiskCache::Find(const std::string& key) const {
  const auto stored = Files::TryRead(_folder / key);
  if (!stored) return std::nullopt;

  Entry entry;
  size_t start = 0;
  for (const char* condition : {"If-None-Match", "If-Modified-Since"}) {
    const size_t end = stored->find('\n', start);
    if (end == std::string::npos) return std::nullopt;
    // An empty line stands for a validator that the server did not send: without an ETag, only
    // If-Modified-Since is added.
    if (end > start) entry.conditions.emplace_back(condition, stored->substr(start, end - start));
    start = end + 1;
  }
  // Only the first two line breaks divide the file, so the body may hold its own.
  entry.body = stored->substr(start);
  return entry;
}

void HttpDiskCache::Store(const std::string& key, const HttpResponse& response) {
  const std::string tag = response.Header("ETag").value_or("");
  const std::string modified = response.Header("Last-Modified").value_or("");
  const bool forbidden = response.Header("Cache-Control").value_or("").find("no-store") != std::string::npos;
  if (forbidden || (tag.empty() && modified.empty())) return;
  try {
    Files::Write(_folder / key, tag + '\n' + modified + '\n' + response.body);
  } catch (const FileError& error) {
    // A failed write is logged and not thrown: the caller still has the answer.
    DebugUtil::LogWarning(error.what());
  }
}

void HttpDiskCache::Trim(std::chrono::days maxAge, uintmax_t maxSize) {
  std::error_code ignored;
  std::vector<std::pair<fs::file_time_type, fs::path>> newestFirst;
  for (const auto& file : fs::directory_iterator(_folder, ignored)) {
    newestFirst.emplace_back(file.last_write_time(ignored), file.path());
  }
  std::ranges::sort(newestFirst, std::greater());

  const auto oldestKept = fs::file_time_type::clock::now() - maxAge;
  uintmax_t size = 0;
  // The running size includes files already deleted, so past the limit all older ones go too. With
  // a limit of 100 and sizes 60, 50 and 10, newest first, only the 60 stays.
  for (const auto& [time, path] : newestFirst) {
    size += fs::file_size(path, ignored);
    if (time < oldestKept || size > maxSize) fs::remove(path, ignored);
  }
}

}  // namespace velmora
