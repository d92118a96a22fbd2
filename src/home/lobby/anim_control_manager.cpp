/*
 * Keeps one record per key with the shown and hidden positions of a group, and moves the group
 * between them on request. A group has to be registered before AnimShow can move it, and without a
 * record only the callback runs.
 */
#include "home/lobby/anim_control_manager.h"

#include <utility>

#include "engine/animation/animator.h"
#include "engine/tweens/tween.h"
#include "framework/core/coroutine_manager.h"
#include "ui/windows/common_animation.h"

namespace velmora {
namespace {

// These are absolute anchored heights, not offsets: a Main_Bottom group shown at (0, 40) hides at
// (0, -300). Other keys get their shown height back, so a slide leaves them in place.
float HiddenY(AnimKey key, float shownY) {
  switch (key) {
    case AnimKey::Main_Top: return 200;
    case AnimKey::Main_Bottom: return -300;
    case AnimKey::Der_Select: return -275;
    case AnimKey::BackTileHomeBtn: return 350;
    case AnimKey::HomeButtonPar: return -650;
    default: return shownY;
  }
}

}  // namespace

const AnimStruct* AnimControlManager::InitAnimControl(AnimKey animKey, Node* animObj, float moveTime, bool isAnimator) {
  if (!animObj) return nullptr;
  const Vec2 shown = animObj->GetRect()->AnchoredPosition();
  const AnimStruct group{.animGameObj = animObj,
                         .moveTime = moveTime,
                         .initPositon = shown,
                         .endPosition = {shown.x, HiddenY(animKey, shown.y)},
                         .isAnimator = isAnimator,
                         .animator = isAnimator ? animObj->Get<Animator>() : nullptr};
  // To give a key another node, remove its record first; otherwise the old one is returned.
  return &_animControlDatas.try_emplace(animKey, group).first->second;
}

void AnimControlManager::AnimShow(AnimKey animKey, bool isShow, bool isImmediately, Action<> endCall) {
  const auto found = _animControlDatas.find(animKey);
  if (found == _animControlDatas.end() || !found->second.animGameObj) return endCall();
  const bool wasShown = std::exchange(found->second.isShow, isShow);
  const AnimStruct group = found->second;
  // Stops a slide still under way, so that two tweens do not pull the same node.
  Tweens::Kill(group.animGameObj);

  if (group.isAnimator) {
    const char* state = isShow ? "appear" : "disappear";
    CoroutineManager::Run(CommonUtils::PlayAnimation(group.animator, state, "", std::move(endCall)));
    // A group that is away already must not come back in order to leave again.
    if (group.animator && !isShow && !wasShown) group.animator->Play(state, 1);
    return;
  }
  const Vec2 target = isShow ? group.initPositon : group.endPosition;
  if (isImmediately) {
    group.animGameObj->GetRect()->SetAnchoredPosition(target);
    return endCall();
  }
  // The time is the same for any distance, so a group turned back halfway moves more slowly.
  Tweens::AnchorMove(group.animGameObj, target, group.moveTime).SetEase(Ease::Linear).OnComplete(std::move(endCall));
}

bool AnimControlManager::IsShow(AnimKey animKey) const {
  const auto found = _animControlDatas.find(animKey);
  // Tells what was last requested, even while the group is still moving. An unregistered key
  // counts as hidden.
  return found != _animControlDatas.end() && found->second.isShow;
}

}  // namespace velmora
