#include "liveops/golfvs/golf_config.h"

namespace velmora {

void RegisterGolfVs() { RegisterConfigModule<GolfVSConfigManager>(); }

}  // namespace velmora
