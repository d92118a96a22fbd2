/*
 * Writes small tables and server entries into a temporary folder, runs the packer's steps on them,
 * and looks for a fragment of text among the errors the packer gathered. Refusals makes that whole
 * trip, and its order matters: the files are written, the server's files taken, the tables packed,
 * and then the contests checked. RankRobot and RankEntry build the two inputs of the rank cases,
 * so one case can spoil the table's row or the entry that refers to it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/files.h"
#include "pack/steps/steps.h"

namespace velmora::pack {
namespace {

// The errors that the contests' check gives for these source files.
std::set<std::string> Refusals(const std::map<std::string, std::string>& files) {
  // current_test_info() is null outside a running test, so this helper can be called only from
  // within one.
  const auto source = std::filesystem::temp_directory_path() /
                      ("contests_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Calls within one test share this folder, so a file left by an earlier case, or by a run that
  // broke off, would otherwise join this one.
  std::filesystem::remove_all(source);
  for (const auto& [path, text] : files) Files::Write(source / path, text);
  Packer packer({.source = source, .out = source / "out", .cache = source / "cache"});
  const auto served = packer.Take([](const SourceFile& file) { return file.feature == "server"; });
  PackTables(packer);
  CheckContests(packer, served);
  std::filesystem::remove_all(source);
  // Holds the errors of PackTables as well as those of the check, so a case that expects none must
  // pass both.
  return packer.Errors();
}

// One matching error is enough and other errors do not matter. An empty text would match any
// error, which is why the cases treat an empty refusal apart.
bool Mentions(const std::set<std::string>& errors, std::string_view text) {
  return std::ranges::any_of(errors, [&](const std::string& error) { return error.find(text) != error.npos; });
}

constexpr char kRank[] = "rank/Configs/UserGroup/rank.table";

std::string RankRobot(const std::string& row) {
  return "[ranknpc]\nId | UserGroup[] | NpcId | ChangeTimes | ChangeIntervals | IndependentVariable[] | "
         "DependentVariable\n" +
         row + "\n";
}

// The config is JSON inside a JSON string, hence the escaped quotes. `npcIds` goes into that
// string as it is, so it must hold nothing that needs escaping: "[8, 7]" does, a quoted name would
// not.
std::string RankEntry(const std::string& npcIds) {
  return R"({"every_hours": 1, "activity": {"activity_type": "OPS_EVENT_TYPE_RANK", "config": "{\"activityconfig\": [{\"Id\": 1, \"NpcIds\": )" +
         npcIds + R"(}]}"}})";
}

TEST(ContestChecks, RefuseRobotsThatWouldStepWronglyOrThatDoNotLeadTheirTable) {
  // The first case is accepted and the others depart from it. The last keeps the good row of robot
  // 7 and changes only the entry, which then lists 8 first.
  const struct {
    std::string robot, npcIds, refusal;
  } cases[] = {
      {"1 | 100 | 7 | 10   | 60  | 1,4   | 0.5", "[7]", ""},
      {"1 | 100 | 7 | 0    | 60  | 1,4   | 0.5", "[7]", "times an hour"},
      {"1 | 100 | 7 | 4000 | 0   | 1,4   | 0.5", "[7]", "times an hour"},
      {"1 | 100 | 7 | 10   | 181 | 1,4   | 0.5", "[7]", "free"},
      {"1 | 100 | 7 | 10   | 60  | 4     | 0.5", "[7]", "IndependentVariable"},
      {"1 | 100 | 7 | 10   | 60  | -1,4  | 0.5", "[7]", "IndependentVariable"},
      {"1 | 100 | 7 | 10   | 60  | 1,4   | 0.5", "[8, 7]", "do not lead"},
  };
  for (const auto& [robot, npcIds, refusal] : cases) {
    const auto errors = Refusals({{kRank, RankRobot(robot)}, {"server/activities/rank.json", RankEntry(npcIds)}});
    if (refusal.empty()) {
      EXPECT_TRUE(errors.empty()) << robot << (errors.empty() ? "" : *errors.begin());
    } else {
      EXPECT_TRUE(Mentions(errors, refusal)) << robot << " " << npcIds;
    }
  }
}

TEST(ContestChecks, RefuseTrophyAndBullsEyeSettingsThatCannotBePlayed) {
  EXPECT_TRUE(Mentions(Refusals({{"trophyrank/Configs/UserGroup/activity_trophy_rank.table",
                                  "[activityconfig]\nId | RankTime[]\n1 | 50,80\n"}}),
                       "RankTime"));
  EXPECT_TRUE(Mentions(Refusals({{"trophyrank/Configs/UserGroup/activity_trophy_rank.table",
                                  "[robottrophy]\nNpcGroupId | NpcTrophyRange[] | NpcTrophyWeight[]\n1 | 1,2 | 5\n"}}),
                       "differ in length"));
  // The tier asks for 3 robots while the table offers 2 names.
  EXPECT_TRUE(Mentions(Refusals({{"bullseye/Configs/UserGroup/activity_bulls_eye.table",
                                  "[ranknpctier]\nNpcTierId | NpcGroupId | NpcCount\n1 | 1 | 3\n\n[rankplayername]\n"
                                  "Id | NpcName\n1 | Ada\n2 | Bo\n"}}),
                       "names"));
}

}  // namespace
}  // namespace velmora::pack
