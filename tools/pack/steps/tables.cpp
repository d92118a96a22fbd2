/*
 * Turns .table and .json sources into JSON text assets and passes .txt and .bytes files on
 * unchanged. A .table file is cut into lines, then into tables, whose first line gives the Columns
 * that read the cells of the rows below. Once these assets are added, those that TableChecks
 * covers are compared with their row types.
 */
#include <fmt/format.h>

#include <algorithm>

#include "configs/table_checks.h"
#include "engine/data/json.h"
#include "pack/steps/steps.h"

namespace velmora::pack {
namespace {

constexpr int kVersion = 1;

struct Column {
  explicit Column(std::string_view heading) {
    // The marks come off from the end, so a heading with both must be written "Ids:text[]", which
    // gives a text list named "Ids".
    isList = Drop(heading, "[]");
    isText = Drop(heading, ":text");
    name = heading;
  }

  static bool Drop(std::string_view& heading, std::string_view mark) {
    const bool marked = heading.ends_with(mark);
    if (marked) heading.remove_suffix(mark.size());
    return marked;
  }

  Json ReadItem(const std::string& text) const {
    if (isText) return text;
    // Text that opens like an array or an object has to parse, so a typing error in it is reported
    // and not kept as a plain string. Text such as "{0} left" does not count as an object.
    const bool mustBeJson = text.starts_with('[') || text.starts_with("{\"");
    return mustBeJson ? Json::Parse(text) : Json::TryParse(text).value_or(text);
  }

  Json Read(const std::string& cell) const {
    if (!isList) return ReadItem(cell);
    Json items = Json::EmptyArray();
    for (const std::string& item : Cells(cell, ',')) items.Append(ReadItem(item));
    return items;
  }

  std::string name;
  bool isText = false;
  bool isList = false;
};

Json ReadRow(const std::vector<Column>& columns, const Line& line) {
  const std::vector<std::string> cells = Cells(line.text, '|');
  Json row = Json::EmptyObject();
  for (size_t i = 0; i < cells.size(); ++i) {
    // An empty cell leaves its member out of the row. As this comes before the column count check,
    // surplus empty cells at the end of a row do no harm.
    if (cells[i].empty()) continue;
    if (i >= columns.size()) throw ContentError(line.where, "the row has more cells than the table has columns");
    try {
      row.Set(columns[i].name, columns[i].Read(cells[i]));
    } catch (const JsonError& error) {
      throw ContentError(line.where, fmt::format("{}: {}", columns[i].name, error.what()));
    }
  }
  return row;
}

Json ReadTable(std::span<const Line> lines) {
  Json rows = Json::EmptyArray();
  if (lines.empty()) return rows;
  std::vector<Column> columns;
  // The headings use up the first line; a table with nothing below them becomes an empty array.
  for (const std::string& heading : Cells(lines.front().text, '|')) columns.emplace_back(heading);
  for (const Line& line : lines.subspan(1)) rows.Append(ReadRow(columns, line));
  return rows;
}

// Names may not contain '|' or ',', so a row that holds just the list "[1,2]" is not mistaken for
// one.
bool IsTableName(const Line& line) {
  return line.text.starts_with('[') && line.text.ends_with(']') && line.text.find_first_of("|,") == line.text.npos;
}

Json ReadTables(const SourceFile& file) {
  const std::vector<Line> lines = Lines(file);
  // Without a leading name the whole file is one table and gives an array; with one, it gives an
  // object with a member per table.
  if (lines.empty() || !IsTableName(lines.front())) return ReadTable(lines);
  Json tables = Json::EmptyObject();
  // At the start of each turn `name` stands on a name line, and its table reaches up to the next
  // such line or the end.
  for (auto name = lines.begin(); name != lines.end();) {
    const auto next = std::find_if(name + 1, lines.end(), IsTableName);
    tables.Set(name->text.substr(1, name->text.size() - 2), ReadTable({name + 1, next}));
    name = next;
  }
  return tables;
}

AssetList AsText(const SourceFile& file, std::string text) { return {{file.AssetPath(), "text", std::move(text)}}; }

// Done at every run, outside the cache: a row type may have changed while its table has not.
void CheckAgainstRowTypes(Packer& packer) {
  for (const auto& [key, asset] : packer.AllAssets()) {
    if (asset.extension != "text" || !TableChecks::Covers(asset.path)) continue;
    packer.Try(asset.origin, [&] { TableChecks::Check(asset.path, packer.Bytes(asset)); });
  }
}

}  // namespace

void PackTables(Packer& packer) {
  packer.Convert(".table", kVersion, [](const SourceFile& file) { return AsText(file, ReadTables(file).Dump()); });
  packer.Convert(".json", kVersion, [](const SourceFile& file) { return AsText(file, Json::Parse(file.text).Dump()); });
  for (const char* extension : {".txt", ".bytes"}) {
    for (const SourceFile* file : packer.Take(extension)) {
      packer.Add({.path = file->AssetPath(), .extension = "text", .bytes = file->text, .origin = file});
    }
  }
  // Comes last because it walks the assets that have been added, including the .txt and .bytes
  // files just above.
  CheckAgainstRowTypes(packer);
}

}  // namespace velmora::pack
