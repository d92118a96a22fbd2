/*
 * Pops nodes with scale tweens and runs work after a delay. Opening and closing share Pop, which
 * sets the starting scale at once and then queues an overshoot and a return. Delayed work is
 * either a tween with a callback or a routine that waits and then calls its action.
 */
#include "framework/utils/common_tweens.h"

#include "framework/core/debug_util.h"
#include "framework/utils/common_screen.h"

namespace velmora::CommonUtils {
namespace {

constexpr float kOvershoot = 1.1f;
constexpr float kGrowSeconds = 0.15f;
constexpr float kSettleSeconds = 0.1f;

Tween Pop(Node* node, float from, float to, float growSeconds, float settleSeconds) {
  node->SetLocalScale(from);
  return Tweens::Sequence()
      .Append(Tweens::Scale(node, kOvershoot * to, growSeconds))
      .Append(Tweens::Scale(node, to, settleSeconds));
}

}  // namespace

void TweenOpen(Node* node, bool adjustPad) {
  constexpr float kPadScale = 0.83f;
  // On a tablet the pop peaks at 1.1 * 0.83 = 0.913 and settles at 0.83.
  Pop(node, 0, adjustPad && IsAtMost16By10() ? kPadScale : 1, kGrowSeconds, kSettleSeconds);
}

void TweenOpen(Node* node) {
  constexpr float kSlowGrowSeconds = 0.16f;
  constexpr float kQuickSettleSeconds = 0.08f;
  Pop(node, 0, 1, kSlowGrowSeconds, kQuickSettleSeconds);
}

void TweenClose(Node* node, Action<> callback) {
  // Also when the pop is cut short, as a change of scene does to every tween: else a window that waits for it to close
  // would stay, faded out, over everything.
  Pop(node, 1, 1, kGrowSeconds, kSettleSeconds).OnKill(std::move(callback));
}

void TweenBuyBoost(Node* node) {
  constexpr float kSwell = 1.2f;
  constexpr float kSeconds = 0.2f;
  // The return to 1 is created when the swell completes, so that two tweens do not pull at the
  // scale together.
  Tweens::Scale(node, kSwell, kSeconds).OnComplete(Guard(node, [node] { Tweens::Scale(node, 1.f, kSeconds); }));
}

void TransformDelayWork(Node* node, float delayTime, Action<> action) {
  // The scale tween is the clock, so a node at another scale drifts to 1 during the wait.
  Tweens::Scale(node, 1.f, delayTime).OnComplete(std::move(action));
}

Tween DelayedCall(float delay, Action<> callback, bool ignoreTimeScale) {
  // The wrapper has to own the callback, because it runs after this call has returned.
  const auto guarded = [callback = std::move(callback)] {
    try {
      callback();
    } catch (const std::exception& error) {
      DebugUtil::ReportException("DelayedCall Exception: ", error);
    }
  };
  return Tweens::DelayedCall(delay, guarded, ignoreTimeScale);
}

Routine DelayWork(float delayTime, Action<> action) {
  if (!action) co_return;
  co_await Seconds(delayTime);
  action();
}

Routine DelayWorkFrame(int delayFrame, Action<> action) {
  if (!action) co_return;
  // A count of 0 or less skips the loop, and the action runs without waiting for a frame to end.
  for (int frame = 0; frame < delayFrame; ++frame) co_await EndOfFrame();
  action();
}

}  // namespace velmora::CommonUtils
