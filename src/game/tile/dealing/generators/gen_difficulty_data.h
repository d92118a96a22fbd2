#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "configs/levels/difficulty.h"
#include "engine/data/enum_names.h"

namespace velmora {

NAMED_ENUM(GenStrategyEnum, Default, Random, LayerRandom, LayerRandom2, LayerRandomLockN, LayerRandom2LockN, Simple,
           FlowerDungeon, Simple_New);

// A number of kinds for one layer, and how likely it is.
struct LayerOfElements {
  int Count = 0;
  int Wight = 0;

  bool operator==(const LayerOfElements&) const = default;
};

// The numbers for one deal, drawn from the candidates of a difficulty row. A level with a fixed random state depends on
// the order of those draws.
struct GenDifficultyData {
  static GenDifficultyData Create(const TableDynamicDifficulty& row);
  // For a level that has eased past its rows: the more it was failed, the more of it comes as ready triples.
  static GenDifficultyData CreateFallback(const TableDynamicDifficulty& nearest, std::optional<LevelDiffLow> easing,
                                          int failures);
  // For a layout without rows.
  static GenDifficultyData CreateDefault(int tileCount);

  // "kinds,weight#kinds,weight"
  void InitLayerOfElements(std::string_view data);
  // "count,count"
  void InitLayerSameData(std::string_view data);
  // "face,face#face,face"
  void InitLayerOfTiles(std::string_view layerOfTilesConfig);

  // Each call draws: how many kinds a layer has, and how many of them it shares with the one above.
  int LayerOfElementCount() const;
  int SameNumOfElements() const;

  int DiffLevel = 0;
  int DiffDataId = 0;
  GenStrategyEnum GenStrategy = GenStrategyEnum::Simple;
  // Kinds of face.
  int NumberOfCards = 0;
  // For a dungeon: the tiles of each kind.
  std::vector<int> GenStrategyData;

  std::vector<LayerOfElements> LayerElements;
  std::vector<int> SameOfElements;
  // Faces given outright, a list for each layer.
  std::vector<std::vector<int>> LayerOfTiles;

  // The phases of a simulated play: the algorithm of each, and the percentage of the tiles at which it starts.
  std::vector<int> AlgorithmType;
  std::vector<int> AlgorithmStartPercent;
  // The share of the play that comes as ready triples.
  float TileAlgorithm = 0;
  // What a waiting kind's weight gains with each triple, and for how many triples a cleared kind rests.
  int MapTileWeight = 0;
  int TileRepeatInteral = 0;
  // The chance of taking the topmost tile, and what it gains each time that it is not taken.
  float LowestTileRatio = 0;
  float LowestTileWeight = 0;
  // From which share of the play on, and how often, the tray may be made to overflow.
  float MatchedRatio = 0;
  int ReachedEightTime = 0;
  int ReachedNineTime = 0;
  int TrapModel = 0;
  float BoxTileWeight = 0;
};

// The steps of difficulty that so many failures take off.
int StepsEased(const LevelDiffLow& rule, int failures, int extraFailuresNeeded);

// A row's values for the player's test group; a list of candidates gives one at random.
namespace TableDynamicDifficultyExpansion {

int RandomValueInt(const std::vector<int>& candidates);
float RandomValueFloat(const std::vector<int>& hundredths);

float GetTileAlgorithm(const TableDynamicDifficulty& row);
int GetTileMapWeight(const TableDynamicDifficulty& row);
int GetTileRepeatInteral(const TableDynamicDifficulty& row);
float GetLowestTileRatio(const TableDynamicDifficulty& row);
float GetLowestTileWeight(const TableDynamicDifficulty& row);
float GetMatchedRatio(const TableDynamicDifficulty& row);
int GetReachedEightTime(const TableDynamicDifficulty& row);
int GetReachedNineTime(const TableDynamicDifficulty& row);
int GetTrapModel(const TableDynamicDifficulty& row);
float GetBoxTileWeight(const TableDynamicDifficulty& row);
float GetAlgorithmAddition(const TableDynamicDifficulty& row);
float GetAlgorithmMaxLimit(const TableDynamicDifficulty& row);
std::vector<int> GetAlgorithmType(const TableDynamicDifficulty& row);
std::vector<int> GetAlgorithmStartPercent(const TableDynamicDifficulty& row);

}  // namespace TableDynamicDifficultyExpansion
}  // namespace velmora
