#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "engine/core/files.h"
#include "engine/core/strings.h"
#include "framework/settings/file_path_tools.h"
#include "proto/activity.pb.h"
#include "server/routes/routes.h"

namespace velmora::server {
namespace {

int64_t Milliseconds(const Json& hours) {
  constexpr int64_t kHour = 3600 * 1000;
  return hours.IsNull() ? 0 : hours.AsInt64() * kHour;
}

constexpr std::string_view kActivityFolder = "activities";

// The files that the packer published for the groups, in their order.
void ListFiles(const Call& call, const std::string& name, const Json& groups, proto::ResActivity& activity) {
  if (groups.IsNull()) return;
  for (const Json& group : groups.Items()) {
    const auto list = call.resources / FilePathTools::kTargetName / kActivityFolder / (group.AsString() + ".files");
    const auto text = Files::TryRead(list);
    if (!text) throw JsonError(name + " needs the files of " + group.AsString() + ", which are not published");
    for (const std::string& file : Strings::Split(*text, '\n')) {
      if (!Strings::Trim(file).empty()) activity.add_resource_path(std::string(Strings::Trim(file)));
    }
  }
}

// activities/NAME.json is a schedule that repeats for ever, counted from the start of 1970:
//   {"every_hours": 168, "offset_hours": 0, "open_hours": 72, "reward_hours": 24, "resources": ["Fair"],
//    "activity": a ResActivity}
// The run that is open or handing out its rewards is listed, as "NAME_RUN", with the files of the bundle groups that
// "resources" names. An activity of the game's own schedule ("activity_mode": "CUSTOM_MODE") is listed with no start.
// The run of a schedule that has started by `now`, in milliseconds.
struct Run {
  int64_t number = 0;
  int64_t start = 0;
  int64_t end = 0;
  int64_t rewardEnd = 0;
};

Run RunAt(const std::string& name, const Json& schedule, int64_t now) {
  const int64_t period = Milliseconds(schedule["every_hours"]);
  if (period <= 0) throw JsonError(name + " needs \"every_hours\"");
  const int64_t offset = Milliseconds(schedule["offset_hours"]);
  Run run{.number = (now - offset) / period};
  run.start = offset + run.number * period;
  run.end = run.start + Milliseconds(schedule["open_hours"]);
  run.rewardEnd = run.end + Milliseconds(schedule["reward_hours"]);
  return run;
}

// The entry of the run that is open or handing out its rewards at `now`, without its files; none between runs.
std::optional<proto::ResActivity> ListedRun(const std::string& name, const Json& schedule, int64_t now) {
  const Run run = RunAt(name, schedule, now);
  if (now >= run.rewardEnd) return std::nullopt;
  proto::ResActivity activity;
  ReadMessage(schedule["activity"], activity);
  activity.set_activity_id(name + "_" + std::to_string(run.number));
  // One of the game's own schedule starts when the game starts it; the schedule here only says while it is listed.
  activity.set_start_time(activity.activity_mode() == proto::CUSTOM_MODE ? 0 : run.start);
  activity.set_end_time(run.end);
  activity.set_reward_end_time(run.rewardEnd);
  return activity;
}

ErrorCode ListActivities(Call& call, const proto::CGetResActivities&, proto::SGetResActivities& reply) {
  for (const auto& [name, schedule] : call.answers.Folder("activities")) {
    auto listed = ListedRun(name, schedule, call.now);
    if (!listed) continue;
    proto::ResActivity& activity = *reply.add_activities();
    activity = std::move(*listed);
    ListFiles(call, name, schedule["resources"], activity);
  }
  return ErrorCode::Success;
}

}  // namespace

std::vector<int64_t> ActivityEndsAfter(const Answers& answers, int64_t now) {
  std::vector<int64_t> ends;
  for (const auto& [name, schedule] : answers.Folder("activities")) {
    const Run run = RunAt(name, schedule, now);
    for (const int64_t end : {run.end, run.rewardEnd}) {
      if (end > now) ends.push_back(end);
    }
  }
  std::ranges::sort(ends);
  return ends;
}

std::vector<ListedActivityRun> RunsListedAt(const Answers& answers, int64_t now) {
  std::vector<ListedActivityRun> runs;
  for (const auto& [name, schedule] : answers.Folder("activities")) {
    const auto listed = ListedRun(name, schedule, now);
    if (!listed) continue;
    runs.push_back({.type = listed->activity_type(),
                    .id = listed->activity_id(),
                    .customRow = listed->activity_mode() == proto::CUSTOM_MODE ? listed->user_data() : std::string(),
                    .start = static_cast<int64_t>(listed->start_time())});
  }
  return runs;
}

std::string ActivityFileOnDisk(const std::string& path) {
  const std::vector<std::string> parts = Strings::Split(path, '/');
  if (parts.size() != 4 || parts[1] != kActivityFolder) return path;
  return Strings::Join(std::vector{parts[0], parts[1], parts[3]}, "/");
}

void AddActivityRoutes(Router& router) { router.Add(ListActivities); }

}  // namespace velmora::server
