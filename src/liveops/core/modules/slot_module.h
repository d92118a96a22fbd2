#pragma once

#include <vector>

#include "configs/core/ports.h"
#include "liveops/core/config_hub/module_rows.h"

namespace velmora {

// The slot settings of one commercial sub-group.
struct SlotRow : SlotCommon {
  int Id = 0;
  std::vector<int> UserGroup;
  int PlatformGroup = 0;
  int SubUserGroup = 0;

  FIELDS(SlotRow, Id, UserGroup, PlatformGroup, SubUserGroup, IsOpen, Config, RulesType, RulesValue);
};

struct SlotConfigManager : ConfigModule<SlotConfigManager> {
  SlotConfigManager() : ConfigModule({"config_slot", "Configs/UserGroup/slot", 38, 38}) { AddSheet<SlotRow>("Common"); }
};

// Picks the slot settings that serve this player.
class SlotConfigHandle : public Singleton<SlotConfigHandle> {
 public:
  // The server's rows once there are any; until then the fallback's, for the group that the player had when first
  // asked.
  Rows<SlotRow> GetCommons();
  RowPtr<SlotRow> GetCommon(int subUserGroup);
  RowPtr<SlotRow> GetCommon();

 private:
  Rows<SlotRow> _parsingCommons;
};

}  // namespace velmora
