#pragma once

#include "engine/data/enum_names.h"

namespace velmora {

// Where a reward along an activity's track stands: not reached yet, there to be claimed, or claimed.
NAMED_ENUM(RewardState, Lock, Claimable, Received);

}  // namespace velmora
