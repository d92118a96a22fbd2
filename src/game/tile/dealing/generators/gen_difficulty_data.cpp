/*
 * Turns a difficulty row into the numbers for one deal. Each value passes through Column, which
 * picks the row's A or B variant by the player's barrier test group, and lists of candidates are
 * then narrowed to one random pick. Create and CreateFallback share FixedPart and DrawWeights but
 * differ in what they draw around them, while CreateDefault needs no row. The Init methods parse
 * the text columns, and LayerOfElementCount and SameNumOfElements draw from the parsed lists
 * later, during the deal.
 */
#include "game/tile/dealing/generators/gen_difficulty_data.h"

#include <algorithm>

#include "engine/core/strings.h"
#include "framework/utils/random_picks.h"
#include "framework/utils/string_utils.h"
#include "game/tile/core/global_ab_test.h"

namespace velmora {
namespace TableDynamicDifficultyExpansion {
namespace {

using Row = TableDynamicDifficulty;

// Returns a reference to one of its arguments, so both must outlive the use of the result. The
// getters pass fields of the row, which do.
template <class T>
const T& Column(const T& a, const T& b) {
  return GlobalABTest::Instance().LevelBarrierAbtestGroup == 1 ? b : a;
}

int Whole(const std::vector<int>& a, const std::vector<int>& b) { return RandomValueInt(Column(a, b)); }
float Share(const std::vector<int>& a, const std::vector<int>& b) { return RandomValueFloat(Column(a, b)); }

std::vector<int> List(const std::string& a, const std::string& b) {
  const std::string& text = Column(a, b);
  return text.empty() ? std::vector<int>() : CommonUtils::StringToIntList(text);
}

}  // namespace

int RandomValueInt(const std::vector<int>& candidates) { return IListExtensions::RandomPickOne(candidates); }
// The columns hold whole hundredths: a pick of 35 becomes 0.35.
float RandomValueFloat(const std::vector<int>& hundredths) { return RandomValueInt(hundredths) / 100.0f; }

float GetTileAlgorithm(const Row& row) { return Share(row.tileAlgorithm, row.tileAlgorithmB); }
int GetTileMapWeight(const Row& row) { return Whole(row.mapTileWeight, row.mapTileWeightB); }
int GetTileRepeatInteral(const Row& row) { return Whole(row.tileRepeatInteral, row.tileRepeatInteralB); }
float GetLowestTileRatio(const Row& row) { return Share(row.lowestTileRatio, row.lowestTileRatioB); }
float GetLowestTileWeight(const Row& row) { return Share(row.lowestTileWeight, row.lowestTileWeightB); }
float GetMatchedRatio(const Row& row) { return Share(row.matchedRatio, row.matchedRatioB); }
int GetReachedEightTime(const Row& row) { return Whole(row.reachedEightTime, row.reachedEightTimeB); }
int GetReachedNineTime(const Row& row) { return Column(row.reachedNineTime, row.reachedNineTimeB); }
int GetTrapModel(const Row& row) { return Column(row.trapModel, row.trapModelB); }
float GetBoxTileWeight(const Row& row) { return Share(row.boxTileWeight, row.boxTileWeightB); }
float GetAlgorithmAddition(const Row& row) { return Share(row.algorithmAddition, row.algorithmAdditionB); }
float GetAlgorithmMaxLimit(const Row& row) { return Share(row.algorithmMaxLimit, row.algorithmMaxLimitB); }
std::vector<int> GetAlgorithmType(const Row& row) { return List(row.AlgorithmType, row.AlgorithmTypeB); }

std::vector<int> GetAlgorithmStartPercent(const Row& row) {
  return List(row.AlgorithmStartPercent, row.AlgorithmStartPercentB);
}

}  // namespace TableDynamicDifficultyExpansion

namespace {

using namespace TableDynamicDifficultyExpansion;

// What a row gives without a draw.
GenDifficultyData FixedPart(const TableDynamicDifficulty& row) {
  GenDifficultyData data;
  data.InitLayerOfElements(row.layerOfElementCount);
  data.InitLayerSameData(row.sameOfLayerElements);
  data.InitLayerOfTiles(row.layerOfTilesConfig);
  data.NumberOfCards = row.numberOfCards;
  data.AlgorithmType = GetAlgorithmType(row);
  data.AlgorithmStartPercent = GetAlgorithmStartPercent(row);
  data.ReachedNineTime = GetReachedNineTime(row);
  data.TrapModel = GetTrapModel(row);
  return data;
}

// Both Create and CreateFallback make these four picks as one block, so a change of order here
// alters the seeded deals of both.
void DrawWeights(GenDifficultyData& data, const TableDynamicDifficulty& row) {
  data.MapTileWeight = GetTileMapWeight(row);
  data.TileRepeatInteral = GetTileRepeatInteral(row);
  data.LowestTileRatio = GetLowestTileRatio(row);
  data.LowestTileWeight = GetLowestTileWeight(row);
}

}  // namespace

GenDifficultyData GenDifficultyData::Create(const TableDynamicDifficulty& row) {
  GenDifficultyData data = FixedPart(row);
  // A strategy number outside the enum is pulled to its nearest end, so the result always names a
  // strategy that GeneratorFor knows.
  data.GenStrategy =
      std::clamp(static_cast<GenStrategyEnum>(row.genStrategy), GenStrategyEnum::Default, GenStrategyEnum::Simple_New);
  data.GenStrategyData = row.genStrategyData;
  data.DiffLevel = row.difficultyLevel;
  data.DiffDataId = row.id;
  data.TileAlgorithm = GetTileAlgorithm(row);
  DrawWeights(data, row);
  data.ReachedEightTime = GetReachedEightTime(row);
  data.MatchedRatio = GetMatchedRatio(row);
  data.BoxTileWeight = GetBoxTileWeight(row);
  return data;
}

GenDifficultyData GenDifficultyData::CreateFallback(const TableDynamicDifficulty& nearest,
                                                    std::optional<LevelDiffLow> easing, int failures) {
  GenDifficultyData data = FixedPart(nearest);
  // All three are picked even when there is no easing, so the later picks keep their place in the
  // random sequence either way.
  const float base = GetTileAlgorithm(nearest);
  const float addition = GetAlgorithmAddition(nearest);
  const float limit = GetAlgorithmMaxLimit(nearest);
  // The first addition comes at failNum itself. With base 0.4, addition 0.05, failNum 3 and 5
  // failures, the share is 0.4 + 0.05 * 3 = 0.55, unless the limit is lower.
  data.TileAlgorithm = easing ? std::min(base + addition * (failures - easing->failNum + 1), limit) : base;
  DrawWeights(data, nearest);
  // Picked before ReachedEightTime, the reverse of Create. Making the two methods alike would
  // change seeded deals.
  data.MatchedRatio = GetMatchedRatio(nearest);
  data.ReachedEightTime = GetReachedEightTime(nearest);
  data.BoxTileWeight = GetBoxTileWeight(nearest);
  return data;
}

// GenStrategy keeps its initial value, Simple. The number of kinds follows the size of the layout:
// 60 tiles give 10 kinds, 10 tiles are raised to 2 and 200 are cut to 20.
GenDifficultyData GenDifficultyData::CreateDefault(int tileCount) {
  constexpr int kTilesPerKind = 6;

  GenDifficultyData data;
  data.InitLayerOfElements("6");
  data.InitLayerSameData("0");
  data.TileAlgorithm = 0.5f;
  data.LowestTileRatio = 0.05f;
  data.LowestTileWeight = 0.05f;
  data.MapTileWeight = 10;
  data.TileRepeatInteral = 2;
  data.NumberOfCards = std::clamp(tileCount / kTilesPerKind, 2, 20);
  return data;
}

void GenDifficultyData::InitLayerOfElements(std::string_view data) {
  if (data.empty()) {
    // Without a setting, a layer has 5, 6 or 7 kinds, with the larger numbers more likely.
    LayerElements = {{5, 50}, {6, 60}, {7, 80}};
    return;
  }
  LayerElements.clear();
  for (const std::string& entry : Strings::Split(data, '#')) {
    const std::vector<int> numbers = CommonUtils::StringToIntList(entry);
    // An entry without a weight uses its count as the weight, so "5,50#6" gives {5, 50} and {6,
    // 6}.
    if (!numbers.empty()) LayerElements.push_back({numbers[0], numbers.size() > 1 ? numbers[1] : numbers[0]});
  }
}

void GenDifficultyData::InitLayerSameData(std::string_view data) {
  constexpr size_t kMostCandidates = 2;

  SameOfElements = data.empty() ? std::vector<int>() : CommonUtils::StringToIntList(data);
  // Cuts the list to its first two candidates and never lengthens it: "1,2,3" leaves 1 and 2, and
  // a single candidate stays alone.
  SameOfElements.resize(std::min(SameOfElements.size(), kMostCandidates));
}

void GenDifficultyData::InitLayerOfTiles(std::string_view layerOfTilesConfig) {
  LayerOfTiles.clear();
  for (const std::string& layer : Strings::SplitNonEmpty(layerOfTilesConfig, '#')) {
    LayerOfTiles.push_back(CommonUtils::StringToIntList(layer));
  }
}

int GenDifficultyData::LayerOfElementCount() const {
  if (LayerElements.empty()) return 0;
  int sum = 0;
  for (const LayerOfElements& entry : LayerElements) sum += entry.Wight;
  // The upper bound is excluded. With the weights 50, 60 and 80 the draw runs from 0 to 189: up to
  // 50 gives the first entry, 51 to 110 the second and the rest the third.
  int draw = Random::Range(0, sum);
  for (const LayerOfElements& entry : LayerElements) {
    draw -= entry.Wight;
    if (draw <= 0) return entry.Count;
  }
  return LayerElements.front().Count;
}

int GenDifficultyData::SameNumOfElements() const { return RandomValueInt(SameOfElements); }

// With failNum 3, one extra failure needed, perValue 2 and maxTimes 3, a step takes 4 failures.
// Then 3 failures ease nothing, 9 ease 2 * 2 = 4, and from 12 on the result stays at 6.
int StepsEased(const LevelDiffLow& rule, int failures, int extraFailuresNeeded) {
  const int failuresPerStep = rule.failNum + extraFailuresNeeded;
  if (failures < failuresPerStep || rule.maxTimes < 1) return 0;
  // A step that needs no failures grants the full maxTimes at once, which also avoids dividing by
  // zero.
  return rule.perValue * (failuresPerStep > 0 ? std::min(failures / failuresPerStep, rule.maxTimes) : rule.maxTimes);
}

}  // namespace velmora
