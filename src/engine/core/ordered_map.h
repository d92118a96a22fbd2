/*
 * Keeps entries in a linked list, which sets the order, and finds them through a hash index from
 * key to list position. Insertion adds to both and erasing removes from both, so each list node
 * has one index entry. Lookups go through the index; walking and comparing use the list. The set
 * works the same way, with items in place of key and value pairs.
 */
#pragma once

#include <algorithm>
#include <initializer_list>
#include <list>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velmora {

// A hash map that is walked in the order in which its keys were added. References and iterators stay valid until their
// own entry is erased.
template <class K, class V>
class OrderedMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<const K, V>;
  using iterator = typename std::list<value_type>::iterator;
  using const_iterator = typename std::list<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    // A repeated key keeps its first value and place.
    for (const auto& [key, value] : entries) try_emplace(key, value);
  }
  OrderedMap(const OrderedMap& other) {
    // Copying `_index` as it is would leave iterators into the list of `other`, so the copy builds
    // its own.
    for (const auto& [key, value] : other) try_emplace(key, value);
  }
  // Moving a list keeps iterators to its elements valid, so the moved index still fits.
  OrderedMap(OrderedMap&&) noexcept = default;
  // The copy is complete before the old entries go, which also covers self-assignment.
  OrderedMap& operator=(const OrderedMap& other) { return *this = OrderedMap(other); }
  OrderedMap& operator=(OrderedMap&&) noexcept = default;
  ~OrderedMap() = default;

  iterator begin() { return _entries.begin(); }
  iterator end() { return _entries.end(); }
  const_iterator begin() const { return _entries.begin(); }
  const_iterator end() const { return _entries.end(); }
  size_t size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }
  bool contains(const K& key) const { return _index.contains(key); }

  iterator find(const K& key) {
    const auto found = _index.find(key);
    // The index's end is no list position, so a miss is turned into the list's end.
    return found == _index.end() ? end() : found->second;
  }
  const_iterator find(const K& key) const {
    const auto found = _index.find(key);
    return found == _index.end() ? end() : const_iterator(found->second);
  }

  V& at(const K& key) { return _index.at(key)->second; }
  const V& at(const K& key) const { return _index.at(key)->second; }
  // An absent key is added with a value-initialised V, such as 0 for an int.
  V& operator[](const K& key) { return try_emplace(key).first->second; }

  // Null when the key is absent.
  V* Find(const K& key) {
    const auto found = find(key);
    return found == end() ? nullptr : &found->second;
  }
  const V* Find(const K& key) const {
    const auto found = find(key);
    return found == end() ? nullptr : &found->second;
  }
  V ValueOr(const K& key, V fallback = V()) const {
    const V* value = Find(key);
    return value ? *value : std::move(fallback);
  }

  template <class... Arguments>
  std::pair<iterator, bool> try_emplace(const K& key, Arguments&&... arguments) {
    if (const auto found = find(key); found != end()) return {found, false};
    // The value is built inside the node from `arguments`, so V need not be movable. The list
    // comes first because the index stores the position it returns.
    const auto added = _entries.emplace(end(), std::piecewise_construct, std::forward_as_tuple(key),
                                        std::forward_as_tuple(std::forward<Arguments>(arguments)...));
    _index.emplace(key, added);
    return {added, true};
  }
  std::pair<iterator, bool> emplace(const K& key, V value) { return try_emplace(key, std::move(value)); }
  std::pair<iterator, bool> insert(value_type entry) { return try_emplace(entry.first, std::move(entry.second)); }
  void insert_or_assign(const K& key, V value) {
    // Replacing a value leaves its place in the order unchanged.
    if (V* stored = Find(key)) {
      *stored = std::move(value);
    } else {
      try_emplace(key, std::move(value));
    }
  }
  // Throws std::invalid_argument when the key is already there.
  V& Add(const K& key, V value) {
    const auto [entry, added] = try_emplace(key, std::move(value));
    // A known key has kept its old value, so the map is unchanged when this throws.
    if (!added) throw std::invalid_argument("the key is already in the map");
    return entry->second;
  }

  iterator erase(const_iterator entry) {
    // The index goes first: the key is read from the node that the next line frees.
    _index.erase(entry->first);
    return _entries.erase(entry);
  }
  size_t erase(const K& key) {
    const auto found = find(key);
    if (found == end()) return 0;
    erase(found);
    return 1;
  }
  template <class Predicate>
  size_t EraseIf(Predicate matches) {
    const size_t before = size();
    // erase hands back the following entry, so only kept entries step on with std::next.
    for (auto entry = begin(); entry != end();) entry = matches(*entry) ? erase(entry) : std::next(entry);
    return before - size();
  }
  void clear() {
    _index.clear();
    _entries.clear();
  }

  // Copies, so the map may be changed while they are walked.
  std::vector<K> Keys() const {
    std::vector<K> keys;
    keys.reserve(size());
    for (const auto& entry : _entries) keys.push_back(entry.first);
    return keys;
  }
  std::vector<V> Values() const {
    std::vector<V> values;
    values.reserve(size());
    for (const auto& entry : _entries) values.push_back(entry.second);
    return values;
  }

  // Order counts: the same entries added as a, b and as b, a are unequal.
  bool operator==(const OrderedMap& other) const { return _entries == other._entries; }

 private:
  std::list<value_type> _entries;
  std::unordered_map<K, iterator> _index;
};

// A hash set that is walked in the order in which its items were added.
template <class T>
class OrderedSet {
 public:
  using value_type = T;
  using iterator = typename std::list<T>::const_iterator;
  using const_iterator = iterator;

  OrderedSet() = default;
  OrderedSet(std::initializer_list<T> items) : OrderedSet(items.begin(), items.end()) {}
  template <class Iterator>
  OrderedSet(Iterator first, Iterator last) {
    // Repeats are dropped: 3, 1, 3 gives 3, 1.
    for (; first != last; ++first) insert(*first);
  }
  OrderedSet(const OrderedSet& other) : OrderedSet(other.begin(), other.end()) {}
  OrderedSet(OrderedSet&&) noexcept = default;
  OrderedSet& operator=(const OrderedSet& other) { return *this = OrderedSet(other); }
  OrderedSet& operator=(OrderedSet&&) noexcept = default;
  ~OrderedSet() = default;

  // Iterators are const, since changing an item in place would leave its index key out of date.
  iterator begin() const { return _items.begin(); }
  iterator end() const { return _items.end(); }
  size_t size() const { return _items.size(); }
  bool empty() const { return _items.empty(); }
  bool contains(const T& item) const { return _index.contains(item); }

  // False when the item was already there.
  bool insert(const T& item) {
    if (contains(item)) return false;
    _index.emplace(item, _items.insert(end(), item));
    return true;
  }
  iterator erase(iterator item) {
    _index.erase(*item);
    return _items.erase(item);
  }
  size_t erase(const T& item) {
    const auto found = _index.find(item);
    if (found == _index.end()) return 0;
    // The iterator is passed by value, because erase removes the index node that holds it before
    // using it on the list.
    erase(found->second);
    return 1;
  }
  void clear() {
    _index.clear();
    _items.clear();
  }

  std::vector<T> Items() const { return {begin(), end()}; }
  bool operator==(const OrderedSet& other) const { return _items == other._items; }

 private:
  std::list<T> _items;
  // Each iterator points into `_items`, so neither container may change without the other.
  std::unordered_map<T, iterator> _index;
};

}  // namespace velmora
