#pragma once

#include "engine/routines/routine.h"
#include "engine/tweens/tween.h"

// The pops of windows and buttons, and work put off until later.
namespace velmora::CommonUtils {

// Grows from nothing, a little too far. With `adjustPad` it ends smaller on a tablet.
void TweenOpen(Node* node, bool adjustPad);
void TweenOpen(Node* node);
void TweenClose(Node* node, Action<> callback);
void TweenBuyBoost(Node* node);
// The timer is a tween of the node's scale to 1, so it dies with the node.
void TransformDelayWork(Node* node, float delayTime, Action<> action);

// An exception from the callback is reported and goes no further.
Tween DelayedCall(float delay, Action<> callback, bool ignoreTimeScale = true);
// Without an action both end at once.
Routine DelayWork(float delayTime, Action<> action);
// After that many ends of frames.
Routine DelayWorkFrame(int delayFrame, Action<> action);

}  // namespace velmora::CommonUtils
