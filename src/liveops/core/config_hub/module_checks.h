#pragma once

#include <string_view>

#include "engine/data/json.h"

// What the packer asks of a module's fallback whose sheets name each other's rows. Each throws TableError naming the
// sheet, the row and the column. Columns are found whatever their case; a missing sheet has no rows.
namespace velmora::ModuleChecks {

// Each row's two list columns have as many entries: ids and their amounts.
void RequirePairs(const Json& table, std::string_view sheet, std::string_view ids, std::string_view counts);
// Each value above 0 of the column, a number or a list of them, names a row of the target sheet by its key column.
void RequireNamed(const Json& table, std::string_view sheet, std::string_view column, std::string_view target,
                  std::string_view key = "Id");

}  // namespace velmora::ModuleChecks
