#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/guide/outside/guide_mask.h"

namespace velmora::OutsideGuide {

// One target of a step.
struct GuideStepData {
  Ref<Node> target = {};
  // Asked when `target` is empty.
  Callback<Ref<Node>()> eventTarget = {};
  // Runs as the step begins.
  Action<> targetButtonAction = {};
  Action<> eventAction = {};
};

// What the mask and the pointers show of a step.
struct WardellGuideStepData {
  RowPtr<GuideStep> step;
  std::vector<Ref<Node>> uiCenterPos;
};

// Runs one step of a guide. Its manager asks it every frame whether it is finished.
class GuideStepExcutor {
 public:
  virtual ~GuideStepExcutor() = default;

  virtual void OnStepBegan();
  virtual bool IsFinished() = 0;
  virtual void OnStepEnded() { SendBiEventOnEnd(); }
  virtual void OnTouchMaskEvent(const MaskTouch& touch) = 0;
  virtual void OnGameEvent(const std::string& eventType, int paramId) = 0;

  // Only the events "TouchAny" and "TouchHole" have to wait.
  virtual bool IfPassDuration(std::string_view finishEvent, float duration) const;
  virtual bool GetEventState(int finishType, std::string_view finishParam, int paramId) const;
  // The targets that were found as the step began.
  const WardellGuideStepData& Display() const { return _display; }

  RowPtr<GuideStep> StepInfo;
  bool IsStepFinished = false;

 protected:
  virtual bool IsGuideCanContinue() { return true; }
  virtual void ExecutorAction() = 0;
  virtual std::vector<GuideStepData> FindTarget(const std::vector<int>& types,
                                                const std::vector<std::string>& params) = 0;
  virtual void SendBiEventOnBegin() = 0;
  virtual void SendBiEventOnEnd() = 0;

  std::vector<GuideStepData> datas;
  float StartTimestamp = 0;

 private:
  WardellGuideStepData _display;
};

}  // namespace velmora::OutsideGuide
