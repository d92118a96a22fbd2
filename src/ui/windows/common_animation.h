#pragma once

#include <string>
#include <string_view>

#include "engine/animation/animator.h"

namespace velmora {
namespace CommonUtils {

// The length of the clip of that name, or 0.
float GetAnimTime(Animator* animator, std::string_view playAnimName);
// The length of the state that is playing, if it has that name, or 0.
float GetAnimationClipLength(Animator* animator, std::string_view stateName);

// Plays a state and waits for its length (a second, if it has none), then plays the end state, if one is named, and
// calls back. Without an animator it calls back at once. The sound is that of a window's closing.
Routine PlayAnimation(Ref<Animator> animator, std::string playAnimName, std::string endAnimName = {},
                      Action<> onEnd = nullptr, bool isPlaySound = true);
// Waits for the clip's length times the scale. Without an animator it never calls back.
Routine PlayAnimation(Ref<Animator> animator, std::string playAnimName, std::string endAnimName, Action<> onEnd,
                      float timeScale, bool isPlaySound);

// Starts the node's figure on its first animation again, once, that many seconds in.
void ResetSpineAnim(Node* node, float time = 0);

}  // namespace CommonUtils

namespace ExtendMethods {

// Switches the animator and its node on and shows the state at once. The callback comes just before its end, unless
// the animator has moved on or been switched off by then. False, with nothing changed, when there is no such state.
bool Play(Animator* animator, std::string_view state, Action<Ref<Animator>> onComplete = nullptr);
bool Play(Animator* animator, std::string_view state, float normalized, Action<Ref<Animator>> onComplete = nullptr);
// Plays the default clip once, and then disables the animator. False when it has no clips.
bool PlayDefault(Animator* animator, Action<> onComplete = nullptr);
// Waits until the animator is gone or no longer playing.
Routine WaitPlay(Ref<Animator> animator, Action<> action);

}  // namespace ExtendMethods

namespace CommonUtils {

inline void JumpToAnimation(Animator* animator, std::string_view stateName, float normalizedTime) {
  Ref(animator)->Play(stateName, normalizedTime);
}

}  // namespace CommonUtils
}  // namespace velmora
