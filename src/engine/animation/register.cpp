#include "engine/animation/register.h"

#include "engine/animation/animator.h"
#include "engine/animation/figure.h"
#include "engine/scene/engine.h"

namespace velmora {

void RegisterAnimationComponents() {
  RegisterComponents<Animator, Figure>();
  Engine::Instance().AddSystem(FramePhase::Animators, &Playback::AdvanceAll);
  Engine::Instance().AddSystem(FramePhase::Layout, &Playback::ShowLateStarters);
}

}  // namespace velmora
