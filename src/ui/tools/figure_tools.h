#pragma once

#include <string>

#include "engine/animation/figure.h"

namespace velmora {

// A figure that, unless it is `immediate`, stands still until StartExecute.
class SkeletonGraphicEx : public Figure {
 public:
  DERIVED_FIELDS(SkeletonGraphicEx, Figure, immediate);

  void StartExecute() { Figure::Awake(); }

  bool immediate = true;

 protected:
  void Awake() override;
};

// Plays the animation of the node's figure that has the given number, so that a clip can switch it.
class SpineAnimationChange : public Component {
 public:
  FIELDS(SpineAnimationChange, AnimationIndex_Int, AnimationLoop_Bool);

  const std::string& PlayName() const { return _playName; }

  int AnimationIndex_Int = 0;
  bool AnimationLoop_Bool = false;

 protected:
  void OnEnable() override { Play(/*afresh=*/true); }

 private:
  void Update() override;
  void Play(bool afresh);

  int _playedIndex = -1;
  std::string _playName;
};

}  // namespace velmora
