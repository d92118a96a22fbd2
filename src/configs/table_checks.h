#pragma once

#include <string>
#include <string_view>

#include "configs/core/table.h"

// A misspelt file or column loads without complaint, as nothing. So each table is registered with its row type, and the
// packer refuses content that does not fit.
namespace velmora::TableChecks {

using RowCheck = void (*)(const Json& row);

void Register(std::string_view folder, const std::type_info& rowType, RowCheck check);

// Call it from the Register function of the feature that loads the tables.
template <class... Row>
void Register(std::string_view folder) {
  (Register(folder, typeid(Row), [](const Json& row) { FromJson<Row>(row, {.ignoreCase = false, .strict = true}); }),
   ...);
}

// A check of one table as a whole, such as a module whose sheets name each other's rows. It throws TableError or
// JsonError.
using FileCheck = void (*)(const Json& table);
void RegisterFile(std::string_view assetPath, FileCheck check);

// Whether any table is registered in the asset's folder, or the asset itself.
bool Covers(std::string_view assetPath);
// Throws TableError for an unknown file in such a folder, an unknown column, a wrong type, or a repeated id or key,
// and for what the asset's own check refuses.
void Check(std::string_view assetPath, std::string_view text);

}  // namespace velmora::TableChecks
