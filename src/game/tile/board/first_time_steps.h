#pragma once

#include <optional>

#include "proto/velmora_bi.enums.h"

namespace velmora {

// The analytics events of a new player's first levels. Each gives nothing for a moment that is not followed.
namespace FirstTimeSteps {

std::optional<GameEventType> Enter(int level);
std::optional<GameEventType> Click(int level, int clickNum);
std::optional<GameEventType> Match(int level, bool isLevelSecond, int matchCount);
// These three count the levels passed.
std::optional<GameEventType> Victory(int passed);
std::optional<GameEventType> BackHome(int passed);
std::optional<GameEventType> Continue(int passed);

}  // namespace FirstTimeSteps

}  // namespace velmora
