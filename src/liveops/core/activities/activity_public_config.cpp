/*
 * Turns an activity's config text into typed rows, replacing those held only once the whole sheet
 * has been read.
 */
#include "liveops/core/activities/activity_public_config.h"

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/data/json.h"

namespace velmora {

void ActivityPublicConfigs::InitFromServerData(std::string_view configJson) {
  std::optional<Json> table;
  if (!configJson.empty()) {
    table = Json::TryParse(configJson);
    if (!table || !table->IsObject()) {
      Log::Error("ActivityPublicConfig: the config is not a JSON object");
      table.reset();
    }
  }
  for (const std::string& name : SubModules()) {
    if (!table) {
      Log::Error("ActivityPublicConfig: no config to read {} from", name);
      continue;
    }
    // The key is looked up in lower case, as "activitypublicconfig".
    const Json& sheet = (*table)[Strings::ToLower(name)];
    // Filled apart from the held rows: an item that throws leaves the loop body before the
    // assignment below, so no half-read sheet is ever seen.
    Rows<ActivityPublicConfig> rows;
    try {
      if (!sheet.IsNull()) {
        for (const Json& item : sheet.Items()) {
          auto row = std::make_shared<ActivityPublicConfig>();
          FillFromJson(*row, item, {.ignoreCase = true});
          rows.push_back(std::move(row));
        }
      }
    } catch (const std::exception& error) {
      Log::Error("ActivityPublicConfig: ex {}", error.what());
      continue;
    }
    _rows = std::move(rows);
  }
}

}  // namespace velmora
