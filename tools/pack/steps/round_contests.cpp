/*
 * Checks three contests' tables and refuses settings that cannot work together, such as reward
 * groups without rewards or lists whose lengths differ. CheckRoundContests runs the three checks
 * in turn, and two of them share GroupsHaveRows for their rewards.
 */
#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/data/json.h"
#include "liveops/winstreak/win_streak_config.h"
#include "pack/steps/sheet_checks.h"
#include "pack/steps/steps.h"

// The settings of the win-streak challenge, the golf duel and the airship race that the game would take without a
// word but play wrongly.
namespace velmora::pack {
namespace {

// Every reward group a row names needs rows that pay.
template <class Refuse>
void GroupsHaveRows(const Json& groups, const Json& rewards, std::string_view sheet, std::string_view key,
                    Refuse& refuse) {
  // A matching row counts only if it lists a reward: group 3 is refused when its only row has
  // empty RewardIds.
  for (const Json& group : RowsOf(groups)) {
    bool found = false;
    for (const Json& row : RowsOf(rewards))
      found = found || (row[key].AsInt() == group.AsInt() && Length(row["RewardIds"]) > 0);
    if (!found) refuse(fmt::format("{}: reward group {} has no rows", sheet, group.AsInt()));
  }
  // Looks at every row of the rewards sheet, also those of groups that are not named here.
  for (const Json& row : RowsOf(rewards))
    if (Length(row["RewardIds"]) != Length(row["Nums"])) refuse(fmt::format("{}: RewardIds and Nums differ", sheet));
}

void CheckWinStreak(Packer& packer) {
  WithTable(packer, "Configs/UserGroup/activity_diving_challenge", [](const Json& table, auto refuse) {
    try {
      // Reports what it finds by throwing, so both kinds of error are turned into refusals here.
      WinStreak::CheckSheets(table);
    } catch (const TableError& error) {
      refuse(error.what());
    } catch (const JsonError& error) {
      refuse(error.what());
    }
    // An empty sheet is refused too, as is one where every row has the player's own portrait.
    bool robot = false;
    for (const Json& row : RowsOf(table["robotavatar"])) robot = robot || row["Id"].AsInt() != WinStreak::kSelfHeadId;
    if (!robot) refuse(fmt::format("robotavatar: no portrait besides the player's own, {}", WinStreak::kSelfHeadId));
  });
}

void CheckGolfVs(Packer& packer) {
  WithTable(packer, "Configs/UserGroup/activity_Golf_VS", [](const Json& table, auto refuse) {
    for (const Json& row : RowsOf(table["activityconfig"])) {
      if (Length(row["CdTime"]) == 0) refuse("activityconfig: CdTime is empty, so the robot never shoots");
      if (Length(row["NpcGolfData"]) != Length(row["NpcGolfWeight"]))
        refuse("activityconfig: NpcGolfData and NpcGolfWeight differ in length");
      // The golf sheet keeps the group's number in its Id column, the airship's in RewardGroupId.
      GroupsHaveRows(row["RewardGroupId"], table["rewardsgolfvs"], "rewardsgolfvs", "Id", refuse);
    }
  });
}

void CheckAirshipRace(Packer& packer) {
  WithTable(packer, "Configs/UserGroup/activity_airship_race", [](const Json& table, auto refuse) {
    if (Length(table["playername"]) < 4) refuse("playername: four robots need four names");
    for (const Json& row : RowsOf(table["activityconfig"])) {
      // A chance of 1 is the least that passes.
      if (row["PlayChance"].AsInt() < 1) refuse("activityconfig: PlayChance under 1");
      GroupsHaveRows(row["RewardGroupId"], table["rewardsrace"], "rewardsrace", "RewardGroupId", refuse);
    }
  });
}

}  // namespace

// The three share one Try, so an exception that leaves one check also skips those after it.
void CheckRoundContests(Packer& packer) {
  packer.Try(nullptr, [&] {
    CheckWinStreak(packer);
    CheckGolfVs(packer);
    CheckAirshipRace(packer);
  });
}

}  // namespace velmora::pack
