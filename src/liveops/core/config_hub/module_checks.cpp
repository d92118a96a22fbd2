/*
 * Checks that the sheets of a JSON table agree with each other. Require walks a list of rules and
 * hands each to RequirePairs or RequireNamed, which read cells through Rows, Column and Values.
 * The first mismatch throws, so later rows and rules are not looked at.
 */
#include "liveops/core/config_hub/module_checks.h"

#include <fmt/format.h>

#include <set>
#include <vector>

#include "configs/core/table.h"
#include "engine/core/strings.h"

namespace velmora::ModuleChecks {
namespace {

const Json* Column(const Json& row, std::string_view name) {
  if (!row.IsObject()) return nullptr;
  for (const auto& member : row.Members()) {
    if (Strings::ToLower(member.name) == Strings::ToLower(name)) return &member.value;
  }
  return nullptr;
}

std::vector<const Json*> Rows(const Json& table, std::string_view sheet) {
  // The pointers lead into the table, so they are good only while it lives unchanged.
  std::vector<const Json*> rows;
  if (const Json* found = table.Find(sheet); found && found->IsArray()) {
    for (const Json& row : found->Items()) rows.push_back(&row);
  }
  return rows;
}

std::vector<int> Values(const Json* cell) {
  std::vector<int> values;
  // A missing or null cell counts as an empty list and a lone number as a list of one. Ids [7, 8]
  // with a count of 5 thus make 2 against 1 and throw, while two missing columns match.
  if (!cell || cell->IsNull()) return values;
  if (cell->IsArray()) {
    for (const Json& item : cell->Items()) values.push_back(item.AsInt());
  } else {
    values.push_back(cell->AsInt());
  }
  return values;
}

std::string RowName(const Json& row, size_t index) {
  const Json* id = Column(row, "Id");
  // Without an Id the row is named by its place, counted from 1.
  return id ? fmt::format("row {}", id->Dump()) : fmt::format("row {}", index + 1);
}

}  // namespace

void RequirePairs(const Json& table, std::string_view sheet, std::string_view ids, std::string_view counts) {
  const auto rows = Rows(table, sheet);
  for (size_t i = 0; i < rows.size(); ++i) {
    const size_t left = Values(Column(*rows[i], ids)).size(), right = Values(Column(*rows[i], counts)).size();
    if (left == right) continue;
    throw TableError(
        fmt::format("{} {}: {} has {} entries but {} has {}", sheet, RowName(*rows[i], i), ids, left, counts, right));
  }
}

void RequireNamed(const Json& table, std::string_view sheet, std::string_view column, std::string_view target,
                  std::string_view key) {
  // With keys 1 and 2, the values 0 and 2 pass and 3 throws. A missing target sheet leaves this
  // set empty, so any value above 0 throws.
  std::set<int> known;
  for (const Json* row : Rows(table, target)) {
    for (const int value : Values(Column(*row, key))) known.insert(value);
  }
  const auto rows = Rows(table, sheet);
  for (size_t i = 0; i < rows.size(); ++i) {
    for (const int value : Values(Column(*rows[i], column))) {
      if (value <= 0 || known.contains(value)) continue;
      throw TableError(
          fmt::format("{} {}: {} names {} {}, which has no row", sheet, RowName(*rows[i], i), column, target, value));
    }
  }
}

void Require(const Json& table, std::span<const Rule> rules) {
  for (const Rule& rule : rules) {
    if (rule.kind == Rule::Kind::Pairs) {
      RequirePairs(table, rule.sheet, rule.column, rule.other);
    } else {
      RequireNamed(table, rule.sheet, rule.column, rule.other, rule.key);
    }
  }
}

}  // namespace velmora::ModuleChecks
