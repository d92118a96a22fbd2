#include <benchmark/benchmark.h>

#include "bench/profile_folder.h"
#include "engine/data/preferences.h"
#include "network/analytics/bi_manager.h"
#include "network/analytics/game_bi_manager.h"

namespace velmora {
namespace {

// A new player, in a data folder that lasts as long as this object.
struct NewPlayer {
  ProfileFolder folder{"events", ProfileFolder::ClockKind::Manual};
};

void ReportOne(int level) { GameBIManager::Instance().SendGameEvent(GameEventType::GameEventShopOpen, level, "lobby"); }

void ReportEvent(benchmark::State& state) {
  const NewPlayer player;
  for (int level = 0; [[maybe_unused]] auto iteration : state) ReportOne(++level);
}
BENCHMARK(ReportEvent)->Unit(benchmark::kMicrosecond);

// The main thread's share: the preferences reach the disk on another.
void BackUpFullQueue(benchmark::State& state) {
  const NewPlayer player;
  int level = 0;
  while (BIManager::Instance().QueuedCount() < BiEventQueue::MAX_QUEUE_SIZE) ReportOne(++level);
  for ([[maybe_unused]] auto iteration : state) {
    ReportOne(++level);
    BIManager::Instance().LocalBackupImmediately();
    Preferences::SaveInBackground();
  }
}
BENCHMARK(BackUpFullQueue)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
