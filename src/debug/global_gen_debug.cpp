/*
 * Parses debug settings given as text and draws random counts from them. The Init methods replace
 * what an earlier text set, and the draws use the lists as the last text left them. A part that is
 * no number counts as 0 and is not refused.
 */
#include "debug/global_gen_debug.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/core/strings.h"

namespace velmora {

// Separators inside a number are dropped: "1,200" and "1 200" both read as 1200.
int GlobalGenDebug::Number(std::string_view text) {
  std::string digits;
  for (const char character : text) {
    if (character != ' ' && character != ',' && character != '\t') digits += character;
  }
  return Numbers::TryParseInt(digits).value_or(0);
}

void GlobalGenDebug::InitGenStrategy(std::string_view text) {
  constexpr int kHighest = static_cast<int>(GenStrategyEnum::LayerRandom2);
  GenStrategy = static_cast<GenStrategyEnum>(std::clamp(Number(text), 0, kHighest));
}

void GlobalGenDebug::InitLayerSameData(std::string_view text) {
  sameOfElements.clear();
  if (text.empty()) return;
  const auto parts = Strings::Split(text, ',');
  sameOfElements.push_back(Number(parts[0]));
  // Later numbers are dropped: "5,7,9" keeps 5 and 7.
  if (parts.size() > 1) sameOfElements.push_back(Number(parts[1]));
}

void GlobalGenDebug::InitLayerOfElements(std::string_view text) {
  layerOfElements.clear();
  if (text.empty()) {
    layerOfElements = Defaults();
    return;
  }
  const auto pair = [this](std::string_view part) {
    const auto fields = Strings::Split(part, ',');
    if (fields.size() >= 2) layerOfElements.push_back({Number(fields[0]), Number(fields[1])});
  };
  if (text.find('#') == std::string_view::npos && text.find(',') != std::string_view::npos) {
    pair(text);
    return;
  }
  for (const auto& part : Strings::Split(text, '#')) pair(part);
  // Empty when no part had two fields, as with "abc".
  if (layerOfElements.empty()) layerOfElements = Defaults();
}

int GlobalGenDebug::SameNumOfElements() const {
  if (sameOfElements.empty()) return 0;
  if (sameOfElements.size() == 1) return sameOfElements[0];
  return sameOfElements[Random::Range(0, static_cast<int>(sameOfElements.size()))];
}

int GlobalGenDebug::LayerOfElementCount() const {
  const int total = std::accumulate(layerOfElements.begin(), layerOfElements.end(), 0,
                                    [](int sum, const LayerOfElements& entry) { return sum + entry.Wight; });
  return LayerOfElementCountFor(Random::Range(0, total));
}

// Takes the weights off r until it is used up: with weights 10 and 20, 15 becomes 5 and then -15,
// which picks the second entry. An r beyond the total falls back to the first, and an empty list
// gives 0.
int GlobalGenDebug::LayerOfElementCountFor(int r) const {
  for (const LayerOfElements& entry : layerOfElements) {
    r -= entry.Wight;
    if (r <= 0) return entry.Count;
  }
  return layerOfElements.empty() ? 0 : layerOfElements.front().Count;
}

}  // namespace velmora
