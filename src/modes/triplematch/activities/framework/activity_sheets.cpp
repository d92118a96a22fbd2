/*
 * Chooses between two sources of an activity's sheets, server text first and built-in asset
 * second, and never mixes them.
 */
#include "modes/triplematch/activities/framework/activity_sheets.h"

#include "assets/resources_manager.h"
#include "framework/core/debug_util.h"

namespace velmora::Activity {

std::optional<Json> ReadActivitySheets(const std::string& configJson, std::string_view builtInPath,
                                       bool (*complete)(const Json&), bool& fromRemote) {
  fromRemote = true;
  if (!configJson.empty()) {
    std::optional<Json> table = Json::TryParse(configJson);
    if (!table) DebugUtil::LogError("the sheets of the server's entry are no JSON; {0} serves", builtInPath);
    // `complete` is called on a JSON object only, so it need not test for one. A refused table
    // falls through to the built-in file without a log.
    if (table && table->IsObject() && complete(*table)) return table;
  }
  const auto asset = ResourcesManager::Instance().LoadResource<TextAsset>(builtInPath);
  std::optional<Json> table = asset && !asset->text.empty() ? Json::TryParse(asset->text) : std::nullopt;
  if (!table || !table->IsObject()) {
    DebugUtil::LogError("Load {0} error!", builtInPath);
    return std::nullopt;
  }
  // Lowered only here, so the flag has a meaning only when a table is returned.
  fromRemote = false;
  return table;
}

}  // namespace velmora::Activity
