/*
 * Registers a pass's three sheets under the names its traits give, and reads the server's rows for
 * it.
 */
#include "liveops/battle_pass/pass_config.h"

#include "framework/core/debug_util.h"
#include "liveops/battle_pass/pass_traits.h"

namespace velmora {

PassConfigModule::PassConfigModule(const PassTraits& traits)
    : ConfigManagerBase({.guid = std::string(traits.configModule),
                         .fallback = std::string(traits.configFallback),
                         .releaseVersionMin = traits.releaseVersionMin}) {
  AddSheet<PassMapping>("Mapping");
  AddSheet<PassActivityConfig>("ActivityConfig");
  AddSheet<PassReward>("RewardList");
}

void PassActivityConfigs::InitFromServerData(const std::string& configJson) {
  // Emptied before anything else, so an empty text or a document without the sheet does not keep
  // the rows of an earlier call.
  _publicConfigs.clear();
  if (configJson.empty()) return;
  try {
    const Json document = Json::Parse(configJson);
    const Json& rows = document["activitypublicconfig"];
    if (!rows.IsNull()) FillFromJson(_publicConfigs, rows, {.ignoreCase = true, .skipNulls = true});
  } catch (const JsonError& error) {
    DebugUtil::LogError(error);
    // Drops rows that a failed fill may have left behind.
    _publicConfigs.clear();
  }
}

}  // namespace velmora
