#pragma once

#include <algorithm>
#include <list>
#include <stdexcept>
#include <utility>
#include <vector>

#include "framework/core/debug_util.h"

namespace velmora {

// A plain list used as a queue or a stack. Taking from an empty one throws std::out_of_range.
namespace ListExtension {

template <class T, class Item>
void Enqueue(std::vector<T>& list, Item&& item) {
  list.push_back(std::forward<Item>(item));
}

template <class T>
const T& QueuePeek(const std::vector<T>& list) {
  if (list.empty()) throw std::out_of_range("The Queue is empty.");
  return list.front();
}

template <class T>
T Dequeue(std::vector<T>& list) {
  T first = QueuePeek(list);
  list.erase(list.begin());
  return first;
}

template <class T, class Item>
void Push(std::vector<T>& list, Item&& item) {
  list.push_back(std::forward<Item>(item));
}

template <class T>
const T& StackPeek(const std::vector<T>& list) {
  if (list.empty()) throw std::out_of_range("The Stack is empty.");
  return list.back();
}

template <class T>
T Pop(std::vector<T>& list) {
  T last = StackPeek(list);
  list.pop_back();
  return last;
}

}  // namespace ListExtension

namespace LinkedListExtensions {

template <class T, class Predicate>
void RemoveAll(std::list<T>& list, Predicate predicate) {
  list.remove_if(predicate);
}

}  // namespace LinkedListExtensions

// Where several entries hold the value, the last in the map's order is the one meant.
namespace DictionaryExtensions {

// A default key when no entry holds the value.
template <class Map, class Value>
auto FindKeyByValue(const Map& map, const Value& value) {
  std::remove_cvref_t<decltype(map.begin()->first)> found{};
  for (const auto& [key, held] : map) {
    if (held == value) found = key;
  }
  return found;
}

template <class Map, class Value>
bool RemoveByValue(Map& map, const Value& value) {
  for (const auto& [key, held] : map) {
    if (!(held == value)) continue;
    map.erase(FindKeyByValue(map, value));
    return true;
  }
  return false;
}

}  // namespace DictionaryExtensions

namespace CommonUtils {

template <class Map>
void SafeAddDict(Map& map, int key, int value) {
  map[key] += value;
}

// Adds the entries of `second` whose keys `first` lacks.
template <class Map>
void Merge(Map& first, const Map& second) {
  for (const auto& [key, value] : second) first.try_emplace(key, value);
}

template <class T>
void NoSameAddList(std::vector<T>& list, const std::type_identity_t<T>& item) {
  if (std::ranges::find(list, item) == list.end()) {
    list.push_back(item);
  } else if constexpr (std::is_constructible_v<FormatArgument, T>) {
    DebugUtil::LogWarning("!!!Warning: NoSameAddList 加入相同元素{0}", item);
  } else {
    DebugUtil::LogWarning("!!!Warning: NoSameAddList 加入相同元素{0}", typeid(T).name());
  }
}

}  // namespace CommonUtils
}  // namespace velmora
