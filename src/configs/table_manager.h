#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "configs/core/table.h"
#include "engine/assets/text_asset.h"
#include "framework/core/singleton.h"

namespace velmora {

// Reads config tables. A table's text is a JSON array of rows, or an object with that array as "v". Nothing is cached:
// whoever loads a table holds its rows. A missing file is an empty table; a faulty one is a TableError. An object
// without rows "v" is no table at all: a holder that loads it with GetTableOr keeps the rows it has, and GetTable finds
// it faulty.
class TableManager : public Singleton<TableManager> {
 public:
  // The folder of the loads that follow.
  void InitLocation(std::string_view path) { _tableLocation = path; }
  // While "TestConfig" exists in the data folder, a development build reads every table from there, as NAME.json.
  bool CheckDebugConfigDirExists() const;

  // Null when there is no such asset. A development build reads files from `tableLocation` if that is a real folder.
  std::shared_ptr<TextAsset> GetTextAsset(const std::type_info& rowType) const;
  std::shared_ptr<TextAsset> GetTextAsset(const std::type_info& rowType, std::string_view tableLocation) const;

  // Nothing when the text is an object without rows "v".
  template <class T>
  static std::optional<Rows<T>> DeSerialize(std::string_view json) {
    Rows<T> rows;
    const bool read = ReadRows(typeid(T), json, [&](const Json& row) {
      auto made = std::make_shared<T>();
      FieldsOf<T>().FromJson(made.get(), row, kRowOptions);
      rows.push_back(std::move(made));
    });
    if (!read) return std::nullopt;
    return rows;
  }

  template <class T>
  Rows<T> GetTable() const {
    return Whole<T>(TryGetTable<T>());
  }
  // Nothing when the table's text has no rows "v".
  template <class T>
  std::optional<Rows<T>> TryGetTable() const {
    const auto asset = GetTextAsset(typeid(T));
    return asset ? DeSerialize<T>(asset->text) : Rows<T>();
  }
  // What a holder loads again: `held` stays when the text has no rows "v".
  template <class T>
  Rows<T> GetTableOr(const Rows<T>& held) const {
    return TryGetTable<T>().value_or(held);
  }
  // What a holder makes of a table's rows, or `held` when the text has no rows "v".
  template <class T, class Held, class Make>
  Held MakeOr(const Held& held, const Make& make) const {
    const auto rows = TryGetTable<T>();
    return rows ? Held(make(*rows)) : held;
  }
  template <class T>
  Rows<T> GetTable(std::string_view tableLocation) const {
    const auto asset = GetTextAsset(typeid(T), tableLocation);
    return asset ? Whole<T>(DeSerialize<T>(asset->text)) : Rows<T>();
  }
  // Reads the whole table each time.
  template <class T>
  RowPtr<T> GetTableByID(int id) const {
    return FindRow(GetTable<T>(), &T::id, id);
  }

  // The table of Source as rows of T, column by column of the same name. A number where T has a list becomes a list of
  // one, in hundredths if it is a float.
  template <class T, class Source>
  Rows<T> GetConvertedTable() const {
    return Whole<T>(TryGetConvertedTable<T, Source>());
  }
  // Nothing when the table's text has no rows "v".
  template <class T, class Source>
  std::optional<Rows<T>> TryGetConvertedTable() const {
    const auto sources = TryGetTable<Source>();
    if (!sources) return std::nullopt;
    const Json blank = ToJson(T());
    Rows<T> rows;
    for (const RowPtr<Source>& source : *sources) {
      rows.push_back(FromJson<RowPtr<T>>(ListScalars(ToJson(*source), blank), kRowOptions));
    }
    return rows;
  }

  // Calls `read` for each row of a table's text. False when the text is an object without rows "v".
  static bool ReadRows(const std::type_info& rowType, std::string_view json,
                       const std::function<void(const Json&)>& read);

 private:
  static constexpr JsonOptions kRowOptions{.ignoreCase = false, .skipNulls = true};

  template <class T>
  static Rows<T> Whole(std::optional<Rows<T>> rows) {
    if (!rows) ThrowRowless(typeid(T));
    return std::move(*rows);
  }
  [[noreturn]] static void ThrowRowless(const std::type_info& rowType);
  static Json ListScalars(Json row, const Json& target);

  std::string _tableLocation;
};

// A text asset of the configs, or null.
std::shared_ptr<TextAsset> LoadConfigText(std::string_view path);

}  // namespace velmora
