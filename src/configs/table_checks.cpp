/*
 * Keeps a registry of row types by folder and file and of whole-file checks by path, and tests an
 * asset's text against it. Registration has to come first, because Covers and Check know only what
 * is in the two maps. Check runs the asset's own check, then finds the row type by folder and
 * name, and then tests row by row, stopping at the first error.
 */
#include "configs/table_checks.h"

#include <fmt/format.h>

#include <map>
#include <set>

#include "configs/table_manager.h"
#include "engine/core/strings.h"

namespace velmora::TableChecks {
namespace {

struct Table {
  const std::type_info* rowType;
  RowCheck check;
};

// By folder, then by file name, both in lower case.
std::map<std::string, std::map<std::string, Table>>& Folders() {
  // Created on the first call, so registering works however early it happens.
  static std::map<std::string, std::map<std::string, Table>> folders;
  return folders;
}

// By asset path, in lower case.
std::map<std::string, FileCheck>& Files() {
  static std::map<std::string, FileCheck> files;
  return files;
}

// "configs/Level/Shop" gives "configs/level". Without a slash, rfind gives npos and the whole path
// is returned.
std::string FolderOf(std::string_view assetPath) { return Strings::ToLower(assetPath.substr(0, assetPath.rfind('/'))); }

}  // namespace

void Register(std::string_view folder, const std::type_info& rowType, RowCheck check) {
  Folders()[Strings::ToLower(folder)][TableFileName(rowType)] = {&rowType, check};
}

void RegisterFile(std::string_view assetPath, FileCheck check) { Files()[Strings::ToLower(assetPath)] = check; }

bool Covers(std::string_view assetPath) {
  return Folders().contains(FolderOf(assetPath)) || Files().contains(Strings::ToLower(assetPath));
}

void Check(std::string_view assetPath, std::string_view text) {
  if (const auto file = Files().find(Strings::ToLower(assetPath)); file != Files().end()) {
    try {
      file->second(Json::Parse(text));
    } catch (const JsonError& error) {
      throw TableError(fmt::format("{}: {}", assetPath, error.what()));
    }
  }
  // An asset known only by its own path is done here; it has no row type.
  if (!Folders().contains(FolderOf(assetPath))) return;
  const auto& tables = Folders().at(FolderOf(assetPath));
  const auto found = tables.find(Strings::ToLower(assetPath.substr(assetPath.rfind('/') + 1)));
  if (found == tables.end()) throw TableError(fmt::format("no row type is read from {}", assetPath));

  // An object with its rows under another name would read as an empty table.
  if (const auto table = Json::TryParse(text); table && table->IsObject() && !table->Contains("v")) {
    throw TableError(fmt::format("table {}: it is neither an array nor an object with \"v\"", found->first));
  }
  std::set<std::string> seen;
  TableManager::ReadRows(*found->second.rowType, text, [&](const Json& row) {
    found->second.check(row);
    const auto expectFirst = [&](const std::string& what) {
      if (!seen.insert(what).second) throw JsonError(what + " is repeated");
    };
    // A row without an id counts as 0, so a second such row is refused as a repeat.
    expectFirst(fmt::format("the id {}", row.Contains("id") ? row["id"].AsInt() : 0));
    // Ids and keys share one set; the words in front keep id 7 and key "7" apart.
    if (row["key"].IsString()) expectFirst("the key " + row["key"].Dump());
  });
}

}  // namespace velmora::TableChecks
