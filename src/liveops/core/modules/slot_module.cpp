/*
 * Serves the server's slot rows when the module is remote, and otherwise a fallback list cut down
 * to the player's group and kept for later calls; single rows are looked up in that result by
 * sub-group.
 */
#include "liveops/core/modules/slot_module.h"

#include <algorithm>

#include "sdk/ad_config/user_group_manager.h"

namespace velmora {

Rows<SlotRow> SlotConfigHandle::GetCommons() {
  SlotConfigManager& module = SlotConfigManager::Instance();
  if (module.IsRemote()) return module.GetConfig<SlotRow>();
  // An empty result is not remembered: if no row matched the group, the next call filters afresh.
  if (_parsingCommons.empty()) {
    const int group = UserGroupManager::Instance().UserGroup();
    _parsingCommons = module.GetConfig<SlotRow>();
    // A row may list several groups and stays if the player's is among them.
    std::erase_if(_parsingCommons, [group](const auto& row) { return std::ranges::count(row->UserGroup, group) == 0; });
  }
  return _parsingCommons;
}

RowPtr<SlotRow> SlotConfigHandle::GetCommon(int subUserGroup) {
  return FindRow(GetCommons(), &SlotRow::SubUserGroup, subUserGroup);
}

RowPtr<SlotRow> SlotConfigHandle::GetCommon() { return GetCommon(UserGroupManager::Instance().SubUserGroup()); }

}  // namespace velmora
