#include "liveops/streak/streak_config.h"

namespace velmora {

void RegisterStreakLadders() {
  RegisterConfigModule<StreakBallonConfigManager>();
  RegisterConfigModule<StreakSeabedConfigManager>();
}

}  // namespace velmora
