/*
 * Turns a held finger into a timeline of the current step: MouseDown finds the target under the
 * finger, and the target hides itself and asks the running level for its step. The level is looked
 * up at each use, so nothing is kept between levels.
 */
#include "modes/asmr/runtime/level_behaviours.h"

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/component_class.h"
#include "engine/scene/node.h"
#include "engine/timing/time.h"
#include "framework/utils/common_screen.h"
#include "modes/asmr/model/asmr_model.h"
#include "modes/asmr/runtime/asmr_level.h"

namespace velmora::ASMR {

void AdjustPadRoot::Awake() {
  if (CommonUtils::IsAtMost16By10()) OwnNode().SetLocalScale(Vec3(FitScale));
}

// Id 0 is a valid timeline. The object is hidden before the timeline starts, and also when there
// is no level or step to run it.
void OperateTarget_MoseDown::ExcuteTask() {
  if (TimeLineId < 0) return;
  ASMRLevel* level = Model::Instance().RunningLevel();
  OwnNode().SetActive(false);
  if (level && level->CurStepFacade()) level->CurStepFacade()->RunTimeLine(TimeLineId);
}

void MouseDown::Update() {
  totalTime += Time::DeltaTime();
  if (totalTime < interval || !Input::IsMouseHeld()) return;
  // Time also builds up while no finger is down, so a touch after a long pause casts at once. The
  // reset comes before the ray, so a miss costs a full interval too.
  totalTime = 0;
  ASMRLevel* level = Model::Instance().RunningLevel();
  const Ref<Camera> camera = level ? level->LevelCamera() : nullptr;
  if (!camera) return;
  const auto hit = Physics::Raycast(camera->ScreenPointToRay(Input::MousePosition()));
  if (!hit || !hit->collider) return;
  if (const Ref<OperateTarget> target = hit->collider->OwnNode().Get<OperateTarget>()) target->ExcuteTask();
}

void RegisterLevelBehaviours() {
  RegisterComponent<AdjustPadRoot>("AdjustPadRoot");
  RegisterComponent<OperateTarget>("OperateTarget");
  RegisterComponent<OperateTarget_MoseDown>("OperateTarget_MoseDown");
  RegisterComponent<MouseDown>("MouseDown");
}

}  // namespace velmora::ASMR
