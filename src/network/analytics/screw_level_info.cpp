/*
 * Copies a finished report of one screw level into the analytics message, field by field.
 * DescribeScrewLevel writes the level's own figures, then hands the same message to the helpers
 * for boosts, board and revives. The helpers write separate fields and share no state, so their
 * order is free.
 */
#include "network/analytics/screw_level_info.h"

#include "proto/velmora_bi.pb.h"

namespace velmora {
namespace {

using LevelInfo = proto::BiEventVelmora_LevelInfo;

void DescribeBoosts(const ScrewLevelReport& level, LevelInfo& info) {
  info.set_smbuy_bonusslot(level.bought.emptyHole);
  info.set_smbuy_hammer(level.bought.hammer);
  info.set_smbuy_bonusmodule(level.bought.screwBox);
  info.set_smbonusslot(level.used.emptyHole);
  info.set_smhammer(level.used.hammer);
  info.set_smbonusmodule(level.used.screwBox);
  info.set_smbuy_boost_count(level.boostsBought);
  info.set_smbuy_boost_coin(level.boostCoins);
}

void DescribeBoard(const ScrewLevelReport& level, LevelInfo& info) {
  // Appends to whatever the field holds, so the message must arrive with it empty. Counts of 3, 5
  // and 4 give "3,5,4,", with a comma after the last one too, and an empty list adds nothing.
  for (const int screws : level.screwsInHolesAtEachBox) {
    *info.mutable_smover_toolbox_grid_noil_count() += std::to_string(screws) + ",";
  }
  info.set_smtotal_toolbox_count(level.total.boxes);
  info.set_smfinish_toolbox_count(level.firstOpenBox);
  info.set_smtotal_noil_count(level.total.screws);
  info.set_smfinish_noil_count(level.screwsInBoxes);
  info.set_smtotal_board_count(level.total.panels);
  // The report holds the panels left, so 12 in total with 5 left is sent as 7 finished.
  info.set_smfinish_board_count(level.total.panels - level.panelsLeft);
  info.set_smgrid_noil_count(level.screwsInHoles);
  info.set_smgrid_count(level.holes);
}

void DescribeRevives(const ScrewLevelReport& level, LevelInfo& info) {
  info.set_smrespawn_count(level.reviveCount);
  info.set_smrespawn_coin(level.reviveCoins);
  info.set_smno_time_respawn_count(level.revivesAfter.timeOut);
  // The schema has one field for two causes: 2 revives after allFreeze and 1 after allLockSwitch
  // are sent as 3.
  info.set_smno_noil_respawn_count(level.revivesAfter.allFreeze + level.revivesAfter.allLockSwitch);
  info.set_smbomb_respawn_count(level.revivesAfter.boom);
  info.set_smno_grid_respawn_count(level.revivesAfter.emptyHoleIsFull);
  info.set_smfirst_respawn_noil_thing(level.finishedAtFirstRevive.screws);
  info.set_smfirst_respawn_toolbox_thing(level.finishedAtFirstRevive.boxes);
  info.set_smfirst_respawn_board_thing(level.finishedAtFirstRevive.panels);
}

}  // namespace

void DescribeScrewLevel(const ScrewLevelReport& level, LevelInfo& info) {
  info.set_smlevel_count(level.levelNumber);
  info.set_smlevel_id(level.configId);
  info.set_smlevel_difficulty(level.difficulty);
  info.set_smlevel_time(static_cast<int>(level.playSeconds));
  info.set_smlevel_limit_time(level.limitSeconds);
  info.set_smenter_time(level.enterCount);
  info.set_smfail_count(level.failCount);
  DescribeBoosts(level, info);
  DescribeBoard(level, info);
  DescribeRevives(level, info);
}

}  // namespace velmora
