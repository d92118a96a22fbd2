#pragma once

#include "engine/core/callback.h"

namespace velmora {

// Raises the interface's touch block while a video starts, and gives the video's answer back with the block's end in
// it: the block comes down at that answer, or after `seconds` of real time if that is sooner.
Action<bool> AddTouchBlockUntilAnswer(float seconds, Action<bool> answer);

}  // namespace velmora
