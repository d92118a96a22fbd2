#pragma once

#include <string>

#include "engine/core/wiring.h"

namespace velmora::Activity {

// The mode's queue of lobby popups, for the tasks that an activity queues once its files have come.
struct ActivityLobbyTasksPort {
  virtual ~ActivityLobbyTasksPort() = default;
  virtual void InsertTaskAtLast(const std::string& /*taskName*/, bool /*isRepeat*/) {}
};
inline Port<ActivityLobbyTasksPort> activityLobbyTasks{"TripleMatchActivityLobbyTasks"};

}  // namespace velmora::Activity
