#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/ordered_map.h"
#include "storage/core/storage_base.h"

namespace velmora {

// Records in a container are shared, so that a screen may go on holding one that has been removed.
template <class T>
using StorageItem = std::conditional_t<std::is_base_of_v<StorageBase, T>, std::shared_ptr<T>, T>;

// What the profile's lists and maps have in common: they count their own changes, and hand out no way to change an
// element unnoticed.
class StorageContainer {
 public:
  StorageContainer(bool syncForce, bool syncForceRemote) : _syncForce(syncForce), _syncForceRemote(syncForceRemote) {}
  StorageContainer(const StorageContainer&) = delete;
  StorageContainer& operator=(const StorageContainer&) = delete;

  bool SyncForce() const { return _syncForce; }
  void SetSyncForce(bool value) { _syncForce = value; }
  bool SyncForceRemote() const { return _syncForceRemote; }
  void SetSyncForceRemote(bool value) { _syncForceRemote = value; }

 protected:
  void OnStorageChanged() const;
  static void WarnOfDeletion();
  static void WarnOfReordering();
  // Throws std::out_of_range unless `count` items from `index` on lie within `size`.
  static void CheckRange(int index, int count, int size);

 private:
  bool _syncForce;
  bool _syncForceRemote;
};

template <class T>
class StorageList : public StorageContainer {
 public:
  using Item = StorageItem<T>;
  using StorageContainer::StorageContainer;

  const std::vector<Item>& Items() const { return _items; }
  auto begin() const { return _items.begin(); }
  auto end() const { return _items.end(); }
  size_t size() const { return _items.size(); }
  bool empty() const { return _items.empty(); }
  int Count() const { return static_cast<int>(size()); }
  // Throws std::out_of_range.
  const Item& operator[](int index) const { return _items.at(index); }
  bool Contains(const Item& item) const { return IndexOf(item) >= 0; }
  int IndexOf(const Item& item) const {
    const auto found = std::find(begin(), end(), item);
    return found == end() ? -1 : static_cast<int>(found - begin());
  }
  // Null or zero when nothing matches.
  template <class Predicate>
  Item Find(Predicate matches) const {
    const auto found = std::find_if(begin(), end(), matches);
    return found == end() ? Item() : *found;
  }
  template <class Converter>
  auto ConvertAll(Converter convert) const {
    std::vector<std::remove_cvref_t<std::invoke_result_t<Converter, const Item&>>> converted;
    for (const Item& item : _items) converted.push_back(convert(item));
    return converted;
  }

  void Set(int index, Item item) {
    if (_items.at(index) == item) return;
    _items[index] = std::move(item);
    OnStorageChanged();
  }
  void Add(Item item) { Insert(Count(), std::move(item)); }
  void AddRange(std::vector<Item> items) { InsertRange(Count(), std::move(items)); }
  void Insert(int index, Item item) {
    CheckRange(index, 0, Count());
    _items.insert(_items.begin() + index, std::move(item));
    OnStorageChanged();
  }
  void InsertRange(int index, std::vector<Item> items) {
    CheckRange(index, 0, Count());
    _items.insert(_items.begin() + index, items.begin(), items.end());
    OnStorageChanged();
  }

  // Removing counts as a change even when there is nothing to remove.
  bool Remove(const Item& item) {
    const int index = IndexOf(item);
    RemoveRange(std::max(index, 0), index >= 0 ? 1 : 0);
    return index >= 0;
  }
  template <class Predicate>
  int RemoveAll(Predicate matches) {
    WarnOfDeletion();
    OnStorageChanged();
    return static_cast<int>(std::erase_if(_items, [&](const Item& item) { return matches(item); }));
  }
  void RemoveAt(int index) { RemoveRange(index, 1); }
  void RemoveRange(int index, int count) {
    WarnOfDeletion();
    CheckRange(index, count, Count());
    _items.erase(_items.begin() + index, _items.begin() + index + count);
    OnStorageChanged();
  }
  void Clear() { RemoveRange(0, Count()); }

