/*
 * Seeds the generator, builds a board from the layout, and passes its lists to the bonus step and
 * then to the generator chosen by the difficulty's strategy.
 */
#include "levels/trial.h"

#include <numeric>

#include "engine/core/random.h"
#include "game/tile/dealing/generators/gen_map_base.h"
#include "game/tile/dealing/tile_marks.h"

namespace velmora::levels {

BoardModel TrialBoard::Deal(int seed) const {
  Random::Seed(seed);
  BoardModel model(layout);
  const GenDifficultyData data = GenDifficultyData::Create(difficulty);
  std::vector<int> faces(data.NumberOfCards);
  // With four cards the faces are 1, 2, 3 and 4.
  std::iota(faces.begin(), faces.end(), 1);
  GenBonusLayer(bonus, model.layerList);
  GeneratorFor(data.GenStrategy)
      .GenMatch3Map({model.layerList, model.leftItemList, model.topItemList, faces, data, mapTileRatio, true});
  return model;
}

}  // namespace velmora::levels
