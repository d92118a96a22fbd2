#pragma once

#include <string>
#include <string_view>

#include "engine/routines/routine.h"

namespace velmora {

class Animator;

namespace CommonUtils {

// In seconds; zero when there is no such clip.
float GetAnimTime(Animator* animator, std::string_view playAnimName);
// Zero unless that state is playing now.
float GetAnimationClipLength(Animator* animator, std::string_view stateName);

// Plays a state, waits for its length (a second, if it has none), plays the end state if one is named, and calls back.
// "disappear" comes with the closing sound. Without an animator it calls back at once.
Routine PlayAnimation(Ref<Animator> animator, std::string playAnimName, std::string endAnimName = {},
                      Action<> onEnd = {}, bool isPlaySound = true);
// Waits for the clip's length times `timeScale`. Without an animator it does nothing at all.
Routine PlayAnimation(Ref<Animator> animator, std::string playAnimName, std::string endAnimName, Action<> onEnd,
                      float timeScale, bool isPlaySound);

}  // namespace CommonUtils
}  // namespace velmora