  void Reverse() {
    WarnOfReordering();
    std::reverse(_items.begin(), _items.end());
    OnStorageChanged();
  }
  // Stable; `before(a, b)` says whether a goes first.
  template <class Before = std::less<>>
  void Sort(Before before = {}) {
    WarnOfReordering();
    std::stable_sort(_items.begin(), _items.end(), before);
    OnStorageChanged();
  }

 private:
  friend struct FieldTraits<StorageList>;

  std::vector<Item> _items;
};

// Walked in the order in which its keys were added.
template <class K, class V>
class StorageDictionary : public StorageContainer {
 public:
  using Item = StorageItem<V>;
  using StorageContainer::StorageContainer;

  auto begin() const { return _items.begin(); }
  auto end() const { return _items.end(); }
  size_t size() const { return _items.size(); }
  bool empty() const { return _items.empty(); }
  int Count() const { return static_cast<int>(size()); }
  bool ContainsKey(const K& key) const { return _items.contains(key); }
  // Throws std::out_of_range.
  const Item& operator[](const K& key) const { return _items.at(key); }
  // By default null or zero for an absent key.
  Item ValueOr(const K& key, Item fallback = Item()) const { return _items.ValueOr(key, std::move(fallback)); }
  std::optional<Item> TryGetValue(const K& key) const {
    const Item* item = _items.Find(key);
    return item ? std::optional(*item) : std::nullopt;
  }
  std::vector<K> Keys() const { return _items.Keys(); }
  std::vector<Item> Values() const { return _items.Values(); }

  void Set(const K& key, Item item) {
    if (const Item* stored = _items.Find(key); stored && *stored == item) return;
    _items.insert_or_assign(key, std::move(item));
    OnStorageChanged();
  }
  // Throws std::invalid_argument when the key is already there.
  void Add(const K& key, Item item) {
    _items.Add(key, std::move(item));
    OnStorageChanged();
  }
  // The key's record, which is made on first use.
  Item GetOrAdd(const K& key)
    requires std::is_base_of_v<StorageBase, V>
  {
    if (!ContainsKey(key)) Add(key, std::make_shared<V>());
    return _items.at(key);
  }

  // Removing counts as a change even when there is nothing to remove.
  bool Remove(const K& key) {
    WarnOfDeletion();
    OnStorageChanged();
    return _items.erase(key) > 0;
  }
  void Clear() {
    WarnOfDeletion();
    _items.clear();
    OnStorageChanged();
  }

 private:
  friend struct FieldTraits<StorageDictionary>;

  OrderedMap<K, Item> _items;
};

// A null in the JSON makes no element, so that readers need never test for one.
template <class T>
struct FieldTraits<StorageList<T>> {
  static void FromJson(StorageList<T>& list, const Json& json, const JsonOptions& options) {
    ReadJsonItems(json, [&](const Json& item) {
      if (!item.IsNull()) list._items.push_back(velmora::FromJson<StorageItem<T>>(item, options));
    });
  }
  static Json ToJson(const StorageList<T>& list, const JsonOptions& options) {
    return ItemsToJson(list._items, options);
  }
  static void WriteJson(const StorageList<T>& list, JsonWriter& writer, const JsonOptions& options) {
    WriteJsonItems(list._items, writer, options);
  }
  static void Reset(StorageList<T>& list) { list.Clear(); }
};

template <class K, class V>
struct FieldTraits<StorageDictionary<K, V>> {
  static void FromJson(StorageDictionary<K, V>& map, const Json& json, const JsonOptions& options) {
    ReadJsonMembers(json, [&](const std::string& key, const Json& item) {
      if (item.IsNull()) return;
      map._items.insert_or_assign(FromFieldText<K>(key), velmora::FromJson<StorageItem<V>>(item, options));
    });
  }
  static Json ToJson(const StorageDictionary<K, V>& map, const JsonOptions& options) {
    return velmora::ToJson(map._items, options);
  }
  static void WriteJson(const StorageDictionary<K, V>& map, JsonWriter& writer, const JsonOptions& options) {
    velmora::WriteJson(map._items, writer, options);
  }
  static void Reset(StorageDictionary<K, V>& map) { map.Clear(); }
};

}  // namespace velmora
