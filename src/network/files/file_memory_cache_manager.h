#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/ordered_map.h"
#include "framework/core/singleton.h"

namespace velmora {

// The bytes of a file, shared by all who asked for it. Null stands for no file.
using FileBytes = std::shared_ptr<const std::string>;

// Downloaded files, kept in memory until newer ones need the room. Safe from any thread.
class FileMemoryCacheManager : public Singleton<FileMemoryCacheManager> {
 public:
  static constexpr size_t kMaxMemoryCacheSize = 50 << 20;
  // A file of this size or more is not kept.
  static constexpr size_t kMaxSingleFileMemoryCacheSize = 5 << 20;

  void AddDataToMemoryCache(const std::string& key, FileBytes data);
  // A hit counts as a use.
  FileBytes GetDataFromMemoryCache(const std::string& key);
  // Asking does not count as a use.
  bool Contains(const std::string& key) const;
  void ClearMemoryCache();
  size_t CurrentMemoryCacheSize() const;

 private:
  FileBytes Take(const std::string& key);
  void Append(const std::string& key, FileBytes data);

  mutable std::mutex _mutex;
  // The least recently used comes first.
  OrderedMap<std::string, FileBytes> _entries;
  size_t _size = 0;
};

}  // namespace velmora
