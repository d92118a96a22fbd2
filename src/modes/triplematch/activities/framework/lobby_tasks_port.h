#pragma once

#include <string>

#include "engine/core/wiring.h"

namespace velmora::Activity {

// The mode's queue of lobby popups, for the tasks that an activity queues once its files have come.
struct ActivityLobbyTasksPort {
  virtual ~ActivityLobbyTasksPort() = default;
  virtual void InsertTaskAtLast(const std::string& /*taskName*/, bool /*immediately*/) {}
};
// TODO(modes/triplematch/lobby): the lobby's task queue fills it.
inline Port<ActivityLobbyTasksPort> activityLobbyTasks{"TripleMatchActivityLobbyTasks"};

}  // namespace velmora::Activity
