/*
 * Loads a sheet as a text asset, parses it as JSON and hands its rows to the caller in turn.
 */
#include "economy/items/config_sheet.h"

#include "assets/resources_manager.h"
#include "engine/data/json.h"
#include "framework/core/debug_util.h"

namespace velmora {

bool ReadConfigSheet(std::string_view folder, std::string_view name, bool quiet,
                     const std::function<void(const Json& row)>& readRow) {
  // Joined as they are, so the folder has to end in a slash.
  const std::string path = fmt::format("{}{}", folder, name);
  const auto asset = ResourcesManager::Instance().LoadResource<TextAsset>(path);
  if (!asset || asset->text.empty()) {
    if (!quiet) DebugUtil::LogError("Load {0} error!", path);
    return false;
  }
  const Json rows = Json::Parse(asset->text);
  for (const Json& row : rows.Items()) readRow(row);
  return true;
}

}  // namespace velmora
