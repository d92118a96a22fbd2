/*
 * Ties a model to one activity entity and answers from it whether the activity is open, in its
 * reward time or alive. InitFromServerData drops the old entity, takes one from the registry's
 * proxy or makes its own, hands it the server's times and subscribes to its state changes; Unbind
 * undoes this. The registry calls the download hooks when a pull of the activity's files ends.
 */
#include "modes/triplematch/activities/framework/activity_model_base.h"

#include "framework/core/debug_util.h"
#include "framework/events/event_dispatcher.h"
#include "framework/events/event_enum.h"
#include "modes/triplematch/activities/framework/activity_registry.h"
#include "modes/triplematch/activities/framework/custom_proxy.h"
#include "modes/triplematch/activities/framework/lobby_tasks_port.h"

namespace velmora::Activity {

ActivityModel::~ActivityModel() { Unbind(); }

bool ActivityModel::Init() {
  if (_initialed) return false;
  _initialed = true;
  return true;
}

void ActivityModel::Dispose() {
  Unbind();
  _initialed = false;
}

// The handler goes before the entity does: a schedule that shares the entity keeps it alive, and
// it would go on calling this model, even once destroyed. The Bind must match the one passed to
// Add.
void ActivityModel::Unbind() {
  if (_entity) _entity->onStateChanged.Remove(Bind(this, &ActivityModel::OnActivityStateUpdate));
  _entity.reset();
}

void ActivityModel::InitFromServerData(const std::string& activityId, const std::string& activityType,
                                       uint64_t startTime, uint64_t endTime, uint64_t rewardEndTime, bool manualEnd,
                                       const std::string&, const std::string&, Activity::Mode activityMode,
                                       const std::string& userData) {
  ProxyBase* proxy = Model::Instance().CustomProxy();
  // Tested before Unbind, so a custom run that arrives without a proxy leaves the present binding
  // as it was.
  if (activityMode == Mode::CustomMode && !proxy) {
    DebugUtil::LogError("[" + activityType + "], proxy cannot be found when initial custom activity");
    return;
  }
  Unbind();
  if (proxy) {
    _entity = proxy->GetEntity(activityMode, activityType, activityId, userData);
  } else {
    _entity = std::make_shared<EntityOperating>();
  }
  if (!_entity) return;
  _entity->InitFromServerData(activityId, activityType, startTime, endTime, rewardEndTime, manualEnd);
  // Subscribed only after the entity has its times, so a state change during that call does not
  // reach OnActivityStateUpdate.
  _entity->onStateChanged.Add(Bind(this, &ActivityModel::OnActivityStateUpdate));
  if (ActivityType() == _entity->ActivityType()) {
    DebugUtil::Log("Init from server, type[{0}], id[{1}], manualEnd[{2}], activityMode[{3}]", ActivityType(),
                   _entity->ActivityId(), _entity->ManualEnd(), EnumName(activityMode));
  } else {
    DebugUtil::LogError("type not match: " + ActivityType() + " <=> " + _entity->ActivityType());
  }
}

bool ActivityModel::IsActivityResAllDownloaded() const {
  return _entity && Model::Instance().IsActivityResourcesDownloaded(_entity->ActivityId());
}

// With isDependRes set, an activity whose time has come still counts as closed until the registry
// has all its files marked as present.
bool ActivityModel::IsActivityOpened(bool isDependRes) {
  if (!_entity || !_entity->IsActivityOpened()) return false;
  return !isDependRes || IsActivityResAllDownloaded();
}

bool ActivityModel::IsActivityInReward(bool isDependRes) {
  // Reward time counts only for a player who joined; IsJoinedActivity is true unless a model
  // overrides it.
  if (!_entity || !_entity->IsActivityInReward() || !IsJoinedActivity()) return false;
  return !isDependRes || IsActivityResAllDownloaded();
}

bool ActivityModel::IsActivityAlive(bool isDependRes) {
  if (!_entity || !_entity->CheckCondition()) return false;
  return IsActivityOpened(isDependRes) || IsActivityInReward(isDependRes);
}

void ActivityModel::SetManualEnd(bool manualEnd) {
  if (_entity) _entity->SetManualEnd(manualEnd);
}

void ActivityModel::SetAliveTime(int aliveTime) {
  if (_entity) _entity->SetAliveTime(aliveTime);
}

void ActivityModel::UpdateState() {
  if (_entity) _entity->UpdateState();
}

void ActivityModel::TryPullActivityRes() {
  if (!IsActivityOpened(false)) IsActivityInReward(false);
}

void ActivityModel::OnDownloadResFailed() {
  if (!IsActivityOpened(false)) IsActivityInReward(false);
}

void ActivityModel::OnDownloadFinished() {
  if (!IsActivityOpened(false)) IsActivityInReward(false);
  // FinishPull has refreshed the registry's flags before it calls this hook, so listeners of the
  // event read the current ones.
  EventDispatcher::Instance().DispatchEvent(EventEnum::ACTIVITY_UPDATE);
  for (const std::string& task : CheckTaskList) activityLobbyTasks->InsertTaskAtLast(task, false);
}

}  // namespace velmora::Activity
