/*
 * Parses the config text once and hands each registered sheet its own part, read by the row parser
 * that AddSheet stored. Rows are kept without their type, and Find leads back to them by the row
 * type.
 */
#include "liveops/core/activities/activity_sub_modules.h"

#include <algorithm>

#include "engine/core/strings.h"
#include "engine/data/json.h"
#include "framework/core/debug_util.h"

namespace velmora {

void ActivitySubModules::InitFromServerData(const std::string& configJson) {
  std::optional<Json> table;
  if (!configJson.empty()) {
    table = Json::TryParse(configJson);
    if (!table || !table->IsObject()) {
      DebugUtil::LogError("activity config is not a JSON object: {0}", configJson.substr(0, 80));
      table.reset();
    }
  }
  for (Sheet& sheet : _sheets) {
    try {
      // Sends unusable text through the same handler as a bad sheet, so each sheet is logged and
      // keeps its rows.
      if (!table) throw JsonError("no table");
      const Json* rows = table->Find(Strings::ToLower(sheet.name));
      if (!rows) {
        // Leaves no list at all, which FindConfig tells apart from a sheet that is present with no
        // rows.
        sheet.rows.reset();
        continue;
      }
      Rows<void> parsed;
      for (const Json& row : rows->Items()) parsed.push_back(sheet.parseRow(row));
      sheet.rows = std::move(parsed);
    } catch (const JsonError& error) {
      DebugUtil::LogError("{0}: {1}", sheet.name, error);
    }
  }
}

std::vector<std::string> ActivitySubModules::SubModules() const {
  std::vector<std::string> names;
  for (const Sheet& sheet : _sheets) names.push_back(sheet.name);
  return names;
}

void ActivitySubModules::ReadRow(const FieldList& fields, void* row, const Json& json) {
  fields.FromJson(row, json, {.ignoreCase = true, .skipNulls = true});
}

const ActivitySubModules::Sheet* ActivitySubModules::Find(std::type_index rowType) const {
  // The first sheet added with a row type answers for it; matching on the type is what makes
  // FindConfig's cast of the rows valid.
  const auto found = std::ranges::find(_sheets, rowType, &Sheet::rowType);
  if (found != _sheets.end()) return &*found;
  DebugUtil::LogError("subModule config not found !");
  return nullptr;
}

}  // namespace velmora
