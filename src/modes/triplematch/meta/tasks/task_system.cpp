#include "modes/triplematch/meta/tasks/task_system.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "economy/utils/value_helpers.h"
#include "engine/core/random.h"
#include "framework/core/debug_util.h"
#include "liveops/core/config_hub/config_hub_manager.h"
#include "modes/triplematch/meta/ctlcenter/ctl_center_config.h"
#include "services/new_event_model.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"

namespace velmora::TaskSystem {
namespace {

void ReportFailure(const std::string& name, std::string_view stage, const std::exception& error) {
  CommonUtils3::CatchErrorLog(fmt::format("Task({0}) {1} error, Message:{2}, Source:{3}, Execute:{4}", name, stage,
                                          error.what(), "TaskSystem", ""));
}

}  // namespace

void EntityComponent::Execute() {
  Entity->TriggerGoal += 1;
  Entity->CompleteCall.push_back([this] { Complete(); });
  if (Entity->ExecuteCall) return Entity->ExecuteCall();
  auto chain = std::exchange(Entity->CompleteCall, {});
  for (const auto& link : chain) link();
}

bool RcTaskComt::CanExecute() {
  if (Entity->IgnoreTriggerGoal) return true;
  return Random::Range(0, 11) >= Entity->TriggerGoal;
}

bool RcTaskComt::CheckCondition() {
  if (Entity->TaskCondition && Entity->TaskCondition()) return true;
  Entity->TriggerGoal = std::max(Entity->TriggerGoal - 1, 0);
  return false;
}

void Model::Init() {
  if (isInit) return;
  isInit = true;
  Reset();
  TaskList.clear();
  auto nodes = RcCtlCenterConfigMgr::Instance().MainTaskNodeList();
  std::stable_sort(nodes.begin(), nodes.end(), [](const auto& a, const auto& b) { return a->Id < b->Id; });
  for (const auto& row : nodes) {
    if (TaskList.contains(row->TaskName)) continue;
    auto entity = std::make_shared<TaskEntity>();
    entity->ID = row->Id;
    entity->EntityName = row->TaskName;
    entity->Group = row->Group;
    entity->Priority = row->Priority;
    TaskList.Add(row->TaskName, std::make_shared<RcTaskComt>(entity));
  }

  TaskEntity userGroup;
  userGroup.EntityName = UserGroupRequest;
  userGroup.TaskCondition = [] {
    ConfigHubManager::Instance().OnLoginSuccess();
    return true;
  };
  ChangeTaskNodeEvent(userGroup);
  TaskEntity likeUs;
  likeUs.EntityName = LikeUsModel;
  likeUs.TaskCondition = [] { return StorageManager::GetStorage<StorageM3Game>() != nullptr; };
  ChangeTaskNodeEvent(likeUs);
  // The server's announcement, while it may show.
  TaskEntity notice;
  notice.EntityName = NewNoticeModel;
  notice.TaskCondition = [] { return NewEventModel::Instance().GetOpenState(); };
  ChangeTaskNodeEvent(notice);

  // The caps are read here from the base table itself: the control centre starts after this queue.
  MaxGroupTiggerCount.clear();
  const auto& bases = RcCtlCenterConfigMgr::Instance().MainBaseList();
  if (!bases.empty()) {
    const auto& base = *bases.front();
    for (size_t i = 0; i < base.GroupIds.size() && i < base.MaxTriggerCounts.size(); ++i) {
      MaxGroupTiggerCount[base.GroupIds[i]] = base.MaxTriggerCounts[i];
    }
  }
  _listening.Add(kTaskStepComplete, Bind(this, &Model::OnTaskStepComplete));
}

void Model::Release() {
  if (!isInit) return;
  isInit = false;
  Reset();
  _listening.Clear();
}

void Model::ChangeTaskNodeEvent(ITask* task) {
  if (!task) return;
  for (const auto& node : task->FillTasks()) {
    if (node) ChangeTaskNodeEvent(*node);
  }
}

void Model::ChangeTaskNodeEvent(const TaskEntity& node) {
  const RcTaskComtPtr task = TaskList.ValueOr(node.EntityName);
  if (!task) return;
  task->Entity->TaskCondition = node.TaskCondition;
  task->Entity->ExecuteCall = node.ExecuteCall;
  task->Entity->CompleteCall = node.CompleteCall;
  task->Entity->WaitCall = node.WaitCall;
  task->Entity->IgnoreTriggerGoal = node.IgnoreTriggerGoal;
}

void Model::Reset() {
  IsInCheckTask = false;
  IsCurrentComplete = false;
  isStarted = false;
  ChokeTaskEventCount = 0;
  TaskQueue.clear();
  ExecutedTask.clear();
  TaskGroupTiggerCount.clear();
  StopRoutine(_taskProcessor);
  CurrentRcTask = nullptr;
}

void Model::StopTask() { Reset(); }

void Model::StartTask() {
  if (ChokeTaskEventCount != 0)
    DebugUtil::LogError(fmt::format("TaskSystem: {0} holds at the start", ChokeTaskEventCount));
  if (IsInCheckTask) return;
  Reset();
  std::vector<RcTaskComtPtr> tasks = TaskList.Values();
  std::stable_sort(tasks.begin(), tasks.end(),
                   [](const auto& a, const auto& b) { return a->Entity->Priority < b->Entity->Priority; });
  TaskQueue.assign(tasks.begin(), tasks.end());
  isStarted = true;
  StartProcessor();
}

void Model::StartProcessor() {
  if (_taskProcessor || IsInCheckTask) return;
  _taskProcessor = StartRoutine(Process(Ref<Model>(this)));
}

bool Model::InsertTaskAtLast(const std::string& taskName, bool isRepeat) {
  const RcTaskComtPtr task = TaskList.ValueOr(taskName);
  if (!task) return false;
  if (const auto ran = ExecutedTask.find(taskName); ran != ExecutedTask.end() && ran->second) {
    if (!isRepeat) return false;
    ExecutedTask.erase(ran);
  }
  TaskQueue.push_back(task);
  if (isStarted) StartProcessor();
  return true;
}

RcTaskComtPtr Model::GetTaskComponent(std::string_view taskName) const {
  for (const auto& [name, task] : TaskList) {
    if (name == taskName) return task;
  }
  return nullptr;
}

void Model::RunComplete(EntityBase& entity) {
  auto chain = std::exchange(entity.CompleteCall, {});
  for (const auto& link : chain) link();
}

void Model::OnTaskStepComplete(const BaseEvent& event) {
  const auto name = event.datas.TryGet<std::string>(0);
  if (!name || !CurrentRcTask || CurrentRcTask->Entity->EntityName != *name) return;
  RunComplete(*CurrentRcTask->Entity);
}

Routine Model::Process(Ref<Model> self) {
  self->IsInCheckTask = true;
  while (!self->TaskQueue.empty()) {
    const RcTaskComtPtr task = self->TaskQueue.front();
    self->TaskQueue.pop_front();
    self->CurrentRcTask = task;
    EntityBase& entity = *task->Entity;
    const std::string name = entity.EntityName;
    if (self->ExecutedTask.try_emplace(name, false).first->second) continue;
    const auto cap = self->MaxGroupTiggerCount.find(entity.Group);
    const auto count = self->TaskGroupTiggerCount.find(entity.Group);
    if (cap != self->MaxGroupTiggerCount.end() && count != self->TaskGroupTiggerCount.end() &&
        count->second >= cap->second)
      continue;
    if (!task->CanExecute()) continue;
    bool wants = false;
    try {
      wants = task->CheckCondition();
    } catch (const std::exception& error) {
      ReportFailure(name, "CheckCondition", error);
    }
    if (!wants) continue;
    if (entity.Group > 0) self->TaskGroupTiggerCount[entity.Group] += 1;
    self->IsCurrentComplete = false;
    entity.CompleteCall = {[model = self] {
      if (model) model->IsCurrentComplete = true;
    }};
    try {
      task->Execute();
    } catch (const std::exception& error) {
      ReportFailure(name, "Execute", error);
    }
    bool waited = false;
    while (true) {
      if (entity.WaitCall && !waited) {
        if (!entity.WaitCall()) {
          co_await NextFrame();
          continue;
        }
        waited = true;
        RunComplete(entity);
      }
      if (self->ChokeTaskEventCount <= 0 && self->IsCurrentComplete && self->IsInCheckTask) break;
      co_await NextFrame();
    }
    self->ExecutedTask[name] = true;
  }
  co_await EndOfFrame();
  self->IsInCheckTask = false;
  self->_taskProcessor = {};
  self->CurrentRcTask = nullptr;
}

}  // namespace velmora::TaskSystem
