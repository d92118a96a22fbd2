#include <benchmark/benchmark.h>

#include <string>

#include "app/guide/guide_sub_system.h"
#include "bench/started_game.h"
#include "engine/canvas/controls/scroll_view.h"
#include "engine/data/json.h"
#include "engine/scene/engine.h"
#include "framework/core/sub_system.h"
#include "liveops/battle_pass/pass_activity.h"
#include "liveops/battle_pass/pass_traits.h"
#include "liveops/core/activities/activity_manager.h"
#include "network/api_manager.h"
#include "proto/activity.pb.h"
#include "storage/records/storage_m3_game.h"
#include "storage/storage_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {
namespace {

constexpr int kLongestLadder = 63;

// The battle pass in an open season, on a ladder of 62 levels and the final chest.
PassActivity& OpenLongPass() {
  constexpr int64_t kDay = 24 * 3'600'000;
  LaunchSubSystem<GuideSubSystem>();
  PassActivity& pass = PassActivity::Of(kBattlePass);
  Json table = pass.ConfigModule().LoadFromLocal();
  Json ladder = Json::Parse("[]");
  for (int id = 1; id <= kLongestLadder; ++id) {
    ladder.Append(Json::Parse(fmt::format(R"({{"Id": {0}, "NormalRewardId": [101], "NormalRewardNum": [{1}],
        "FreeChestIconId": {2}, "GoldRewardID": [201], "GoldRewardNum": [2], "UnlockLevelNum": {3},
        "PayChestIconId": {2}}})",
                                          id, 10 * id, id % 5 == 0 ? 2 : 0, 2 * id)));
  }
  table.Set("rewardlist", ladder);
  pass.ConfigModule().InitConfig(MetaData{38, 38, 100}, table.Dump());
  StorageManager::GetStorage<StorageM3Game>()->SetPlayedLevelCount(20);

  const int64_t now = APIManager::Instance().GetServerTime();
  proto::SGetResActivities list;
  proto::ResActivity& entry = *list.add_activities();
  entry.set_activity_id("bench_1");
  entry.set_activity_type(std::string(kBattlePass.activityType));
  entry.set_start_time(now - kDay);
  entry.set_end_time(now + 13 * kDay);
  entry.set_reward_end_time(now + 15 * kDay);
  ActivityManager::Instance().ParseActivityServerData(list);
  Engine::Instance().Step();
  // The pass registers its windows once a run; each benchmark starts the interface afresh.
  UIManager::Instance().AddWindowMeta(kBattlePass.layouts.main);
  pass.StorageBattlePass().SetPassCount(kLongestLadder);
  pass.StorageBattlePass().SetLastOpenPassCount(kLongestLadder);
  return pass;
}

void Open() {
  UIManager::Instance().OpenWindow(kBattlePass.layouts.main);
  Engine::Instance().Step();
}

void Close() {
  UIManager::Instance().CloseWindow(kBattlePass.layouts.main);
  Engine::Instance().Step();
  Engine::Instance().Step();
}

// From the call to the end of the first frame of a 63-row pass, its bundle loaded. The budget is 4 ms.
void OpenPassWindow(benchmark::State& state) {
  const StartedGame game("pass");
  const PassActivity& pass = OpenLongPass();
  if (pass.Model().Ladder().size() != kLongestLadder) state.SkipWithError("the ladder is not the long one");
  Open();
  Close();
  for (auto _ : state) {
    Open();
    state.PauseTiming();
    if (!UIManager::Instance().GetOpenedWindowByPath(kBattlePass.layouts.main)) state.SkipWithError("no window");
    Close();
    state.ResumeTiming();
  }
}
BENCHMARK(OpenPassWindow)->Unit(benchmark::kMillisecond);

// A frame of the same window while its list is flung from end to end, cells coming and going. The budget is 1 ms of
// the processor's time.
void PassListFrame(benchmark::State& state) {
  constexpr float kStep = 0.02f;
  const StartedGame game("pass");
  OpenLongPass();
  Open();
  const Ref<ScrollView> list =
      UIManager::Instance().GetOpenedWindowByPath(kBattlePass.layouts.main)->Child<ScrollView>("Root/Scroll View");
  float position = 1, direction = -kStep;
  for (int frame = 0; frame < 90; ++frame) Engine::Instance().Step();
  for (auto _ : state) {
    position += direction;
    if (position <= 0 || position >= 1) direction = -direction;
    list->SetVerticalNormalizedPosition(position);
    Engine::Instance().Step();
  }
}
BENCHMARK(PassListFrame)->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
