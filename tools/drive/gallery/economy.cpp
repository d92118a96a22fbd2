#include "drive/gallery/exhibits.h"
#include "economy/rewards/common_get_reward_controller.h"

namespace velmora {

void AddEconomyExhibits(Gallery& gallery) {
  gallery.AddAlone("economy-CommonGetReward",
                   [](Driver&) { CommonGetRewardController::Show(ResData::ParseList("101,250;1,2;302,1800")); });
}

}  // namespace velmora
