/*
 * Begins a step by playing its voice, running its action and gathering its targets for display,
 * and offers the checks that decide when it may finish.
 */
#include "app/guide/outside/guide_step_excutor.h"

#include "engine/core/numbers.h"
#include "engine/timing/time.h"
#include "ui/audio/audio_manager.h"

namespace velmora::OutsideGuide {

void GuideStepExcutor::OnStepBegan() {
  SendBiEventOnBegin();
  StartTimestamp = Time::Now();
  _display = {StepInfo, {}};
  // A step that cannot continue is left with an empty display and no targets looked up.
  if (!IsGuideCanContinue()) return;
  if (!StepInfo->Voice.empty()) AudioManager::Instance().PlaySound(StepInfo->Voice);
  ExecutorAction();

  datas = FindTarget(StepInfo->TargetType, StepInfo->TargetParam);
  for (size_t i = 0; i < datas.size(); ++i) {
    datas[i].targetButtonAction();
    const Ref<Node> target = datas[i].target ? datas[i].target : datas[i].eventTarget();
    if (!target) continue;
    if (EntryOr(StepInfo->HoleType, i) == static_cast<int>(GuideMaskType::ChangeOrder)) GuideTarget::Create(target);
    _display.uiCenterPos.push_back(target);
  }
}

// The duration holds back only the two touch events, so a tap cannot end such a step too early.
bool GuideStepExcutor::IfPassDuration(std::string_view finishEvent, float duration) const {
  if (finishEvent != "TouchAny" && finishEvent != "TouchHole") return true;
  return Time::Now() - StartTimestamp >= duration;
}

// Type 0 accepts any id; otherwise "7" matches only 7.
bool GuideStepExcutor::GetEventState(int finishType, std::string_view finishParam, int paramId) const {
  return finishType == 0 || Numbers::TryParseInt(finishParam) == paramId;
}

}  // namespace velmora::OutsideGuide
