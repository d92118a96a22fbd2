/*
 * Draws a collection's entries under a path and keeps the browsing state between GUI passes in a
 * cache keyed by that path. EditDict drops stale states, fetches the one for its path, lets
 * DrawSearchBox settle the filter, lets RebuildDisplay pick the keys, and hands them to DrawRange,
 * which draws entries or nested folds. The order matters: RebuildDisplay relies on the search
 * state that DrawSearchBox creates, and DrawRange on the display that RebuildDisplay leaves. All
 * access to the collection goes through an IDictParser, so the drawing is the same for every kind
 * of collection.
 */
#include "debug/inspector/container_tools.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/utf8.h"

namespace velmora::ValueBrowser::GUIContainerTools {
namespace {

using std::chrono::duration;

std::function<Clock::time_point()>& NowSource() {
  static std::function<Clock::time_point()> now = [] { return Clock::now(); };
  return now;
}

Clock::time_point Now() { return NowSource()(); }

Clock::time_point lastCacheRecycleCheck{};

// The sign is dropped, so the order of the two moments does not matter, even when SetNow has moved
// the clock back.
double SecondsBetween(Clock::time_point a, Clock::time_point b) { return std::abs(duration<double>(a - b).count()); }

// The states of collections that were not drawn for more than a second go. A state holds its collection by address
// alone, which cannot tell whether the collection still lives: one drawn again later starts with an empty search.
void RecycleCache(Clock::time_point now) {
  // The paths are gathered first and erased afterwards, because erasing inside the loop would
  // invalidate the iterator it stands on.
  std::vector<std::string> tempList;
  for (const auto& [path, state] : Cache()) {
    if (SecondsBetween(now, state.lastVisit) > 1) tempList.push_back(path);
  }
  for (const std::string& path : tempList) Cache().erase(path);
}

void DrawSearchBox(Inspector& inspector, DictionaryGUIState& state, size_t size) {
  if (!state.searchInput) state.searchInput.emplace();
  SearchInputState& search = *state.searchInput;
  if (size < static_cast<size_t>(inspector.options.showSearchAtSize)) {
    // A collection that shrank below the limit has no box left to clear its search with, so the
    // text is emptied here. That alone lifts the filter: RebuildDisplay shows all keys when the
    // text is empty, whatever the filter still holds.
    if (!search.text.empty()) {
      search.text.clear();
      search.changed = true;
    }
    return;
  }
  const Clock::time_point now = Now();
  std::string typed;
  {
    const auto indent = GUITools::Indent();
    typed = GUITools::TextField("Search: ", search.text).value_or("");
  }
  if (typed != search.text) {
    search.text = std::move(typed);
    search.lastTextChange = now;
    // Only the first change of a burst sets the start; more than half a second without a change
    // ends the burst.
    if (search.inputStart == Clock::time_point{}) search.inputStart = now;
  } else if (SecondsBetween(now, search.lastTextChange) > 0.5) {
    search.inputStart = {};
  }
  if (search.text == search.filter) {
    search.changed = false;
    return;
  }
  // The filter follows once typing has paused, or during a long burst at most about once a second.
  // Text typed at 0 seconds and then left alone is taken over in the first pass after 0.5 seconds;
  // with steady typing from 0, that happens in the first pass after 1 second.
  if (search.inputStart == Clock::time_point{} ||
      (SecondsBetween(now, search.lastFilterChange) > 1 && SecondsBetween(now, search.inputStart) > 1)) {
    search.changed = true;
    search.filter = search.text;
    search.lastFilterChange = now;
  } else {
    search.changed = false;
  }
}

// The display's own copy of a key that lives in the collection. A getter may hand out a new copy of the collection in
// every pass, and the display outlives the pass that read it; a key that cannot be copied stays where it is.
DictKey Kept(DictKey key) {
  // Keys without an address, such as positions and names, need no copy, and a key with a holder
  // already owns one.
  if (!key.address || key.holder || !key.type || !key.type->create || !key.type->assign) return key;
  Boxed copy = key.type->create();
  key.type->assign(copy.address, key.address);
  key.address = copy.address;
  key.holder = std::move(copy.holder);
  return key;
}

// The order counts too: the same keys in another order are a change.
bool KeysChanged(const std::vector<DictKey>& before, const std::vector<DictKey>& now) {
  if (before.size() != now.size()) return true;
  for (size_t i = 0; i < now.size(); ++i) {
    if (!before[i].SameAs(now[i])) return true;
  }
  return false;
}

std::vector<DictKey> SortKeys(std::vector<DictKey> keys) {
  if (keys.empty()) return keys;
  // The first key decides how all are compared, so the keys of one collection must be of one kind.
  // Positions and primitive keys are compared by value, which puts 2 before 10; the remaining
  // kinds go by their text, where "10" would come before "2".
  const DictKey& first = keys.front();
  if (first.index >= 0 && !first.address) {
    std::ranges::stable_sort(keys, {}, &DictKey::index);
    return keys;
  }
  if (first.type && first.type->less && first.type->kind == TypeKind::Primitive) {
    const auto less = first.type->less;
    std::ranges::stable_sort(keys, [less](const DictKey& a, const DictKey& b) { return less(a.address, b.address); });
    return keys;
  }
  std::vector<std::pair<std::string, DictKey>> texts;
  texts.reserve(keys.size());
  // The text is made before the key is moved from, since std::move is only a cast and the move
  // itself happens inside the new pair.
  for (DictKey& key : keys) texts.emplace_back(key.Text(), std::move(key));
  std::ranges::stable_sort(texts, {}, &std::pair<std::string, DictKey>::first);
  keys.clear();
  for (auto& [text, key] : texts) keys.push_back(std::move(key));
  return keys;
}

void RebuildDisplay(Inspector& inspector, DictionaryGUIState& state, void* collection, const TypeInfo* type) {
  const Inspector::Options& options = inspector.options;
  std::vector<DictKey> keys = state.parser->Keys(options, collection, type);
  if (state.display) {
    const DictionaryDisplay& display = *state.display;
    const bool needed = state.searchInput->changed || display.bucketSize != options.listBucketSize ||
                        display.sort != options.sortFields || KeysChanged(display.keys, keys);
    // The first display is built in whatever pass comes first. After that only a layout pass may
    // replace it, so that the passes which follow a layout draw the same entries that were laid
    // out.
    if (GUITools::Gui().EventType() != GuiEventType::Layout || !needed) return;
  }
  for (DictKey& key : keys) key = Kept(std::move(key));
  // The full key list is kept beside the filtered one, because the next pass compares it with the
  // fresh keys. Both lists share the key copies through their holders.
  DictionaryDisplay display{.bucketSize = options.listBucketSize, .sort = options.sortFields, .keys = keys};
  const std::string& filter = state.searchInput->filter;
  if (state.searchInput->text.empty() || filter.empty()) {
    display.resultKeys = std::move(keys);
  } else {
    for (DictKey& key : keys) {
      // The match is case-sensitive and looks at the whole text of the key, not at the shortened
      // label.
      if (key.Text().find(filter) != std::string::npos) display.resultKeys.push_back(std::move(key));
    }
  }
  if (options.sortFields) display.resultKeys = SortKeys(std::move(display.resultKeys));
  state.display = std::move(display);
}

bool DrawEntry(Inspector& inspector, std::string_view path, void* collection, const TypeInfo* type,
               const IDictParser& parser, const DictKey& key) {
  const Boxed value = parser.Get(collection, type, key);
  const TypeInfo* valueType = value ? value.type : parser.ValueType(collection, type);
  const std::string entryPath = fmt::format("{}.{}", path, key.Text());
  ValueChanged store;
  // A value with a holder is a copy, so an edit must be written back through the parser. Without
  // one the address leads to the value itself, and the edit is already in place.
  if (value.holder) {
    store = [&](void* changed) { parser.Set(collection, type, key, changed); };
  }
  return inspector.Inspect(CutName(key), entryPath, value.address, valueType, nullptr, store);
}

bool DrawRange(Inspector& inspector, std::string_view path, void* collection, const TypeInfo* type,
               const IDictParser& parser, const std::vector<DictKey>& keys, size_t start, size_t end,
               size_t bucketSize) {
  // A bucket of 0 or 1 would never let the step below grow, and its loop would not end.
  const size_t bucket = std::max<size_t>(bucketSize, 2);
  bool changed = false;
  if (end - start <= bucket) {
    // The entry is drawn on the left of the "or", so that an earlier change does not skip the
    // drawing of later ones.
    for (size_t i = start; i < end; ++i)
      changed = DrawEntry(inspector, path, collection, type, parser, keys[i]) || changed;
    return changed;
  }
  // The step is the largest power of the bucket needed to leave at most a bucket of folds. With
  // 250 entries and a bucket of 10 it grows from 10 to 100, giving folds of 100, 100 and 50; the
  // first opens into ten folds of 10.
  size_t step = bucket;
  while (step * bucket < end - start) step *= bucket;
  for (size_t first = start; first < end; first += step) {
    const size_t last = std::min(end, first + step);
    const DictKey& firstKey = keys[first];
    const DictKey& lastKey = keys[last - 1];
    // Both ends are in the path, as a fold and its first inner fold begin with the same key:
    // [0~99] and [0~9] must open separately.
    const std::string foldPath = fmt::format("{}[{}~{}]", path, firstKey.Text(), lastKey.Text());
    const bool open = GUITools::Foldout(inspector.IsFoldout(foldPath), FormatKeyRange(firstKey, lastKey));
    inspector.isFoldout[foldPath] = open;
    if (!open) continue;
    const auto indent = GUITools::Indent();
    changed = DrawRange(inspector, path, collection, type, parser, keys, first, last, bucket) || changed;
  }
  return changed;
}

}  // namespace

bool DictKey::SameAs(const DictKey& other) const {
  if (index != other.index || name != other.name) return false;
  // The same address settles it without a comparison, and so do two keys that have none. Otherwise
  // both need a value of the same type, and that type an equality.
  if (address == other.address) return true;
  return address && other.address && type && type == other.type && type->equal && type->equal(address, other.address);
}

std::string DictKey::Text() const {
  if (!name.empty()) return name;
  if (address && type) return type->Text(address);
  if (index >= 0) return std::to_string(index);
  return "null";
}

std::string CutName(std::string text) {
  std::erase(text, '\n');
  constexpr size_t kLongest = 27;
  constexpr size_t kKept = 12;
  // Counted in characters, so that a cut never splits one.
  const size_t length = Utf8::Length(text);
  if (length <= kLongest) return text;
  // 12 characters, three dots and 12 more make 27, the longest label allowed. A text of 30
  // characters loses the 6 in its middle.
  return Utf8::Substring(text, 0, kKept) + "..." + Utf8::Substring(text, length - kKept);
}

std::string CutName(const DictKey& key) { return CutName(key.Text()); }

std::string FormatKeyRange(const DictKey& first, const DictKey&) { return CutName(first) + ", ..."; }

void SetNow(std::function<Clock::time_point()> now) {
  // An empty function brings the real clock back.
  NowSource() = now ? std::move(now) : [] { return Clock::now(); };
}

std::map<std::string, DictionaryGUIState>& Cache() {
  static std::map<std::string, DictionaryGUIState> guiCache;
  return guiCache;
}

bool EditDict(Inspector& inspector, std::string_view path, void* collection, const TypeInfo* type,
              const IDictParser& parser) {
  const Clock::time_point now = Now();
  // The cache is swept at most once in each second of the clock, however many collections and
  // passes there are. The sweep comes before the lookup below, so that it cannot remove the state
  // just fetched.
  if (std::chrono::floor<std::chrono::seconds>(now) !=
      std::chrono::floor<std::chrono::seconds>(lastCacheRecycleCheck)) {
    lastCacheRecycleCheck = now;
    RecycleCache(now);
  }
  // A std::map keeps this reference valid while collections nested in the entries add states of
  // their own.
  DictionaryGUIState& state = Cache()[std::string(path)];
  state.dict = collection;
  state.parser = &parser;
  state.lastVisit = now;

  DrawSearchBox(inspector, state, parser.Size(collection, type));
  RebuildDisplay(inspector, state, collection, type);
  const DictionaryDisplay& display = *state.display;
  // Only layout passes rebuild, and none runs while the entries are drawn.
  const std::vector<DictKey>& keys = display.resultKeys;
  return DrawRange(inspector, path, collection, type, parser, keys, 0, keys.size(), display.bucketSize);
}

}  // namespace velmora::ValueBrowser::GUIContainerTools
