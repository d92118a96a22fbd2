#include "drive/listed_runs_watch.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "app/ports.h"
#include "app/scenes/scene_fsm.h"
#include "drive/driver.h"
#include "drive/home_entrances.h"
#include "engine/core/faults.h"
#include "engine/scene/engine.h"
#include "engine/timing/time.h"
#include "liveops/core/activities/activity_manager.h"
#include "modes/triplematch/activities/framework/activity_model_base.h"
#include "modes/triplematch/activities/framework/activity_registry.h"
#include "modes/triplematch/activities/framework/custom_proxy.h"
#include "network/api_manager.h"
#include "platform/device.h"
#include "server/local_server.h"
#include "storage/records/activities/storage_activity.h"
#include "storage/records/activities/triple_match_activity_records.h"

namespace velmora {
namespace {

// The run of a type that the game must hold now, as the list names it, and whether it does.
struct Due {
  std::string run;
  bool held = false;
};
using DueRuns = std::map<std::string, Due>;

// Each type that the game's activities know takes the last of its runs in the list, as the game takes them in order.
void AddRunsOfTheHomes(const std::vector<ListedActivityRun>& listed, DueRuns& due) {
  for (const ListedActivityRun& run : listed) {
    const ActivityEntityBase* activity = ActivityManager::Instance().Find(run.type);
    if (!activity) continue;
    due[run.type] = {run.id, activity->InitedFromServer() && activity->ActivityId == run.id};
  }
}

bool Closed(Activity::EntityBase& entity, uint64_t now) {
  return entity.NaturalEnd() || entity.ManualEnd() || (entity.StartTime() != 0 && now > entity.RewardEndTime());
}

// The 3D game holds one run of a type at a time, its main one, and takes another only once the main one's reward time
// has passed. Of the runs of its own schedule that the list names, the one due is the first that the schedule started,
// by login days, and has not closed; a run of the server's is due when no run of the schedule is. A main run of the
// server's that ended keeps the schedule's next one waiting for some hours, which is left out here.
void AddRunsOfTheTripleMatchHome(const std::vector<ListedActivityRun>& listed, DueRuns& due) {
  if (!Activity::Model::HasInstance()) return;
  Activity::Model& registry = Activity::Model::Instance();
  Activity::ProxyBase* schedule = registry.CustomProxy();
  if (!registry.IsInit() || !schedule) return;
  const auto now = static_cast<uint64_t>(APIManager::Instance().GetServerTime());
  StorageActivityCustom& saved = Activity::Configure::GetData().Custom();
  // The main run of the type holds it against `run` starting then.
  const auto heldAgainst = [&](const std::string& type, const std::string& run, uint64_t start) {
    const auto main = saved.MainActivity().ValueOr(type);
    return main && main->Id() != run && start < static_cast<uint64_t>(main->Endtime());
  };
  const auto bound = [&](const std::string& type) {
    return dynamic_cast<Activity::ActivityModel*>(registry.GetActivityEntity(type));
  };

  std::set<std::string> decided;
  for (const auto& item : saved.CustomList()) {
    const std::string type = item->ActivityType();
    if (decided.contains(type) || !registry.IsRegistered(type)) continue;
    const bool isListed = std::ranges::any_of(
        listed, [&](const ListedActivityRun& run) { return run.type == type && run.customRow == item->UserData(); });
    if (!isListed) continue;
    const auto entity = schedule->GetEntity(Activity::Mode::CustomMode, type, {}, item->UserData());
    if (!entity || Closed(*entity, now)) continue;
    decided.insert(type);
    const uint64_t start = entity->StartTime() != 0 ? entity->StartTime() : now;
    if (heldAgainst(type, item->UserData(), start)) continue;
    const Activity::ActivityModel* model = bound(type);
    due[type] = {"row " + item->UserData(), model && model->HasEntity() && model->UserData() == item->UserData()};
  }
  for (const ListedActivityRun& run : listed) {
    if (!run.customRow.empty() || decided.contains(run.type) || !registry.IsRegistered(run.type)) continue;
    if (static_cast<uint64_t>(run.start) > now) continue;
    // The player's kind (a novice or not) that the type's runs of the server's are for.
    if (!schedule->CheckOpenType(Activity::Mode::OperatingMode, run.type, {}, {})) continue;
    if (heldAgainst(run.type, run.id, static_cast<uint64_t>(run.start))) {
      due.erase(run.type);
      continue;
    }
    const Activity::ActivityModel* model = bound(run.type);
    due[run.type] = {run.id, model && model->HasEntity() && model->ActivityId() == run.id};
  }
}

}  // namespace

bool IsAtAHome() {
  using enum StatusType;
  if (!SceneFsm::HasInstance()) return false;
  const StatusType state = SceneFsm::Instance().GetCurrSceneType();
  return state == Home || state == BackHome || state == BackHomeFromSM || state == BackHomeFromTM;
}

std::optional<std::string> ListedRunsWatch::Check(Driver& game) {
  const int64_t frame = Time::FrameCount();
  if (_lastCheckFrame && frame - *_lastCheckFrame < kFramesBetweenLooks) return std::nullopt;
  // Through faults the answers and downloads that bring the runs are spoiled on purpose, and a run may rightly wait
  // for the game's next try long after the fault has gone.
  const bool watching = game.HasServer() && game.Phone().IsOnline() && !Engine::Instance().IsPaused() && IsAtAHome() &&
                        ActivityManager::HasInstance() && !Faults::Armed();
  // The first look has none before it: what it finds missing is missing from then on.
  const int64_t lastCheck = std::exchange(_lastCheckFrame, frame).value_or(frame);
  if (!watching) {
    _missing.clear();
    _unseen.clear();
    return std::nullopt;
  }
  const std::vector<ListedActivityRun> listed = game.Server().ListedRuns();
  DueRuns due;
  AddRunsOfTheHomes(listed, due);
  AddRunsOfTheTripleMatchHome(listed, due);

  std::map<std::string, Missing> missing;
  std::map<std::string, Unseen> unseen;
  std::map<std::string, std::string> excused;
  const LobbyView shown = lobby->View();
  for (const auto& [type, run] : due) {
    const auto known = _missing.find(type);
    const int64_t since = known != _missing.end() ? known->second.sinceFrame : lastCheck;
    if (!run.held) {
      missing[type] = {run.run, since};
      continue;
    }
    const std::optional<HomeEntrance> entrance = EntranceOf(type);
    if (!entrance || entrance->home != shown) continue;
    if (entrance->hidden) {
      excused[type] = *entrance->hidden;
      continue;
    }
    const std::optional<std::string> hides = WhatHidesTheButton(*entrance);
    const auto before = _unseen.find(type);
    const bool countedBefore = before != _unseen.end() && before->second.run == run.run;
    if (!hides) {
      // Nothing to tell by: the count stands where it was.
      if (countedBefore) unseen[type] = before->second;
      continue;
    }
    if (hides->empty()) continue;
    // A run just taken up counts from its listing: its button comes within the same minute.
    const int64_t already = countedBefore ? before->second.frames : (known != _missing.end() ? lastCheck - since : 0);
    unseen[type] = {run.run, *hides, already + frame - lastCheck};
  }
  _missing = std::move(missing);
  _unseen = std::move(unseen);

  std::vector<std::string> late, unshown;
  for (const auto& [type, lack] : _missing) {
    if (frame - lack.sinceFrame > kLongestFrames) late.push_back(fmt::format("{} ({})", type, lack.run));
  }
  for (const auto& [type, lack] : _unseen) {
    if (lack.frames > kLongestFrames) unshown.push_back(fmt::format("{} ({}): {}", type, lack.run, lack.why));
  }
  if (late.empty() && unshown.empty()) return std::nullopt;
  std::vector<std::string> said;
  if (!late.empty()) {
    said.push_back(
        fmt::format("the server has listed {} for more than a minute of play at a home, and the game has not taken {}",
                    fmt::join(late, ", "), late.size() == 1 ? "it" : "them"));
  }
  if (!unshown.empty()) {
    said.push_back(
        fmt::format("for more than a minute of play at its home, the button of a listed run that its rules "
                    "show has not been there to tap: {}",
                    fmt::join(unshown, "; ")));
  }
  std::vector<std::string> hidden;
  for (const auto& [type, why] : excused) hidden.push_back(fmt::format("{}: {}", type, why));
  if (!hidden.empty()) said.push_back(fmt::format("their rules hide {}", fmt::join(hidden, "; ")));
  return fmt::format("{}", fmt::join(said, "; "));
}

}  // namespace velmora
