#include <benchmark/benchmark.h>

#include <memory>

#include "bench/started_game.h"
#include "bench/thread_clock.h"
#include "modes/triplematch/activities/battle_pass/bp_model.h"
#include "modes/triplematch/activities/framework/activity_registry.h"
#include "modes/triplematch/activities/framework/custom_proxy.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/activities/storage_activity.h"

namespace velmora {
namespace {

constexpr int64_t kDay = 24 * 3'600'000;

// What the 3D mode's activities do in a frame of a player in their second week: the schedule brings its custom
// activities' states up to date and counts the day, and each model its entity's. The budget is 0.05 ms of the
// processor's time.
void TMActivitiesFrame(benchmark::State& state) {
  const StartedGame game("tmactivities");
  Activity::Configure::GetData().SetMainLevel(12);
  proto::SGetResActivities list;
  proto::ResActivity& pass = *list.add_activities();
  pass.set_activity_id("tm_battle_pass_1");
  pass.set_activity_type(Activity::kBattlePassType);
  pass.set_activity_mode(proto::CUSTOM_MODE);
  pass.set_user_data("101");
  pass.set_end_time(APIManager::Instance().GetServerTime() + 30 * kDay);
  pass.set_reward_end_time(APIManager::Instance().GetServerTime() + 30 * kDay);
  Activity::Model& registry = Activity::Model::Instance();
  registry.Init(std::make_unique<Activity::ProxyCustom>(), &list);
  APIManager::Instance().SaveServerTime(APIManager::Instance().GetServerTime() + 8 * kDay);
  if (RcBattlePass::Model::Instance().state() != Activity::State::Open) state.SkipWithError("the pass is not open");

  Activity::ProxyBase& schedule = *registry.CustomProxy();
  RcBattlePass::Model& model = RcBattlePass::Model::Instance();
  double cpu = 0;
  for ([[maybe_unused]] auto iteration : state) {
    const double start = ThreadCpuSeconds();
    schedule.Update();
    model.UpdateState();
    benchmark::DoNotOptimize(model.IsActivityAlive(true));
    cpu += ThreadCpuSeconds() - start;
  }
  state.counters["thread_cpu_ms"] = 1000 * cpu / static_cast<double>(state.iterations());
}
BENCHMARK(TMActivitiesFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
