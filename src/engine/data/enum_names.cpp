/*
 * Builds the table of an enum's names and values and looks up entries both ways. Values come
 * first, in order of declaration, and NameEntries then cuts the names from the source text of the
 * same list, matching them by position.
 */
#include "engine/data/enum_names.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/numbers.h"
#include "engine/core/strings.h"

namespace velmora {
namespace {

// The entries of the table that is being made.
thread_local std::vector<EnumTable::Entry>* counted = nullptr;

}  // namespace

// Counts on from the last entry: None = -1, Undo, Shuffle = 4 gives -1, 0 and 4.
EnumTable::Counter::Counter() : Counter(counted->empty() ? 0 : counted->back().value + 1) {}
// An enumerator set to an earlier one arrives here as a copy, which must add an entry of its own
// or later names would shift.
EnumTable::Counter::Counter(const Counter& alias) : Counter(alias.value) {}
EnumTable::Counter::Counter(int64_t given) : value(given) { counted->push_back({{}, given}); }

EnumTable::EnumTable(std::string_view typeName, std::string_view list, void (*declareCounters)())
    : _typeName(typeName) {
  // The counters take no argument for the table, so they find its entries through this pointer,
  // which must be set before they are declared.
  counted = &_entries;
  declareCounters();
  counted = nullptr;
  NameEntries(list);
}

void EnumTable::NameEntries(std::string_view list) {
  for (Entry& entry : _entries) {
    // The name is a view into the list, which must outlive the table; the macros pass string
    // literals.
    entry.name = Strings::Trim(list.substr(0, list.find_first_of("=,")));
    // After the last name find gives npos, and npos + 1 wraps to 0, so nothing is removed.
    list.remove_prefix(list.find(',') + 1);
  }
}

bool EnumTable::Contains(int64_t value) const { return std::ranges::count(_entries, value, &Entry::value) > 0; }

std::string EnumTable::NameOf(int64_t value) const {
  // Where several names share a value, the first declared wins.
  const auto found = std::ranges::find(_entries, value, &Entry::value);
  return found == _entries.end() ? std::to_string(value) : std::string(found->name);
}

std::optional<int64_t> EnumTable::TryParse(std::string_view text, bool ignoreCase) const {
  text = Strings::Trim(text);
  // An exact match goes first, so that names differing only in case stay distinct.
  auto found = std::ranges::find(_entries, text, &Entry::name);
  if (found == _entries.end() && ignoreCase) {
    found =
        std::ranges::find_if(_entries, [&](const Entry& entry) { return Strings::EqualsIgnoreCase(entry.name, text); });
  }
  // A number is taken even if no enumerator has that value.
  return found == _entries.end() ? Numbers::TryParseInt64(text) : found->value;
}

int64_t EnumTable::Parse(std::string_view text, bool ignoreCase) const {
  if (const auto value = TryParse(text, ignoreCase)) return *value;
  std::vector<std::string> names;
  for (const Entry& entry : _entries) names.emplace_back(entry.name);
  throw std::invalid_argument(fmt::format("\"{}\" is no {} ({})", text, _typeName, Strings::Join(names, ", ")));
}

}  // namespace velmora
