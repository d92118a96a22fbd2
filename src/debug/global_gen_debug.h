#pragma once

#include <string_view>
#include <vector>

#include "framework/core/manager.h"
#include "game/tile/dealing/generators/gen_difficulty_data.h"

namespace velmora {

// Settings for trying the tile dealer by hand: the strategy, how many tiles of a face a layer gets, and a weighted
// table of how many faces a layer gets. Nothing in the game reads them.
class GlobalGenDebug : public Manager<GlobalGenDebug> {
 public:
  // Kept within 0 and 3.
  void InitGenStrategy(std::string_view text);
  // The first two numbers of "a,b,...".
  void InitLayerSameData(std::string_view text);
  // "count,weight" or "count,weight#count,weight..."; the defaults when the text gives none.
  void InitLayerOfElements(std::string_view text);

  int SameNumOfElements() const;
  int LayerOfElementCount() const;
  // The weighted pick for a draw r from 0 up to the total of the weights.
  int LayerOfElementCountFor(int r) const;

  GenStrategyEnum GenStrategy = GenStrategyEnum::Default;
  std::vector<int> sameOfElements;
  std::vector<LayerOfElements> layerOfElements = Defaults();

 protected:
  void Awake() override { GenStrategy = GenStrategyEnum::LayerRandom2; }

 private:
  static std::vector<LayerOfElements> Defaults() { return {{5, 50}, {6, 60}, {7, 80}}; }
  // Signs, blanks and thousands separators are allowed; anything else counts as 0.
  static int Number(std::string_view text);
};

}  // namespace velmora
