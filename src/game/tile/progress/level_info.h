#pragma once

#include "game/tile/progress/level_records.h"
#include "proto/velmora_bi.pb.h"

namespace velmora {
namespace M3GameHelper {

// The analytics record of a finished run.
proto::BiEventVelmora::LevelInfo GetLevelInfoBI(const LevelRuntimeVO& runtimeVO, const LevelResultVO& resultVO);

}  // namespace M3GameHelper
}  // namespace velmora
