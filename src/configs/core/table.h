#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/data/fields.h"

namespace velmora {

// A table that cannot be loaded. The message names it.
class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A row of a config table. Its columns are public members, listed with FIELDS and named exactly as in the file.
struct TableBase {
  int id = 0;

  int GetID() const { return id; }
};

// Rows are shared, so that one stays whole in its holder's hands while its table is loaded again.
template <class T>
using RowPtr = std::shared_ptr<const T>;
template <class T>
using Rows = std::vector<RowPtr<T>>;

// Null when there is none.
template <class T>
RowPtr<T> FirstRow(const Rows<T>& rows) {
  return rows.empty() ? nullptr : rows.front();
}

// The first row with that value in the column, or null.
template <class T, class Column, class Value>
RowPtr<T> FindRow(const Rows<T>& rows, Column column, const Value& value) {
  for (const RowPtr<T>& row : rows) {
    if ((*row).*column == value) return row;
  }
  return nullptr;
}

// The class's name, without its namespace, in lower case, less every "table": TableIAPLevel is read from "iaplevel".
std::string TableFileName(const std::type_info& rowType);
[[noreturn]] void ThrowRepeatedRow(const std::type_info& rowType, std::string_view key);

// Rows in the order of their file, found by id. A repeated id is a TableError.
template <class T>
class KeyedTable {
 public:
  KeyedTable() = default;
  KeyedTable(Rows<T> rows) : _rows(std::move(rows)) {
    for (size_t i = 0; i < _rows.size(); ++i) {
      if (!_positions.emplace(_rows[i]->id, i).second) ThrowRepeatedRow(typeid(T), std::to_string(_rows[i]->id));
    }
  }

  const Rows<T>& All() const { return _rows; }

  // Null when there is none.
  RowPtr<T> Find(int id) const {
    const auto found = _positions.find(id);
    return found == _positions.end() ? nullptr : _rows[found->second];
  }

  // The first row with that value in the column.
  template <class Column, class Value>
  RowPtr<T> FindBy(Column column, const Value& value) const {
    for (const RowPtr<T>& row : _rows) {
      if ((*row).*column == value) return row;
    }
    return nullptr;
  }

 private:
  Rows<T> _rows;
  std::unordered_map<int, size_t> _positions;
};

// The values of a table that has the columns `key` and `value`.
class SettingsTable {
 public:
  // Rows without a key are skipped, and a later row replaces an earlier one.
  template <class T>
  static SettingsTable LastOfEach(const Rows<T>& rows) {
    SettingsTable table;
    for (const RowPtr<T>& row : rows) {
      if (!row->key.empty()) table._values[row->key] = row->value;
    }
    return table;
  }

  // A repeated key is a TableError.
  template <class T>
  static SettingsTable Unique(const Rows<T>& rows) {
    SettingsTable table;
    for (const RowPtr<T>& row : rows) {
      if (!table._values.emplace(row->key, row->value).second) ThrowRepeatedRow(typeid(T), row->key);
    }
    return table;
  }

  std::string Value(std::string_view key, std::string_view fallback = {}) const;
  // The value itself, or null when the key has none; looks up without making a string.
  const std::string* Find(std::string_view key) const;

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>> _values;
};

}  // namespace velmora
