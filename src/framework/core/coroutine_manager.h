#pragma once

#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "framework/core/sub_system.h"

namespace velmora {

// Does nothing but host routines.
class MBCoroutine : public Component {};

// Runs routines for code that is not a component. They end when it is released.
class CoroutineManager : public GlobalSystem<CoroutineManager>, public IInitable {
 public:
  CoroutineManager();

  void Init() override;
  void Release() override;

  // An empty handle, and nothing runs, for an empty routine or after the release.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  // StartCoroutine on the published manager; before there is one, the engine itself hosts the routine.
  static RoutineHandle Run(Routine routine);

 private:
  Ref<Node> _node;
  Ref<MBCoroutine> _host;
};

}  // namespace velmora
