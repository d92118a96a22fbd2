#include "liveops/airshiprace/airship_config.h"

namespace velmora {

void RegisterAirshipRace() { RegisterConfigModule<AirshipRaceConfigManager>(); }

}  // namespace velmora
