/*
 * Plays a named state on an animator, waits, and calls back. Both routines start through Begin,
 * which adds the closing sound, and finish through End. They differ in the wait: one falls back on
 * other lengths when the clip has none, the other scales the clip's length as it is.
 */
#include "ui/windows/play_animation.h"

#include "engine/animation/animator.h"
#include "ui/audio/audio_manager.h"
#include "ui/windows/window_kinds.h"

namespace velmora::CommonUtils {
namespace {

void Begin(Animator& animator, std::string_view state, bool isPlaySound) {
  animator.Play(state);
  if (isPlaySound && state == UIAnimationConst::DisAppear) AudioManager::Instance().PlaySound("sfx_pop_close");
}

void End(Animator* animator, std::string_view endState, const Action<>& onEnd) {
  // The animator is checked anew, since it may have gone during the wait; the callback runs in
  // either case.
  if (animator && !endState.empty()) animator->Play(endState);
  onEnd();
}

}  // namespace

float GetAnimTime(Animator* animator, std::string_view playAnimName) {
  return animator ? animator->ClipLength(playAnimName) : 0;
}

float GetAnimationClipLength(Animator* animator, std::string_view stateName) {
  return animator && animator->IsInState(stateName) ? animator->CurrentLength() : 0;
}

Routine PlayAnimation(Ref<Animator> animator, std::string playAnimName, std::string endAnimName, Action<> onEnd,
                      bool isPlaySound) {
  constexpr float kShortest = 0.001f;
  if (animator) {
    Begin(*animator, playAnimName, isPlaySound);
    if (playAnimName == UIAnimationConst::DisAppear) co_await NextFrame();
    float seconds = GetAnimTime(animator, playAnimName);
    // A clip shorter than a millisecond counts as none, and the current state's length is tried
    // before the full second.
    if (seconds < kShortest) seconds = GetAnimationClipLength(animator, playAnimName);
    co_await Seconds(seconds < kShortest ? 1 : seconds);
  }
  End(animator, endAnimName, onEnd);
}

Routine PlayAnimation(Ref<Animator> animator, std::string playAnimName, std::string endAnimName, Action<> onEnd,
                      float timeScale, bool isPlaySound) {
  if (!animator) co_return;
  Begin(*animator, playAnimName, isPlaySound);
  // A clip of 3 seconds with a scale of 0.5 calls back after 1.5.
  co_await Seconds(GetAnimTime(animator, playAnimName) * timeScale);
  End(animator, endAnimName, onEnd);
}

}  // namespace velmora::CommonUtils
