#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "configs/core/table.h"

namespace velmora {

inline constexpr std::string_view kModuleSheetFolder = "Configs/RcJson/Module/";

// False when the sheet at FOLDER + NAME is missing or empty, with an error logged unless `quiet`. Throws JsonError for
// a malformed one.
bool ReadConfigSheet(std::string_view folder, std::string_view name, bool quiet,
                     const std::function<void(const Json& row)>& readRow);
inline bool ReadConfigSheet(std::string_view name, const std::function<void(const Json& row)>& readRow) {
  return ReadConfigSheet(kModuleSheetFolder, name, false, readRow);
}

// A table of the triple-match layer, "Configs/RcJson/Module/NAME" unless another folder is given. It is read at the
// first request and then kept; one that cannot be read has no rows, and is tried again at the next.
template <class Row>
class ConfigSheet {
 public:
  explicit ConfigSheet(std::string name, std::string_view folder = kModuleSheetFolder, bool quiet = false)
      : _name(std::move(name)), _folder(folder), _quiet(quiet) {}

  const Rows<Row>& All() {
    if (_loaded) return _rows;
    Rows<Row> rows;
    _loaded = ReadConfigSheet(_folder, _name, _quiet,
                              [&](const Json& row) { rows.push_back(std::make_shared<Row>(FromJson<Row>(row))); });
    _rows = std::move(rows);
    return _rows;
  }
  bool Loaded() const { return _loaded; }

 private:
  std::string _name;
  std::string _folder;
  bool _quiet;
  Rows<Row> _rows;
  bool _loaded = false;
};

}  // namespace velmora
