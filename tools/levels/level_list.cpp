#include "levels/level_list.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/numbers.h"
#include "engine/core/strings.h"
#include "game/tile/dealing/gen_bonus_layer_data.h"
#include "game/tile/dealing/generators/gen_map_simple.h"
#include "levels/layout_maker.h"
#include "levels/validator.h"

namespace velmora::levels {
namespace {

// A second layout's id is its level's plus this.
constexpr int kSecondLayoutOffset = 500000;
constexpr int kTimedLevel = 1;
// A level starts at this step, and after every two failures in a row goes down one, twice at most.
constexpr int kOwnDifficulty = 3;
constexpr char kEasing[] = "2;1;2";

// One line of the list.
struct Board : Recipe {
  int levelId = 0;
  std::string shape;
  int kinds = 0;
  int ready = 0;
  int deep = 0;
  int traps = 0;
  int steps = 0;
  int strategy = -1;
  int time = 0;
  int coins = 0;
  int keys = 0;

  bool HasBonus() const { return coins > 0 || keys > 0; }
};

const std::map<std::string_view, int Board::*> kSettings{
    {"twins", &Board::twins}, {"curtains", &Board::curtains}, {"wraps", &Board::wraps},
    {"gifts", &Board::gifts}, {"giftSize", &Board::giftSize}, {"piles", &Board::piles},
    {"kinds", &Board::kinds}, {"ready", &Board::ready},       {"traps", &Board::traps},
    {"steps", &Board::steps}, {"strategy", &Board::strategy}, {"time", &Board::time},
    {"coins", &Board::coins}, {"keys", &Board::keys},         {"deep", &Board::deep},
};

int ReadNumber(std::string_view text) {
  const auto number = Numbers::TryParseInt(text);
  if (!number || *number < 0) throw std::invalid_argument(fmt::format("\"{}\" is no count", text));
  return *number;
}

Board ReadBoard(std::string_view line) {
  const std::vector<std::string> words = Strings::SplitNonEmpty(line, ' ');
  if (words.size() < 3) throw std::invalid_argument("a level starts with its id, its shape and its layers");
  Board board;
  board.levelId = ReadNumber(words[0]);
  board.shape = words[1];
  board.layers = words[2];
  for (const std::string& word : std::span(words).subspan(3)) {
    const std::vector<std::string> parts = Strings::Split(word, '=');
    const auto setting = kSettings.find(parts[0]);
    if (parts.size() != 2 || setting == kSettings.end()) throw std::invalid_argument("unknown setting " + word);
    board.*setting->second = ReadNumber(parts[1]);
  }
  return board;
}

// Only the older of the two playing generators pairs twins and sets traps.
GenStrategyEnum StrategyOf(const Board& board) {
  if (board.strategy >= 0) return static_cast<GenStrategyEnum>(board.strategy);
  if (board.HasBonus()) return GenStrategyEnum::LayerRandom2LockN;
  return board.twins > 0 || board.traps > 0 ? GenStrategyEnum::Simple : GenStrategyEnum::Simple_New;
}

// Test group 1 plays the same levels with more ready triples and no traps.
void FillTestColumns(TableDynamicDifficulty& row) {
  constexpr int kMoreReady = 10;

  row.tileAlgorithmB = {std::min(row.tileAlgorithm.front() + kMoreReady, 100)};
  row.AlgorithmTypeB = row.AlgorithmType;
  row.AlgorithmStartPercentB = fmt::format("0,{}", row.tileAlgorithmB.front());
  row.mapTileWeightB = row.mapTileWeight;
  row.tileRepeatInteralB = row.tileRepeatInteral;
  row.lowestTileRatioB = row.lowestTileRatio;
  row.lowestTileWeightB = row.lowestTileWeight;
  row.algorithmAdditionB = row.algorithmAddition;
  row.algorithmMaxLimitB = row.algorithmMaxLimit;
}

// A dungeon's deal gives each kind so many copies, in whole triples: the board's triples shared out as evenly as they
// go, the first kinds taking one more.
std::vector<int> DungeonKindCopies(int tiles, int kinds) {
  std::vector<int> copies;
  if (kinds <= 0) return copies;
  const int triples = tiles / M3Const::kM3MatchCount;
  for (int kind = 0; kind < kinds; ++kind) {
    copies.push_back((triples / kinds + (kind < triples % kinds ? 1 : 0)) * M3Const::kM3MatchCount);
  }
  return copies;
}

// Each step down takes a kind away and adds ready triples. Below its last row a level eases by `algorithmAddition`.
TableDynamicDifficulty DifficultyRow(const Board& board, int layoutId, int tiles, int stepsDown) {
  constexpr int kReadyPerStep = 15;
  constexpr int kMostReady = 90;
  constexpr int kTrapsFromPercent = 55;

  const int ready = std::min(board.ready + stepsDown * kReadyPerStep, 100);
  TableDynamicDifficulty row;
  row.layout = layoutId;
  row.difficultyLevel = kOwnDifficulty - stepsDown;
  row.id = layoutId * 10 + row.difficultyLevel;
  row.genStrategy = static_cast<int>(StrategyOf(board));
  row.numberOfCards = board.kinds - stepsDown;
  row.tileAlgorithm = {ready};
  row.AlgorithmType = fmt::format("{},{}", +GenMapSimple_New::kReadyTriples, +GenMapSimple_New::kBase);
  row.AlgorithmStartPercent = fmt::format("0,{}", ready);
  // A gentle deal is mostly played from the top down; a deep one digs anywhere, and lets a cleared kind rest longer.
  const bool deep = board.deep > 0;
  row.mapTileWeight = {deep ? 20 : 2};
  row.tileRepeatInteral = {deep ? 6 : 2};
  row.lowestTileRatio = {deep ? 0 : 30};
  row.lowestTileWeight = {deep ? 0 : 20};
  row.algorithmAddition = {kReadyPerStep};
  row.algorithmMaxLimit = {std::max(ready, kMostReady)};
  if (board.traps > 0 && stepsDown == 0) {
    row.matchedRatio = {kTrapsFromPercent};
    row.reachedEightTime = {board.traps};
  }
  if (StrategyOf(board) == GenStrategyEnum::FlowerDungeon)
    row.genStrategyData = DungeonKindCopies(tiles, row.numberOfCards);
  if (StrategyOf(board) < GenStrategyEnum::Simple) {
    row.layerOfElementCount = "4,60#5,40";
    row.sameOfLayerElements = "2,3";
  }
  FillTestColumns(row);
  return row;
}

// Coins and keys lie from the second layer down, so that they have to be dug for.
std::vector<int> BonusLayers(const Board& board, const M3LevelLayout& layout) {
  std::vector<int> layers;
  for (int fromTop = 2; board.HasBonus() && fromTop <= std::ssize(layout.l); fromTop += 2) layers.push_back(fromTop);
  return layers;
}

std::string BonusText(const Board& board) {
  std::vector<std::string> pairs;
  if (board.coins > 0) pairs.push_back(fmt::format("{},{}", M3Const::kCoinFace, board.coins));
  if (board.keys > 0) pairs.push_back(fmt::format("{},{}", M3Const::kKeyFace, board.keys));
  return Strings::Join(pairs, "#");
}

// A line with the id of the line before is that level's second layout.
void AddBoard(const Board& board, const Shapes& shapes, LevelTables& tables) {
  const auto shape = shapes.find(board.shape);
  if (shape == shapes.end()) throw std::invalid_argument("there is no shape named " + board.shape);
  if (board.steps >= kOwnDifficulty) throw std::invalid_argument("a level has at most two easier steps");
  const bool isSecond = !tables.levels.empty() && tables.levels.back().id == board.levelId;
  const int layoutId = board.levelId + (isSecond ? kSecondLayoutOffset : 0);
  const auto [entry, added] = tables.layouts.try_emplace(layoutId, MakeLayout(shape->second, board));
  if (!added) throw std::invalid_argument(fmt::format("there is already a level {}", board.levelId));
  const M3LevelLayout& layout = entry->second;

  TableLevelConfig& level = isSecond ? tables.levels.back() : tables.levels.emplace_back();
  level.id = board.levelId;
  level.note = board.shape;
  (isSecond ? level.layout2 : level.layout) = layoutId;
  (isSecond ? level.difficultyLevel2 : level.difficultyLevel) = kOwnDifficulty;
  // An eased level is dealt by the simple generator, which would deal over its coins and keys.
  (isSecond ? level.difficultyLevelLow2 : level.difficultyLevelLow) = board.HasBonus() ? "" : kEasing;
  (isSecond ? level.bonusGenLayer2 : level.bonusGenLayer) = BonusLayers(board, layout);
  (isSecond ? level.bonusGenCfg2 : level.bonusGenCfg) = BonusText(board);
  if (board.time > 0) {
    level.type = kTimedLevel;
    level.time = board.time;
  }

  for (int stepsDown = board.steps; stepsDown >= 0; --stepsDown) {
    tables.difficulties.push_back(DifficultyRow(board, layoutId, layout.totalCellAmount, stepsDown));
  }
  const auto faults = FindFaults(layout, tables.difficulties.back(), GenBonusLayerData::Create(&level, isSecond));
  if (!faults.empty()) throw std::invalid_argument(Strings::Join(faults, "; "));
}

}  // namespace

void ReadLevels(std::string_view text, const Shapes& shapes, LevelTables& tables) {
  int lineNumber = 0;
  for (const std::string& line : Strings::Split(text, '\n')) {
    ++lineNumber;
    if (Strings::Trim(line).empty() || line.starts_with('#')) continue;
    try {
      AddBoard(ReadBoard(line), shapes, tables);
    } catch (const std::invalid_argument& fault) {
      throw SourceError(lineNumber, fault.what());
    }
  }
}

}  // namespace velmora::levels
