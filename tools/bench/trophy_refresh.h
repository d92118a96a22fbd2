#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "liveops/trophyrank/trophy_contest.h"
#include "network/api_manager.h"
#include "storage/records/activities/contest_records.h"

namespace velmora {

// Times a joined trophy board brought up to date `milliseconds` after the player joined: before each run every row's
// last refresh goes back to the join, so each run draws the whole stretch again.
inline void TimeTrophyRefresh(benchmark::State& state, TrophyContest& contest, int64_t milliseconds) {
  const uint64_t joined = static_cast<uint64_t>(APIManager::Instance().GetServerTime());
  APIManager::Instance().SaveServerTime(static_cast<int64_t>(joined) + milliseconds);
  for ([[maybe_unused]] auto iteration : state) {
    state.PauseTiming();
    for (const auto& entry : contest.Record().PlayDataList()) entry->SetLastRefshCDTime(joined);
    state.ResumeTiming();
    contest.RefreshRank();
  }
  if (contest.Record().PlayDataList().Count() != 50) state.SkipWithError("no board");
}

}  // namespace velmora
