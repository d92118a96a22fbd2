#pragma once

#include <map>

#include "engine/scene/rect_transform.h"
#include "framework/core/manager.h"

namespace velmora {

class Animator;

enum class AnimKey { Main_Top, Main_Bottom, Main_Group, SMMain_Group, Der_Select, BackTileHomeBtn, HomeButtonPar };

struct AnimStruct {
  Ref<Node> animGameObj;
  float moveTime = 0.3f;
  // Anchored, when shown and when hidden.
  Vec2 initPositon{0};
  Vec2 endPosition{0};
  // As last asked for.
  bool isShow = true;
  bool isAnimator = false;
  Ref<Animator> animator;
};

// Moves whole groups of the lobby in and out of sight, by a slide or by their own "appear" and "disappear".
class AnimControlManager : public Manager<AnimControlManager> {
 public:
  static constexpr float kMoveSeconds = 0.3f;

  // The node stands where it is to be shown. A key that is registered keeps its record. Null without a node.
  const AnimStruct* InitAnimControl(AnimKey animKey, Node* animObj, float moveTime = kMoveSeconds,
                                    bool isAnimator = false);
  // A slide that is interrupted never calls back, and an animator's group is never immediate.
  void AnimShow(AnimKey animKey, bool isShow, bool isImmediately = false, Action<> endCall = {});
  bool IsShow(AnimKey animKey) const;
  void RemoveAnim(AnimKey animKey) { _animControlDatas.erase(animKey); }
  void Destory() { _animControlDatas.clear(); }

 private:
  std::map<AnimKey, AnimStruct> _animControlDatas;
};

}  // namespace velmora
