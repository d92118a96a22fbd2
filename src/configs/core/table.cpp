/*
 * Turns a row type into its table's file name, words the repeated-row error, and looks up settings
 * by key.
 */
#include "configs/core/table.h"

#include <fmt/format.h>

#include "engine/core/ref.h"
#include "engine/core/strings.h"

namespace velmora {

std::string TableFileName(const std::type_info& rowType) {
  std::string name = NameOfType(rowType);
  // A mode's rows are in a namespace of their own, which their files do not repeat.
  if (const size_t scope = name.rfind("::"); scope != std::string::npos) name.erase(0, scope + 2);
  // Lower-casing comes first because the text to remove is given in lower case: TableDailySign
  // becomes tabledailysign, then dailysign.
  return Strings::Replace(Strings::ToLower(name), "table", "");
}

void ThrowRepeatedRow(const std::type_info& rowType, std::string_view key) {
  throw TableError(fmt::format("table {}: there are two rows {}", TableFileName(rowType), key));
}

std::string SettingsTable::Value(std::string_view key, std::string_view fallback) const {
  const std::string* value = Find(key);
  // The fallback is for a missing key only; a key with an empty value gives the empty text.
  return value ? *value : std::string(fallback);
}

const std::string* SettingsTable::Find(std::string_view key) const {
  const auto found = _values.find(key);
  return found == _values.end() ? nullptr : &found->second;
}

}  // namespace velmora
