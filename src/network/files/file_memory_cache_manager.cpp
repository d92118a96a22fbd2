/*
 * Keeps file bytes in a map ordered by last use, behind one mutex. Take and Append expect the lock
 * to be held, and keep _size equal to the sum of the stored bytes. A hit is taken out and appended
 * again, which moves it to the end.
 */
#include "network/files/file_memory_cache_manager.h"

#include "framework/core/debug_util.h"

namespace velmora {

void FileMemoryCacheManager::AddDataToMemoryCache(const std::string& key, FileBytes data) {
  if (!data || key.empty() || data->size() >= kMaxSingleFileMemoryCacheSize) return;

  const std::lock_guard lock(_mutex);
  // An older version goes first, so that its size is not counted twice. The loop then evicts from
  // the front, and ends because one file is below 5 MB and the limit is 50 MB. It copies the key,
  // as Take erases the entry that owns it.
  Take(key);
  while (_size + data->size() > kMaxMemoryCacheSize) Take(std::string(_entries.begin()->first));
  Append(key, std::move(data));
  DebugUtil::Log("File data memory cache size : {0}", _size);
}

FileBytes FileMemoryCacheManager::GetDataFromMemoryCache(const std::string& key) {
  const std::lock_guard lock(_mutex);
  FileBytes data = Take(key);
  if (data) Append(key, data);
  return data;
}

bool FileMemoryCacheManager::Contains(const std::string& key) const {
  const std::lock_guard lock(_mutex);
  return _entries.contains(key);
}

void FileMemoryCacheManager::ClearMemoryCache() {
  const std::lock_guard lock(_mutex);
  _entries.clear();
  _size = 0;
}

size_t FileMemoryCacheManager::CurrentMemoryCacheSize() const {
  const std::lock_guard lock(_mutex);
  return _size;
}

FileBytes FileMemoryCacheManager::Take(const std::string& key) {
  FileBytes data = _entries.ValueOr(key);
  if (data) _size -= data->size();
  _entries.erase(key);
  return data;
}

void FileMemoryCacheManager::Append(const std::string& key, FileBytes data) {
  _size += data->size();
  _entries.emplace(key, std::move(data));
}

}  // namespace velmora
