#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/guide/outside/guide_step_excutor.h"
#include "framework/core/manager.h"
#include "framework/events/base_event.h"

namespace velmora::OutsideGuide {

class GuideEvent : public BaseEvent {
 public:
  static constexpr auto kName = "GUIDE_EVENT";
  static constexpr auto kGuideFinished = "GuideFinished";

  GuideEvent(std::string eventType, int id) : BaseEvent(kName), GuideEventType(std::move(eventType)), ParamId(id) {}

  std::string GuideEventType;
  int ParamId;
  // Runs when the guide that this event started has ended.
  Action<> EndAction;
};

// Runs one guide at a time, step by step, and holds back the triple-match lobby's popups meanwhile. It saves nothing.
class GuideRunner {
 public:
  virtual ~GuideRunner() = default;

  // Guide events are heard between these two.
  virtual void Init() { _listening = true; }
  virtual void Release();
  // Ends any guide without saving it.
  virtual void Reset();

  virtual void AddGuideGroup(int groupId);
  virtual void RemoveGuide(int groupId) { std::erase(_guideGroups, groupId); }
  // Registers the group again, last.
  virtual void ExecutorGuide(int groupId);
  void AddGuideGroup(const std::string& guideKey) { AddGuideGroup(ConvertGuideKeyToID(guideKey)); }
  void RemoveGuide(const std::string& guideKey) { RemoveGuide(ConvertGuideKeyToID(guideKey)); }
  void ExecutorGuide(const std::string& guideKey) { ExecutorGuide(ConvertGuideKeyToID(guideKey)); }
  // Asks GetGuideState of each group in turn, until one says no.
  virtual void CheckCanDoGuide();

  // Only while no guide runs.
  virtual void StartNewGuide(int guideId, Rows<GuideStep> steps, bool isShowTip);
  void CompleteStep();

  virtual void InitMask(const WardellGuideStepData& data);
  virtual void InitArrow(const WardellGuideStepData& data);
  virtual bool HasMask() const { return GuideMaskComponent->IsShow(); }
  void HideArrow();

  bool OpenGuide = true;
  bool IsRunning = false;
  bool MakePause = false;
  int CurrentGuideId = 0;
  // An index into CurrentGuideSteps.
  int CurrentStepId = 0;
  Ref<GuideMask> GuideMaskComponent;
  Ref<GuideNpcSay> GuideNpcSayComponent;
  Ref<GuideTip> GuideTipComponent;
  // A feature's own, if it has one.
  Ref<GuideSkip> GuideSkipComponent;

 protected:
  // Makes the current step's executor, begins it, and shows its dialogue, mask and pointers.
  virtual void InitExecutor() = 0;
  // False refuses the start.
  virtual bool AddGuideCount(int guideId) = 0;
  // It is given 0, while CurrentGuideId still names the guide.
  virtual void SaveGuide(int guideId) = 0;
  virtual bool GetGuideState(int groupId) = 0;
  virtual bool CheckEventConditionState(const std::vector<int>& eventType, const std::vector<std::string>& param) = 0;
  virtual void ClearGameGuide(int id) = 0;
  virtual int ConvertGuideKeyToID(const std::string& /*guideKey*/) { return 0; }

  virtual bool CheckStepCanContinue() { return GuideStepExecutor && GuideStepExecutor->IsFinished(); }
  virtual void OnGuideBegan(bool isShowTip);
  virtual void ActionStep();
  virtual void OnGuideEnd();
  virtual void OnGameEvent(const BaseEvent& event);
  virtual void OnTouchMaskEvent(const MaskTouch& touch);

  // `self` is the component that this is a part of.
  void CreateWidgets(Component* self);
  void Advance();

  Rows<GuideStep> CurrentGuideSteps;
  std::shared_ptr<GuideStepExcutor> GuideStepExecutor;
  std::shared_ptr<const GuideEvent> TriggerEventData;

 private:
  Ref<GuideArrow> IdleArrow();

  std::vector<int> _guideGroups;
  std::vector<Ref<GuideArrow>> _arrows;
  bool _listening = false;
};

// The base of a feature's guide manager, T.
template <class T>
class GuideBase : public Manager<T>, public GuideRunner {
 protected:
  void Awake() override { CreateWidgets(this); }
  void Update() override { Advance(); }
};

}  // namespace velmora::OutsideGuide
