/*
 * Raises the touch block and lets a real-time timer and the returned callback compete to lower it,
 * with one shared flag that makes the later of them leave the block alone.
 */
#include "ui/windows/touch_block.h"

#include <memory>
#include <utility>

#include "engine/routines/routine.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

// Once for each raising, by whichever comes first.
void LowerTouchBlock(bool& up) {
  if (std::exchange(up, false) && UIRoot::HasInstance()) UIRoot::Instance().RemoveTouchBlock();
}

Routine LowerTouchBlockAfter(float seconds, std::shared_ptr<bool> up) {
  co_await RealSeconds(seconds);
  LowerTouchBlock(*up);
}

}  // namespace

Action<bool> AddTouchBlockUntilAnswer(float seconds, Action<bool> answer) {
  UIRoot::Instance().AddTouchBlock();
  auto up = std::make_shared<bool>(true);
  StartGlobalRoutine(LowerTouchBlockAfter(seconds, up));
  // An answer that comes after the timer still reaches the caller.
  return [up, answer = std::move(answer)](bool watched) {
    LowerTouchBlock(*up);
    if (answer) answer(watched);
  };
}

}  // namespace velmora
