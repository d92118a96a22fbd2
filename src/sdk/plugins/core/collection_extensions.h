/*
 * Generic helpers that search, filter, copy and extend ranges, grouped by the kind of container
 * they serve. The array and dictionary helpers mostly lean on the others: CheckContains asks
 * IndexOfEx, ToList and ToArrayEx go through ToListEx, and GetValue through GetDefault. They hold
 * no state. Those that return a container build a new one, except ListExtensions::Append, which
 * changes its argument in place.
 */
#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <ranges>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// Small operations on collections. Each walks its range once, in order.
namespace velmora::Nexlet {

namespace IEnumerableExtensions {

// What `selector` makes of each element that passes `judger`.
template <class Range, class Judger, class Selector = std::identity>
auto Select(const Range& collection, Judger judger, Selector selector = {}) {
  // The element type is what the selector yields without reference or const, so the default
  // std::identity gives copies. The dereference sits inside decltype and never runs, which keeps
  // an empty collection valid.
  std::vector<std::remove_cvref_t<decltype(selector(*std::ranges::begin(collection)))>> selected;
  for (const auto& element : collection) {
    // The selector sees only elements that passed, so it may rely on what the judger has checked.
    if (judger(element)) selected.push_back(selector(element));
  }
  return selected;
}

template <class Range>
auto ToListEx(const Range& collection) {
  return std::vector(std::ranges::begin(collection), std::ranges::end(collection));
}

template <class Range>
auto ToArrayEx(const Range& collection) {
  return ToListEx(collection);
}

template <class Range>
auto ToHashSet(const Range& collection) {
  // Equal elements collapse into one and the order is lost: {3, 1, 3} gives a set of two.
  return std::unordered_set(std::ranges::begin(collection), std::ranges::end(collection));
}

// The place of the first element that equals `wanted`, or that passes it if it is a condition; else -1.
template <class Range, class Wanted>
int IndexOfEx(const Range& collection, const Wanted& wanted) {
  int index = 0;
  for (const auto& element : collection) {
    // Decided at compile time: anything callable with an element and giving a truth value is used
    // as a condition, otherwise it is compared with ==. For {5, 7, 7} both 7 and a test for x > 5
    // give 1.
    if constexpr (std::predicate<const Wanted&, decltype(element)>) {
      if (wanted(element)) return index;
    } else {
      if (element == wanted) return index;
    }
    ++index;
  }
  return -1;
}

template <class Range, class Element>
bool CheckContains(const Range& collection, const Element& element) {
  return IndexOfEx(collection, element) >= 0;
}

// The name, then one element to a line between braces.
template <class Range, class ToString = std::identity>
std::string ToStringEx(const Range& collection, std::string_view name, ToString toString = {}) {
  std::string text = fmt::format("{} = {{\n", name);
  for (const auto& element : collection) text += fmt::format("\t{},\n", toString(element));
  return text + "}";
}

}  // namespace IEnumerableExtensions

namespace ListExtensions {

template <class T, class Range>
std::vector<T>& Append(std::vector<T>& self, const Range& him) {
  // `him` must not be `self`, since growing the vector can move the elements that are still being
  // read.
  std::ranges::copy(him, std::back_inserter(self));
  return self;
}

}  // namespace ListExtensions

namespace ArrayExtensions {

template <class Range>
auto ToList(const Range& array) {
  return IEnumerableExtensions::ToListEx(array);
}

// The array is taken by value, so the caller's own stays as it was unless it is moved in.
// type_identity_t keeps the element out of deduction, so a string literal can join a vector of
// std::string.
template <class T>
std::vector<T> Append(std::vector<T> array, std::type_identity_t<T> element) {
  array.push_back(std::move(element));
  return array;
}

template <class T, class Range>
std::vector<T> AppendEnumerable(std::vector<T> array, const Range& collection) {
  ListExtensions::Append(array, collection);
  return array;
}

template <class T>
T GetWithDefault(const std::vector<T>& array, int index, std::type_identity_t<T> fallback) {
  // std::ssize is signed, so the comparison with an int index is too. With three elements, 2 gives
  // the last one, while 3 and -1 give the fallback.
  return index >= 0 && index < std::ssize(array) ? array[index] : fallback;
}

}  // namespace ArrayExtensions

namespace DictionaryExtensions {

template <class Map>
typename Map::mapped_type GetDefault(const Map& map, const typename Map::key_type& key,
                                     typename Map::mapped_type fallback) {
  const auto found = map.find(key);
  return found == map.end() ? fallback : found->second;
}

template <class Map>
typename Map::mapped_type GetValue(const Map& map, const typename Map::key_type& key) {
  // A missing key gives a value-initialized result, such as 0 for an int, which cannot be told
  // from a stored 0.
  return GetDefault(map, key, {});
}

}  // namespace DictionaryExtensions
}  // namespace velmora::Nexlet
