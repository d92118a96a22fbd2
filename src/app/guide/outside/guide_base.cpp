/*
 * Drives a guide through its steps and owns the mask, dialogue, tip and arrows that the steps
 * share. StartNewGuide leads through OnGuideBegan to ActionStep, which makes an executor for the
 * step; Advance, called on each update, moves on once that executor is finished, and past the last
 * step OnGuideEnd reports, saves and resets. CreateWidgets must run before the rest, because Reset
 * and the mask calls use the widgets unchecked.
 */
#include "app/guide/outside/guide_base.h"

#include "assets/resources_manager.h"
#include "engine/core/log.h"
#include "engine/layout/layout.h"
#include "framework/events/event_dispatcher.h"
#include "ui/triplematch/ui_window_for_rc_only.h"
#include "ui/windows/ui_root.h"

namespace velmora::OutsideGuide {
namespace {

template <class Widget>
Ref<Widget> MakeHidden(const std::string& name) {
  const auto layout =
      ResourcesManager::Instance().LoadResource<Layout>("ZoderurAzedozo/RcSystem/Guide/Prefabs/" + name);
  if (!layout) throw EngineError("{} prefab is null,cannot Instantiate", name);
  return layout->InstantiateInactive(UIRoot::Instance().mRoot)->template GetOrAdd<Widget>();
}

}  // namespace

void GuideRunner::CreateWidgets(Component* self) {
  GuideMaskComponent = MakeHidden<GuideMask>("GuideMask");
  GuideMaskComponent->OnTouchMaskEvent = Guard(self, [this](const MaskTouch& touch) { OnTouchMaskEvent(touch); });
  GuideNpcSayComponent = MakeHidden<GuideNpcSay>("GuideNpcSay");
  GuideTipComponent = MakeHidden<GuideTip>("GuideTip");
  EventDispatcher::Instance().AddEventListener(GuideEvent::kName, Guard(self, [this](const BaseEvent& event) {
                                                 if (_listening) OnGameEvent(event);
                                               }));
}

void GuideRunner::Release() {
  _listening = false;
  _guideGroups.clear();
  CurrentGuideSteps.clear();
  Reset();
}

void GuideRunner::Reset() {
  // The exchange lifts the hold on the lobby only if a guide was running, so repeated resets do
  // not lift it again.
  if (std::exchange(IsRunning, false)) lobbyTasks->ChangeChokeTaskEvent(false);
  GuideStepExecutor = nullptr;
  HideArrow();
  GuideMaskComponent->Hide();
  GuideNpcSayComponent->Hide();
  if (GuideSkipComponent) GuideSkipComponent->Hide();
  GuideTipComponent->Hide();
  TriggerEventData = nullptr;
  CurrentGuideId = CurrentStepId = 0;
}

void GuideRunner::AddGuideGroup(int groupId) {
  if (std::ranges::count(_guideGroups, groupId) == 0) _guideGroups.push_back(groupId);
}

// Moves the group to the end: with groups 1, 2, 3, a call for 1 leaves 2, 3, 1.
void GuideRunner::ExecutorGuide(int groupId) {
  RemoveGuide(groupId);
  AddGuideGroup(groupId);
}

void GuideRunner::CheckCanDoGuide() {
  // A copy, since a guide that starts may take its group off the list.
  for (const int groupId : std::vector(_guideGroups)) {
    if (!GetGuideState(groupId)) return;
  }
}

void GuideRunner::StartNewGuide(int guideId, Rows<GuideStep> steps, bool isShowTip) {
  if (!OpenGuide) return;
  CurrentGuideId = guideId;
  if (!AddGuideCount(guideId)) return;
  CurrentGuideSteps = std::move(steps);
  OnGuideBegan(isShowTip);
}

void GuideRunner::OnGuideBegan(bool isShowTip) {
  MakePause = false;
  IsRunning = true;
  CurrentStepId = 0;
  if (GuideSkipComponent) GuideSkipComponent->Show();
  if (isShowTip) GuideTipComponent->Show();
  lobbyTasks->ChangeChokeTaskEvent(true);
  // Comes last because it may end the guide at once: with no steps it goes straight to OnGuideEnd,
  // whose Reset has to undo the flag and the hold set above.
  ActionStep();
}

void GuideRunner::ActionStep() { CurrentStepId < std::ssize(CurrentGuideSteps) ? InitExecutor() : OnGuideEnd(); }

// Takes at most one step per call. The old executor is told of its end while CurrentStepId still
// points at its step; with three steps, the index reaching 3 ends the guide.
void GuideRunner::Advance() {
  if (!IsRunning || !CheckStepCanContinue()) return;
  GuideStepExecutor->OnStepEnded();
  ++CurrentStepId;
  ActionStep();
}

// Only marks the step; Advance does the moving on, so a caller inside the executor does not have
// it replaced under it.
void GuideRunner::CompleteStep() {
  if (GuideStepExecutor) GuideStepExecutor->IsStepFinished = true;
}

// Reset comes last, since it zeroes CurrentGuideId and drops the trigger and the executor. The
// local copy keeps the trigger alive while its action runs.
void GuideRunner::OnGuideEnd() {
  if (const auto trigger = TriggerEventData) trigger->EndAction();
  EventDispatcher::Instance().DispatchEvent(GuideEvent(GuideEvent::kGuideFinished, CurrentGuideId));
  SaveGuide(0);
  Reset();
}

// Here and below the executor is held, since it may end the guide.
void GuideRunner::OnGameEvent(const BaseEvent& event) {
  const auto executor = GuideStepExecutor;
  const auto* guideEvent = event.TryAs<GuideEvent>();
  if (executor && guideEvent) executor->OnGameEvent(guideEvent->GuideEventType, guideEvent->ParamId);
}

void GuideRunner::OnTouchMaskEvent(const MaskTouch& touch) {
  if (const auto executor = GuideStepExecutor) executor->OnTouchMaskEvent(touch);
}

void GuideRunner::InitMask(const WardellGuideStepData& data) {
  // Hiding also releases the targets that earlier steps lifted.
  data.step->HasMask ? GuideMaskComponent->ChangeTarget(data.uiCenterPos, *data.step) : GuideMaskComponent->Hide();
}

void GuideRunner::InitArrow(const WardellGuideStepData& data) {
  const GuideStep& step = *data.step;
  const auto& targets = data.uiCenterPos;
  if (step.ArrowType.empty()) return HideArrow();
  // A drag uses one arrow that goes from the first target to the second, and none if there are
  // fewer than two. Other steps get an arrow for each target whose type is not None.
  if (step.IsDrag) {
    if (targets.size() >= 2) IdleArrow()->PointToTarget(targets[0], targets[1]);
    return;
  }
  for (size_t i = 0; i < targets.size(); ++i) {
    const auto type = static_cast<GuideArrowType>(EntryOr(step.ArrowType, i));
    if (type != GuideArrowType::None)
      IdleArrow()->PointTo(targets[i], ParseOffset(EntryOr(step.FingerPos, i)), type, EntryOr(step.ArrowParam, i));
  }
}

// Arrows are hidden rather than destroyed, so the list grows only when all of them are in use.
Ref<GuideArrow> GuideRunner::IdleArrow() {
  const auto idle = std::ranges::find_if(_arrows, [](const auto& arrow) { return !arrow->IsShow(); });
  return idle != _arrows.end() ? *idle : _arrows.emplace_back(MakeHidden<GuideArrow>("GuideArrow"));
}

void GuideRunner::HideArrow() {
  for (const Ref<GuideArrow>& arrow : _arrows) arrow->Hide();
}

}  // namespace velmora::OutsideGuide
