/*
 * Looks for faults in the level tables and measures how well single levels can be cleared.
 * FindContentFaults lays out the track first, because a level's place on it decides how many faces
 * the player holds, and then passes one fault list through the checks of levels, lessons, settings
 * and chests, which append to it. SurveyLevel deals a level's layouts under numbered seeds and
 * lets the greedy player and the solver play the same tiles. Both paths get their boards from
 * BoardsOf.
 */
#include "levels/check.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <utility>

#include "configs/m3_config_manager.h"
#include "game/tile/dealing/generators/gen_difficulty_data.h"
#include "levels/greedy_player.h"
#include "levels/solver.h"
#include "levels/trial.h"
#include "levels/validator.h"
#include "liveops/core/modules/level_data_module.h"

namespace velmora::levels {
namespace {

using Faults = std::vector<std::string>;

constexpr int kOpeningLevels = 30;
constexpr int kLeastSolvedPercent = 95;

// The first ones teach a prop, and need only be played as themselves.
constexpr std::pair<int, CardEnum> kLessons[] = {
    {3, CardEnum::Normal}, {5, CardEnum::Normal},        {7, CardEnum::Normal}, {9, CardEnum::Normal},
    {6, CardEnum::Twins},  {14, CardEnum::Curtain_Open}, {30, CardEnum::Wrap},  {51, CardEnum::Gift},
};

M3ConfigManager& Configs() { return M3ConfigManager::Instance(); }

// Those that have a layout and a difficulty row.
std::vector<TrialBoard> BoardsOf(const TableLevelConfig& level) {
  // At most two boards, the first layout's before the second's. One that lacks a part is dropped
  // without a word, so CheckLevel compares the number of boards with the number of layouts.
  std::vector<TrialBoard> boards;
  for (const bool second : {false, true}) {
    const int id = second ? level.layout2 : level.layout;
    const auto layout = id > 0 ? Configs().GetLevelLayout(id) : nullptr;
    const auto row = Configs().GetDynamicDifficulty(id, second ? level.difficultyLevel2 : level.difficultyLevel);
    if (!layout || !row) continue;
    boards.push_back({*layout, *row, GenBonusLayerData::Create(&level, second), Configs().GetNumValue("MapTileRatio")});
  }
  return boards;
}

// A dungeon's level starts with a seat locked for each of its three targets. The solver plays it with them locked to
// the end, which is harder than the level itself, where each cleared target opens one.
int SeatsOf(const TrialBoard& board) {
  constexpr int kDungeonLocks = 3;
  const int seats = M3Const::M3_BANNER_CACHE_ITEM_COUNT;
  return board.difficulty.genStrategy == static_cast<int>(GenStrategyEnum::FlowerDungeon) ? seats - kDungeonLocks
                                                                                          : seats;
}

// The levels of the track by number, for a player who never jumps.
std::vector<int> Track() {
  // Index 0 holds level number 1, and a 0 marks a number whose group is missing or empty, which
  // keeps the later numbers in place.
  std::vector<int> track;
  std::map<int, size_t> positions;
  for (int number = 1; number <= Configs().MaxLevelIdx(); ++number) {
    const auto row = Configs().GetLevelCountData(number);
    const auto group = row ? Configs().GetLevelGroup(row->levelGroup) : nullptr;
    const bool found = group && !group->levels.empty();
    // Each group keeps its own position and starts over at its end: with levels 11 and 12, a group
    // used for numbers 1, 2 and 5 gives 11, 12 and 11.
    track.push_back(found ? group->levels[positions[group->id]++ % group->levels.size()] : 0);
  }
  return track;
}

int FacesCollectedBy(int passedLevels) {
  size_t faces = 0;
  for (const auto& chest : Configs().GetStageChest()) {
    if (chest->unlockLevel <= passedLevels) faces += chest->tileList.size();
  }
  return static_cast<int>(faces);
}

void CheckLevel(int levelId, int facesCollected, Faults& faults) {
  const auto report = [&](std::string_view fault) { faults.push_back(fmt::format("level {}: {}", levelId, fault)); };
  const auto level = Configs().GetLevelConfig(levelId);
  if (!level) return report("it has no row");
  const std::vector<TrialBoard> boards = BoardsOf(*level);
  if (boards.size() != (level->layout2 > 0 ? 2u : 1u)) report("a layout or its difficulty row is missing");
  for (const TrialBoard& board : boards) {
    for (const std::string& fault : FindFaults(board.layout, board.difficulty, board.bonus)) report(fault);
    if (board.difficulty.numberOfCards > facesCollected) report("it has more kinds than the player has faces");
  }
}

// The guide points at the last tile of its kind, which has to be in sight unless it is wrapped.
bool CanTeach(int levelId, CardEnum card) {
  const auto level = Configs().GetLevelConfig(levelId);
  const auto layout = level ? Configs().GetLevelLayout(level->layout) : nullptr;
  if (!layout) return false;
  M3ItemList tiles = BoardModel(*layout).AllItems();
  std::erase_if(tiles, [&](const M3ItemPtr& tile) { return tile->CurCardEnum != card; });
  // Emptiness is tested first, since back() needs a tile. Only the first layout of the level is
  // looked at.
  return !tiles.empty() && (card == CardEnum::Wrap || tiles.back()->IsLight());
}

void CheckLessons(const std::vector<int>& track, Faults& faults) {
  for (const auto& [number, card] : kLessons) {
    if (number > std::ssize(track) || !CanTeach(track[number - 1], card)) {
      faults.push_back(fmt::format("level number {} has no {} tile to teach with", number, EnumName(card)));
    }
    // The jump and bonus lookups take the number before the lesson's: for the lesson at 3 they ask
    // about 2.
    const auto jumps = Configs().GetJumpGroupList(number - 1, M3ConfigManager::DefaultGroup);
    if (Configs().IsBonusLevel(number - 1) || (jumps && !jumps->empty())) {
      faults.push_back(fmt::format("a bonus level or a jump can take the lesson of level number {}", number));
    }
  }
}

void CheckSettings(Faults& faults) {
  std::vector<std::string> positive{"MapTileRatio", "Loop_Level_Group"};
  for (const std::string price : {"ReviveCoinAmount", "ReviveCoinAdd", "ReviveCoinLimited"}) {
    for (const char* group : {"", "_B", "_C", "_D"}) positive.push_back(price + group);
  }
  for (const std::string& key : positive) {
    if (Configs().GetNumValue(key) < 1) faults.push_back(fmt::format("the setting {} has to be above 0", key));
  }
  for (const auto& face : Configs().TileConfigs()) {
    if (face->id != M3Const::kCoinFace && face->id != M3Const::kKeyFace) continue;
    faults.push_back(fmt::format("the face {} is reserved for bonus levels", face->id));
  }
}

// The victory window divides by the distance between two chests.
void CheckChests(Faults& faults) {
  int reached = 0;
  for (const auto& chest : Configs().GetLevelChest()) {
    // exchange hands back the previous chest's level while storing this one, so levels must rise
    // strictly from above 0: after 5 and 10, another 10 is reported.
    if (chest->unlockLevel <= std::exchange(reached, chest->unlockLevel)) {
      faults.push_back(fmt::format("level chest {} does not come after the one before it", chest->id));
    }
  }
  reached = 0;
  for (const auto& chest : Configs().GetStageChest()) {
    // Only a chest that does not rise above the one before it may have a flowerList above 0. After
    // a chest at 10, a second at 10 may have it, but one at 20 is reported.
    if (chest->unlockLevel > std::exchange(reached, chest->unlockLevel) && chest->flowerList > 0) {
      faults.push_back(fmt::format("stage chest {} would show keys without giving them", chest->id));
    }
  }
  LeveldataConfigManager& loops = LeveldataConfigManager::Instance();
  if (!loops.IsLoaded()) loops.InitConfig(std::nullopt, "");
  const auto loop = ActivityLeveldataManager::Instance().GetActivityConfig();
  if (!loop || loop->LevelChest < 1 || loop->StageChest < 1) faults.push_back("a loop of chests has no interval");
}

}  // namespace

std::vector<int> AllLevelIds() {
  OrderedSet<int> ids;
  for (const auto& group : Configs().LevelGroupInfoList()) {
    for (const int id : group->levels) ids.insert(id);
  }
  return ids.Items();
}

std::vector<std::string> FindContentFaults() {
  Faults faults;
  const std::vector<int> track = Track();
  if (track.empty() || std::ranges::count(track, 0) > 0) faults.push_back("the track has a number without a level");
  for (const int id : AllLevelIds()) {
    // A level off the track may come at any time.
    const auto place = std::ranges::find(track, id);
    // The index equals the number of levels passed before: number 5 lies at index 4. For a
    // repeated level the first place counts, when the player has the fewest faces.
    CheckLevel(id, FacesCollectedBy(place == track.end() ? 0 : static_cast<int>(place - track.begin())), faults);
  }
  CheckLessons(track, faults);
  CheckSettings(faults);
  CheckChests(faults);
  return faults;
}

// An unknown level, or one without a complete board, gives an empty survey, which does not pass.
Survey SurveyLevel(int levelId, int deals) {
  const auto level = Configs().GetLevelConfig(levelId);
  const std::vector<TrialBoard> boards = level ? BoardsOf(*level) : std::vector<TrialBoard>();
  if (boards.empty()) return {};

  Survey survey{.kinds = boards.back().difficulty.numberOfCards, .deals = deals};
  for (const TrialBoard& board : boards) survey.tiles += board.layout.totalCellAmount;
  // Starts from the level's id, so the greedy player's chances do not hang on which levels were
  // surveyed before.
  RandomGenerator chance(levelId);
  for (int seed = 1; seed <= deals; ++seed) {
    bool solved = true;
    bool greedyWon = true;
    for (const TrialBoard& board : boards) {
      const M3ItemList tiles = board.Deal(seed).AllItems();
      // A deal counts only when all its boards are cleared. &= does not cut short, so both players
      // still play the second board after failing the first.
      greedyWon &= GreedyPlayerWins(tiles, chance);
      solved &= Solve(tiles, SeatsOf(board)).has_value();
    }
    survey.greedyWins += greedyWon;
    if (!solved) survey.unsolvedSeeds.push_back(seed);
  }

  const std::vector<int> track = Track();
  // find gives the first place of a level. One off the track gives the track's length, which is
  // never below the minimum, so it counts as a later level.
  const bool isOpening =
      std::ranges::find(track, levelId) - track.begin() < std::min<int>(kOpeningLevels, track.size());
  const auto solved = deals - std::ssize(survey.unsolvedSeeds);
  // Whole numbers avoid rounding: of 50 deals a later level needs 48, as 4800 reaches 4750 and
  // 4700 does not.
  survey.passes = solved * 100 >= deals * (isOpening ? 100 : kLeastSolvedPercent);
  return survey;
}

}  // namespace velmora::levels
