#include <benchmark/benchmark.h>

#include "engine/scene/engine.h"
#include "engine/timing/clock.h"
#include "framework/settings/configuration_controller.h"
#include "network/api_manager.h"
#include "proto/bi.pb.h"
#include "server/local_server.h"

namespace velmora {
namespace {

// What Send costs the main thread for a body of about 1 kB: 1000 bytes go as they are, 1100 are compressed first.
void SendRequest(benchmark::State& state) {
  Clock::UseManual();
  Engine::Instance().Reset();
  const LocalServer server({.record = false});
  ConfigurationController::Instance().OverrideServers(server.Url(), server.Url() + "/res/");

  std::string payload;
  while (std::ssize(payload) < state.range(0)) payload += std::to_string(payload.size() * payload.size());
  proto::CSendEvents request;
  request.add_bi_events()->set_payload(payload);

  int64_t replies = 0;
  for ([[maybe_unused]] auto iteration : state) {
    APIManager::Instance().Send<proto::SSendEvents>(request, [&replies] { ++replies; });
    state.PauseTiming();
    Engine::Instance().Step();
    state.ResumeTiming();
  }
  if (replies != state.iterations()) state.SkipWithError("not every request was answered");
  Engine::Instance().Reset();
}
BENCHMARK(SendRequest)->Arg(1000)->Arg(1100)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
