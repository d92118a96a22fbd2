#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "debug/inspector/inspector.h"

// Draws the entries of a collection so that large ones stay usable: a search box with a delayed filter, optional
// sorting, and nested key ranges of bounded size that open one at a time.
namespace velmora::ValueBrowser::GUIContainerTools {

// One key of a collection: a position, a key where the collection keeps it, or a member's name.
struct DictKey {
  int64_t index = -1;
  void* address = nullptr;
  const TypeInfo* type = nullptr;
  std::string name;
  // A key that is kept from one pass to the next owns a copy: the collection it was read from may be gone.
  std::shared_ptr<void> holder;

  std::string Text() const;
  // The same position, name or key value.
  bool SameAs(const DictKey& other) const;
};

// How a kind of collection is read and written; the collection and its type are passed in.
class IDictParser {
 public:
  virtual ~IDictParser() = default;
  virtual size_t Size(void* collection, const TypeInfo* type) const = 0;
  virtual std::vector<DictKey> Keys(const Inspector::Options& options, void* collection,
                                    const TypeInfo* type) const = 0;
  virtual Boxed Get(void* collection, const TypeInfo* type, const DictKey& key) const = 0;
  // For an entry that was read as a copy.
  virtual void Set(void* collection, const TypeInfo* type, const DictKey& key, const void* value) const = 0;
  virtual const TypeInfo* ValueType(void* collection, const TypeInfo* type) const = 0;
  virtual bool Resizable(void* collection, const TypeInfo* type) const = 0;
  virtual void Resize(void* collection, const TypeInfo* type, size_t size) const = 0;
};

using Clock = std::chrono::steady_clock;

struct SearchInputState {
  std::string text;
  Clock::time_point inputStart{};  // Of the current burst of typing; zero when none.
  Clock::time_point lastTextChange{};
  Clock::time_point lastFilterChange{};
  std::string filter;
  bool changed = false;
};

struct DictionaryDisplay {
  int bucketSize = 0;
  bool sort = false;
  std::vector<DictKey> keys;
  std::vector<DictKey> resultKeys;
};

// The browsing state of the collection drawn under one path.
struct DictionaryGUIState {
  // Tells a replaced collection apart; never followed.
  const void* dict = nullptr;
  const IDictParser* parser = nullptr;
  Clock::time_point lastVisit{};
  std::optional<SearchInputState> searchInput;
  std::optional<DictionaryDisplay> display;
};

// Draws the search box and the entries. True when an entry changed.
bool EditDict(Inspector& inspector, std::string_view path, void* collection, const TypeInfo* type,
              const IDictParser& parser);
// A key's short label: without line feeds, and the middle of a long one left out.
std::string CutName(const DictKey& key);
std::string CutName(std::string text);
std::string FormatKeyRange(const DictKey& first, const DictKey& last);

// Lets tests and benchmarks move the clock of the search box.
void SetNow(std::function<Clock::time_point()> now);
// The cached states, by path.
std::map<std::string, DictionaryGUIState>& Cache();

}  // namespace velmora::ValueBrowser::GUIContainerTools
