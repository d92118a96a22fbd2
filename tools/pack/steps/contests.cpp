/*
 * Checks the packed tables of three contests, and the served schedules of the collection rank, for
 * values that do not fit together. Each check looks up its table among the packer's assets, so the
 * tables must have been added before CheckContests runs; a table that is not there is passed over.
 * Faults are reported through a Checker, which ties them to the source file of the table or
 * schedule at fault.
 */
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/data/json.h"
#include "pack/steps/sheet_checks.h"
#include "pack/steps/steps.h"

// The settings of the leaderboard contests that the game would take without a word but play wrongly.
namespace velmora::pack {
namespace {

// Anything but an array gives an empty list, so callers see a missing list as one of length 0.
std::vector<int> Ints(const Json& list) {
  std::vector<int> values;
  if (list.IsArray()) {
    for (const Json& value : list.Items()) values.push_back(value.AsInt());
  }
  return values;
}

class Checker {
 public:
  Checker(Packer& packer, const SourceFile* file) : _packer(packer), _file(file) {}

  void Refuse(const std::string& message) { _packer.Error({_file}, message); }

  // Lists that go together index by index.
  void Paired(const Json& rows, std::string_view sheet, std::string_view first, std::string_view second) {
    for (const Json& row : RowsOf(rows)) {
      if (Length(row[first]) != Length(row[second]))
        Refuse(fmt::format("{}: a row's {} and {} differ in length", sheet, first, second));
    }
  }

 private:
  Packer& _packer;
  const SourceFile* _file;
};

// The caller owns the parsed table through holder, which must live as long as the returned pointer
// is used. Null means that there is no such asset, so after a non-null result the callers use
// FindAsset for the same path without another test.
const Json* Table(Packer& packer, std::string_view path, Json& holder) {
  const Asset* asset = packer.FindAsset(path, "text");
  if (!asset) return nullptr;
  holder = Json::Parse(packer.Bytes(*asset));
  return &holder;
}

void CheckTrophy(Packer& packer) {
  Json holder;
  const Json* table = Table(packer, "Configs/UserGroup/activity_trophy_rank", holder);
  if (!table) return;
  Checker check(packer, packer.FindAsset("Configs/UserGroup/activity_trophy_rank", "text")->origin);
  for (const Json& row : RowsOf((*table)["activityconfig"])) {
    if (Length(row["RankTime"]) < 3) check.Refuse("activityconfig: RankTime needs three values");
  }
  check.Paired((*table)["robottrophy"], "robottrophy", "NpcTrophyRange", "NpcTrophyWeight");
  check.Paired((*table)["rewardstrophy"], "rewardstrophy", "RewardIds", "Nums");
}

void CheckBullsEye(Packer& packer) {
  Json holder;
  const Json* table = Table(packer, "Configs/UserGroup/activity_bulls_eye", holder);
  if (!table) return;
  Checker check(packer, packer.FindAsset("Configs/UserGroup/activity_bulls_eye", "text")->origin);
  std::map<int, int> robots;
  // A group may have several rows, and their counts add up: rows of 30 and 25 robots for one group
  // need 55 names.
  for (const Json& row : RowsOf((*table)["ranknpctier"])) robots[row["NpcGroupId"].AsInt()] += row["NpcCount"].AsInt();
  const size_t names = Length((*table)["rankplayername"]);
  for (const auto& [group, count] : robots) {
    if (static_cast<size_t>(count) > names)
      check.Refuse(fmt::format("ranknpctier: group {} has {} robots but there are {} names", group, count, names));
  }
  check.Paired((*table)["rewards"], "rewards", "RewardsId", "RewardsCount");
}

// Which robots each user group has, in the order of the table.
std::map<int, std::vector<int>> RobotsByGroup(const Json& rows) {
  std::map<int, std::vector<int>> robots;
  for (const Json& row : RowsOf(rows)) {
    // A row that lists several user groups puts its robot into each of them, so every group keeps
    // the order of the rows.
    for (const int group : Ints(row["UserGroup"])) robots[group].push_back(row["NpcId"].AsInt());
  }
  return robots;
}

void CheckRank(Packer& packer, const std::vector<const SourceFile*>& served) {
  Json holder;
  const Json* table = Table(packer, "Configs/UserGroup/rank", holder);
  if (!table) return;
  Checker check(packer, packer.FindAsset("Configs/UserGroup/rank", "text")->origin);
  for (const Json& row : RowsOf((*table)["ranknpc"])) {
    const int npc = row["NpcId"].AsInt();
    const int times = row["ChangeTimes"].AsInt();
    // This test comes first because the next one divides by times, which must not be 0.
    if (times < 1 || times > 3600) {
      // An hour of 3600 seconds is split into equal slots, and twice ChangeIntervals has to fit
      // into one. With 60 steps a slot has 60 seconds, so 30 passes and 31 is refused.
      check.Refuse(fmt::format("ranknpc: robot {} steps {} times an hour, not 1 to 3600", npc, times));
    } else if (2 * row["ChangeIntervals"].AsInt() > 3600 / times) {
      check.Refuse(fmt::format("ranknpc: robot {} keeps more of its slot free than the slot has", npc));
    }
    const std::vector<int> range = Ints(row["IndependentVariable"]);
    if (range.size() != 2 || std::ranges::any_of(range, [](int value) { return value < 0; }))
      check.Refuse(fmt::format("ranknpc: robot {} needs IndependentVariable of two values of 0 or more", npc));
  }

  const auto robots = RobotsByGroup((*table)["ranknpc"]);
  for (const SourceFile* file : served) {
    if (file->extension != ".json" || file->path.parent_path().filename() != "activities") continue;
    const auto schedule = Json::TryParse(file->text);
    // Files that are not JSON, or that hold another type of activity, are skipped here without a
    // message.
    if (!schedule || (*schedule)["activity"]["activity_type"].AsString() != "OPS_EVENT_TYPE_RANK") continue;
    Checker entry(packer, file);
    // The config is a string that itself holds JSON, so it is parsed a second time.
    const auto config = Json::TryParse((*schedule)["activity"]["config"].AsString());
    if (!config) {
      entry.Refuse("the collection rank's config is not JSON");
      continue;
    }
    entry.Paired((*config)["rankreward"], "rankreward", "RewardIds", "Nums");
    for (const Json& row : RowsOf((*config)["activityconfig"])) {
      const std::vector<int> npcs = Ints(row["NpcIds"]);
      for (const auto& [group, ids] : robots) {
        // NpcIds must be the beginning of every group's list, in the same order: 1, 2 fits a group
        // with 1, 2, 3, but 2, 1 does not. The sizes are compared first because std::equal reads
        // as many ids as there are npcs.
        if (ids.size() < npcs.size() || !std::equal(npcs.begin(), npcs.end(), ids.begin()))
          entry.Refuse(
              fmt::format("the robots {} do not lead the RankNpc rows of group {}", row["NpcIds"].Dump(), group));
      }
    }
  }
}

}  // namespace

void CheckContests(Packer& packer, const std::vector<const SourceFile*>& served) {
  // The three checks share one call, so an exception out of one skips those after it.
  packer.Try(nullptr, [&] {
    CheckTrophy(packer);
    CheckBullsEye(packer);
    CheckRank(packer, served);
  });
}

}  // namespace velmora::pack
