#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ordered_map.h"
#include "framework/core/manager.h"
#include "framework/events/event_dispatcher.h"

// The lobby's queue of named popup tasks: their names, order and groups come from the control centre's task nodes,
// and the features that own them attach what each does. One task runs at a time, and the next waits until it has
// completed and no window or guide holds the queue.
namespace velmora::TaskSystem {

class EntityBase {
 public:
  virtual ~EntityBase() = default;

  std::string EntityName;
  int ID = 0;
  // Groups above 0 are counted against their cap.
  int Group = 0;
  // Lower runs first.
  int Priority = 0;
  // Rises with each run, falls to 0 on completion and by one at each refusal; a high one makes the task rarer.
  int TriggerGoal = 0;
  bool IgnoreTriggerGoal = false;
  std::function<void()> ExecuteCall;
  std::vector<std::function<void()>> CompleteCall;
  std::function<bool()> WaitCall;
  std::function<bool()> TaskCondition;
};
class TaskEntity : public EntityBase {};
using TaskEntityPtr = std::shared_ptr<TaskEntity>;

class EntityComponent {
 public:
  explicit EntityComponent(TaskEntityPtr entity) : Entity(std::move(entity)) {}
  virtual ~EntityComponent() = default;
  virtual bool CanExecute() { return true; }
  virtual bool CheckCondition() = 0;
  virtual void Execute();
  virtual void Complete() {}

  TaskEntityPtr Entity;
};

class RcTaskComt : public EntityComponent {
 public:
  using EntityComponent::EntityComponent;
  bool CanExecute() override;
  bool CheckCondition() override;
  void Complete() override { Entity->TriggerGoal = 0; }
};
using RcTaskComtPtr = std::shared_ptr<RcTaskComt>;

// Gives tasks to attach by name.
class ITask {
 public:
  virtual ~ITask() = default;
  virtual std::vector<TaskEntityPtr> FillTasks() = 0;
};

class Model : public Manager<Model> {
 public:
  static constexpr std::string_view UserGroupRequest = "UserGroupRequest";
  static constexpr std::string_view RateUsModel = "RateUSModel";
  static constexpr std::string_view LikeUsModel = "LikeUSModel";
  static constexpr std::string_view NewNoticeModel = "NewNoticeModel";
  static constexpr std::string_view kTaskStepComplete = "TaskStepComplete";

  void Init();
  void Release();
  bool IsInit() const { return isInit; }

  void ChangeTaskNodeEvent(ITask* task);
  // Replaces the callbacks of the known task of that name.
  void ChangeTaskNodeEvent(const TaskEntity& node);
  void StartTask();
  void StopTask();
  void RestartTask() {
    StopTask();
    StartTask();
  }
  bool InsertTaskAtLast(const std::string& taskName, bool isRepeat);
  void ChangeChokeTaskEvent(bool isAdd) { ChokeTaskEventCount += isAdd ? 1 : -1; }
  RcTaskComtPtr GetTaskComponent(std::string_view taskName) const;
  void SetTaskGoal(std::string_view /*taskName*/, int /*goal*/) {}

  int ChokeTaskEventCount = 0;
  bool IsInCheckTask = false;
  bool IsCurrentComplete = false;
  RcTaskComtPtr CurrentRcTask;
  std::map<int, int> MaxGroupTiggerCount;
  std::map<int, int> TaskGroupTiggerCount;

 private:
  void Reset();
  void StartProcessor();
  static Routine Process(Ref<Model> self);
  void OnTaskStepComplete(const BaseEvent& event);
  // Runs and clears the task's completion chain.
  static void RunComplete(EntityBase& entity);

  RoutineHandle _taskProcessor;
  bool isInit = false;
  bool isStarted = false;
  std::deque<RcTaskComtPtr> TaskQueue;
  std::map<std::string, bool, std::less<>> ExecutedTask;
  OrderedMap<std::string, RcTaskComtPtr> TaskList;
  EventSubscriptions _listening;
};

}  // namespace velmora::TaskSystem
