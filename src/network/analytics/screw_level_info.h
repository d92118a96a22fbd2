#pragma once

#include "network/analytics/ports.h"

namespace velmora {

namespace proto {
class BiEventVelmora_LevelInfo;
}

// The schema calls a screw a noil, a screw box a toolbox, a panel a board and a spare hole a grid.
void DescribeScrewLevel(const ScrewLevelReport& level, proto::BiEventVelmora_LevelInfo& info);

}  // namespace velmora
