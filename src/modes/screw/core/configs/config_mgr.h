#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "configs/table_manager.h"
#include "engine/core/numbers.h"
#include "modes/screw/core/configs/screw_rows.h"

namespace velmora::ScrewScripts {

// Reads the mode's tables from their folders, and keeps each table that a row has been asked of, found by id, until
// Dispose. Only the mode's own row types are read.
class ConfigMgr {
 public:
  ConfigMgr();

  // Null, logged, for a row type that is not the mode's, and null for a missing file.
  std::shared_ptr<TextAsset> GetTextAsset(const std::type_info& rowType) const;

  // Parsed afresh at each call; nothing when the file is missing.
  template <class T>
  std::optional<Rows<T>> GetTables() const {
    const auto asset = GetTextAsset(typeid(T));
    if (!asset) return std::nullopt;
    return TableManager::DeSerialize<T>(asset->text);
  }

  // The rows kept since the table was first asked of; null when the file is missing.
  template <class T>
  const Rows<T>* GetKeptTables() {
    const KeyedTable<T>* table = Cached<T>();
    return table ? &table->All() : nullptr;
  }

  // Null, logged if asked, for a missing table or row.
  template <class T>
  RowPtr<T> GetConfig(int id, bool showError = true) {
    const KeyedTable<T>* table = Cached<T>();
    RowPtr<T> row = table ? table->Find(id) : nullptr;
    if (!row && showError) LogMissingRow(typeid(T), id);
    return row;
  }

  // A number setting by its id; nothing, logged, when the row is missing or its value is no number.
  std::optional<int> GetConstConfig(int id, bool showError = true);

  void Dispose() { _tableCache.clear(); }

 private:
  template <class T>
  const KeyedTable<T>* Cached() {
    const std::type_index type(typeid(T));
    if (const auto found = _tableCache.find(type); found != _tableCache.end())
      return static_cast<const KeyedTable<T>*>(found->second.get());
    std::optional<Rows<T>> rows = GetTables<T>();
    if (!rows) return nullptr;
    auto table = std::make_shared<KeyedTable<T>>(std::move(*rows));
    const KeyedTable<T>* kept = table.get();
    _tableCache.emplace(type, std::move(table));
    return kept;
  }

  static void LogMissingRow(const std::type_info& rowType, int id);

  std::unordered_map<std::type_index, std::string_view> _tableType2tableJsonPath;
  std::unordered_map<std::type_index, std::shared_ptr<const void>> _tableCache;
};

}  // namespace velmora::ScrewScripts
