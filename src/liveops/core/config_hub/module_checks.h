#pragma once

#include <span>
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

// One of the two checks above, as a line of a module's list of them.
struct Rule {
  enum class Kind { Pairs, Named };
  Kind kind;
  std::string_view sheet, column, other;
  std::string_view key = "Id";
};
// The ids and the amounts of each row of the sheet pair up.
constexpr Rule Pairs(std::string_view sheet, std::string_view ids, std::string_view counts) {
  return {Rule::Kind::Pairs, sheet, ids, counts};
}
// The column's values name rows of the target sheet.
constexpr Rule Named(std::string_view sheet, std::string_view column, std::string_view target,
                     std::string_view key = "Id") {
  return {Rule::Kind::Named, sheet, column, target, key};
}
void Require(const Json& table, std::span<const Rule> rules);
// A file check that holds the table to a list of rules of static storage.
template <const auto& kRules>
void Check(const Json& table) {
  Require(table, kRules);
}

}  // namespace velmora::ModuleChecks
