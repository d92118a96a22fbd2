#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "configs/table.h"

namespace velmora {

// False, with an error logged, when the sheet is missing or empty. Throws JsonError for a malformed one.
bool ReadConfigSheet(std::string_view name, const std::function<void(const Json& row)>& readRow);

// A table of the triple-match layer, "Configs/RcJson/Module/NAME". It is read at the first request and then kept; one
// that cannot be read has no rows, and is tried again at the next.
template <class Row>
class ConfigSheet {
 public:
  explicit ConfigSheet(std::string name) : _name(std::move(name)) {}

  const Rows<Row>& All() {
    if (_loaded) return _rows;
    Rows<Row> rows;
    _loaded =
        ReadConfigSheet(_name, [&](const Json& row) { rows.push_back(std::make_shared<Row>(FromJson<Row>(row))); });
    _rows = std::move(rows);
    return _rows;
  }

 private:
  std::string _name;
  Rows<Row> _rows;
  bool _loaded = false;
};

}  // namespace velmora
