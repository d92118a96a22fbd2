/*
 * Runs the round contests' check on one table at a time and compares the packer's errors with an
 * expected fragment. WinStreak, Golf and Airship each write a whole table around the few cells
 * that a case varies, so that the rest stays valid. Refusals writes the table to a temporary
 * folder, packs it, checks it and returns what was gathered.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/files.h"
#include "pack/steps/steps.h"

namespace velmora::pack {
namespace {

std::set<std::string> Refusals(const std::string& path, const std::string& text) {
  const auto source = std::filesystem::temp_directory_path() /
                      ("rounds_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // The cases of one test share this folder, so a table of the previous case would otherwise be
  // packed along with this one.
  std::filesystem::remove_all(source);
  Files::Write(source / path, text);
  Packer packer({.source = source, .out = source / "out", .cache = source / "cache"});
  PackTables(packer);
  // Must follow PackTables. Errors from both steps land in the same set, so an accepted table has
  // to pass both.
  CheckRoundContests(packer);
  std::filesystem::remove_all(source);
  return packer.Errors();
}

constexpr char kWinStreak[] = "winstreak/Configs/UserGroup/activity_diving_challenge.table";
constexpr char kGolf[] = "golfvs/Configs/UserGroup/activity_Golf_VS.table";
constexpr char kAirship[] = "airshiprace/Configs/UserGroup/activity_airship_race.table";

// One base row, of id 1; `activity` names the base row that an activity plays, if there is to be one.
std::string WinStreak(const std::string& hard, const std::string& prize, const std::string& outRate,
                      const std::string& avatars, const std::string& turn = "86400", const std::string& activity = "") {
  // The two lists beside `hard` stay at three values, so "40,20" makes it the only short one.
  // `prize` fills two columns, id and count: " | " leaves both empty yet keeps the row's number of
  // cells.
  std::string table =
      "[base]\nId | TurnTime | HardControllCnt[] | HardControllMin[] | HardControllMax[] | RewardId[] | RewardCnt[]\n"
      "1 | " +
      turn + " | " + hard + " | 1,1,1 | 2,2,2 | " + prize +
      "\n\n[outrate]\nId | LevelRange | OutRateMin[] | OutRateMax[]\n" + outRate +
      "\n\n[robotavatar]\nId | ImageName\n" + avatars + "\n";
  // Without an activity the whole section is left out, and the first case shows that this is
  // accepted. "1" then finds the base row, "2" does not.
  if (!activity.empty()) table += "\n[activityconfig]\nId | ActivityId\n1 | " + activity + "\n";
  return table;
}

std::string Golf(const std::string& cdTime, const std::string& rewards) {
  // The activity names reward groups 1 and 2, so `rewards` needs a row of each id; "1 | 1 | 5"
  // alone leaves group 2 without rows.
  return "[activityconfig]\nId | RewardGroupId[] | NpcGolfData[] | NpcGolfWeight[] | CdTime[]\n1 | 1,2 | 1,3 | 5,5 | " +
         cdTime + "\n\n[rewardsgolfvs]\nId | RewardIds[] | Nums[]\n" + rewards + "\n";
}

std::string Airship(int names, const std::string& rewards) {
  std::string table =
      "[activityconfig]\nId | RewardGroupId[] | PlayChance\n1 | 1,2 | 3\n\n[playername]\nId | NameRobot\n";
  // Writes the names with ids from 1 up to `names`, so the cases can stand just on either side of
  // the limit: 4 pass, 3 are refused.
  for (int i = 1; i <= names; ++i) table += std::to_string(i) + " | Name" + std::to_string(i) + "\n";
  // Here the group has a column of its own after the id, so "2 | 2 | 1 | 1 | 5" is row 2 of group
  // 2.
  return table + "\n[rewardsrace]\nId | RewardGroupId | RewardLevel | RewardIds[] | Nums[]\n" + rewards + "\n";
}

TEST(RoundContestChecks, RefuseSettingsThatCannotBePlayed) {
  // An empty refusal means that the table must give no error at all. Avatar 25 is the player's
  // own: "25 | me" alone is refused for want of another, while "1 | a" alone will do.
  const struct {
    std::string path, table, refusal;
  } cases[] = {
      {kWinStreak, WinStreak("40,20,10", "1 | 10000", "1 | 50 | 10 | 20", "1 | a\n25 | me"), ""},
      {kWinStreak, WinStreak("40,20", "1 | 10000", "1 | 50 | 10 | 20", "1 | a"), "three values"},
      {kWinStreak, WinStreak("40,20,10", " | ", "1 | 50 | 10 | 20", "1 | a"), "prize"},
      {kWinStreak, WinStreak("40,20,10", "1 | 10000", "", "1 | a"), "outrate: no row"},
      {kWinStreak, WinStreak("40,20,10", "1 | 10000", "1 | 50 | | 20", "1 | a"), "without its rate"},
      {kWinStreak, WinStreak("40,20,10", "1 | 10000", "1 | 50 | 10 | 20", "25 | me"), "besides the player's"},
      {kWinStreak, WinStreak("40,20,10", "1 | 10000", "1 | 50 | 10 | 20", "1 | a", "0"), "TurnTime"},
      {kWinStreak, WinStreak("40,20,10", "1 | 10000", "1 | 50 | 10 | 20", "1 | a", ""), "TurnTime"},
      {kWinStreak, WinStreak("40,20,10", "1 | 10000", "1 | 50 | 10 | 20", "1 | a", "86400", "1"), ""},
      {kWinStreak, WinStreak("40,20,10", "1 | 10000", "1 | 50 | 10 | 20", "1 | a", "86400", "2"), "no base row 2"},
      {kGolf, Golf("300", "1 | 1 | 5\n2 | 1 | 7"), ""},
      {kGolf, Golf("", "1 | 1 | 5\n2 | 1 | 7"), "CdTime"},
      {kGolf, Golf("300", "1 | 1 | 5"), "reward group 2 has no rows"},
      {kAirship, Airship(4, "1 | 1 | 1 | 1 | 5\n2 | 2 | 1 | 1 | 5"), ""},
      {kAirship, Airship(3, "1 | 1 | 1 | 1 | 5\n2 | 2 | 1 | 1 | 5"), "four names"},
      {kAirship, Airship(4, "1 | 1 | 1 | 1 | 5"), "reward group 2 has no rows"},
  };
  for (const auto& [path, table, refusal] : cases) {
    const auto errors = Refusals(path, table);
    // An empty text is found in every string, so accepted tables need this branch of their own,
    // which demands that there be no errors.
    if (refusal.empty()) {
      EXPECT_TRUE(errors.empty()) << table << (errors.empty() ? "" : *errors.begin());
    } else {
      EXPECT_TRUE(std::ranges::any_of(errors, [&](const std::string& e) { return e.find(refusal) != e.npos; }))
          << refusal << "\n"
          << table;
    }
  }
}

}  // namespace
}  // namespace velmora::pack
