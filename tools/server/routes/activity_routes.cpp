#include "proto/activity.pb.h"
#include "server/routes/routes.h"

namespace velmora::server {
namespace {

int64_t Milliseconds(const Json& hours) {
  constexpr int64_t kHour = 3600 * 1000;
  return hours.IsNull() ? 0 : hours.AsInt64() * kHour;
}

// activities/NAME.json is a schedule that repeats for ever, counted from the start of 1970:
//   {"every_hours": 168, "offset_hours": 0, "open_hours": 72, "reward_hours": 24, "activity": a ResActivity}
// The run that is open or handing out its rewards is listed, as "NAME_RUN".
ErrorCode ListActivities(Call& call, const proto::CGetResActivities&, proto::SGetResActivities& reply) {
  for (const auto& [name, schedule] : call.answers.Folder("activities")) {
    const int64_t period = Milliseconds(schedule["every_hours"]);
    if (period <= 0) throw JsonError(name + " needs \"every_hours\"");
    const int64_t offset = Milliseconds(schedule["offset_hours"]);
    const int64_t run = (call.now - offset) / period;
    const int64_t start = offset + run * period;
    const int64_t end = start + Milliseconds(schedule["open_hours"]);
    const int64_t rewardEnd = end + Milliseconds(schedule["reward_hours"]);
    if (call.now >= rewardEnd) continue;

    proto::ResActivity& activity = *reply.add_activities();
    ReadMessage(schedule["activity"], activity);
    activity.set_activity_id(name + "_" + std::to_string(run));
    activity.set_start_time(start);
    activity.set_end_time(end);
    activity.set_reward_end_time(rewardEnd);
  }
  return ErrorCode::Success;
}

}  // namespace

void AddActivityRoutes(Router& router) { router.Add(ListActivities); }

}  // namespace velmora::server
