#pragma once

#include "engine/scene/component.h"

// Behaviours that a care level's objects carry in their layouts.
namespace velmora::ASMR {

// Marks the camera of a care level.
class ASMRCanmera : public Component {};

// Shows its object smaller on a tablet-shaped screen.
class AdjustPadRoot : public Component {
 public:
  FIELDS(AdjustPadRoot, FitScale);

  float FitScale = 0.5f;

 protected:
  void Awake() override;
};

// An object that a finger held on it can set off.
class OperateTarget : public Component {
 public:
  virtual void ExcuteTask() {}
};

// Runs a timeline of the running level when set off, and hides itself. A negative id does nothing.
class OperateTarget_MoseDown : public OperateTarget {
 public:
  FIELDS(OperateTarget_MoseDown, TimeLineId);

  void ExcuteTask() override;

  int TimeLineId = 0;
};

// While a finger is held, casts a ray through it from the level's camera once every `interval` seconds, and sets off
// the first target that it meets.
class MouseDown : public Component {
 public:
  FIELDS(MouseDown, interval, totalTime);

  float interval = 1;
  float totalTime = 0;

 protected:
  void Update() override;
};

void RegisterLevelBehaviours();

}  // namespace velmora::ASMR
