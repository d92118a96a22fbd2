#include "drive/listed_runs_watch.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

#include "app/scenes/scene_fsm.h"
#include "drive/driver.h"
#include "engine/scene/engine.h"
#include "engine/timing/time.h"
#include "liveops/core/activities/activity_manager.h"
#include "platform/device.h"
#include "server/local_server.h"

namespace velmora {

bool IsAtAHome() {
  using enum StatusType;
  if (!SceneFsm::HasInstance()) return false;
  const StatusType state = SceneFsm::Instance().GetCurrSceneType();
  return state == Home || state == BackHome || state == BackHomeFromSM || state == BackHomeFromTM;
}

std::optional<std::string> ListedRunsWatch::Check(Driver& game) {
  const bool watching = game.HasServer() && game.Phone().IsOnline() && !Engine::Instance().IsPaused() && IsAtAHome() &&
                        ActivityManager::HasInstance();
  const int64_t frame = Time::FrameCount();
  // The first check has none before it: what it finds missing is missing from then on.
  const int64_t lastCheck = std::exchange(_lastCheckFrame, frame).value_or(frame);
  if (!watching) {
    _missing.clear();
    return std::nullopt;
  }
  std::map<std::string, Missing> missing;
  for (const auto& [type, run] : game.Server().ActivityRuns()) {
    const ActivityEntityBase* activity = ActivityManager::Instance().Find(type);
    if (!activity || (activity->InitedFromServer() && activity->ActivityId == run)) continue;
    const auto known = _missing.find(type);
    missing[type] = {run, known != _missing.end() ? known->second.sinceFrame : lastCheck};
  }
  _missing = std::move(missing);

  std::vector<std::string> late;
  for (const auto& [type, lack] : _missing) {
    if (frame - lack.sinceFrame > kLongestFrames) late.push_back(fmt::format("{} ({})", type, lack.run));
  }
  if (late.empty()) return std::nullopt;
  return fmt::format("the server has listed {} for more than a minute of play at a home, and the game has not taken {}",
                     fmt::join(late, ", "), late.size() == 1 ? "it" : "them");
}

}  // namespace velmora
