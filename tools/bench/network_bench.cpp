#include <benchmark/benchmark.h>

#include "engine/net/http_client.h"
#include "engine/scene/engine.h"
#include "engine/timing/clock.h"
#include "framework/settings/configuration_controller.h"
#include "network/api_manager.h"
#include "platform/device.h"
#include "proto/bi.pb.h"
#include "server/local_server.h"

namespace velmora {
namespace {

// A request of about 1 kB: 1000 bytes go as they are, 1100 are compressed first.
proto::CSendEvents RequestOfSize(int64_t size) {
  std::string payload;
  while (std::ssize(payload) < size) payload += std::to_string(payload.size() * payload.size());
  proto::CSendEvents request;
  request.add_bi_events()->set_payload(payload);
  return request;
}

// Sends the request once an iteration, and steps a frame, which delivers its answer, timed or not.
void SendEachIteration(benchmark::State& state, bool timeTheFrame) {
  // A fresh device, online whatever an earlier game in this process left.
  ScriptedDevice::Use();
  Clock::UseManual();
  Engine::Instance().Reset();
  const LocalServer server({.record = false});
  ConfigurationController::Instance().OverrideServers(server.Url(), server.Url() + "/res/");
  const proto::CSendEvents request = RequestOfSize(state.range(0));
  // The network's state is looked at once a second.
  for (int frame = 0; frame <= 60; ++frame) Engine::Instance().Step();

  int64_t replies = 0;
  for ([[maybe_unused]] auto iteration : state) {
    APIManager::Instance().Send<proto::SSendEvents>(request, [&replies] { ++replies; });
    if (!timeTheFrame) state.PauseTiming();
    Engine::Instance().Step();
    if (!timeTheFrame) state.ResumeTiming();
  }
  // On a busy machine the server may answer the last ones a few frames late.
  constexpr double kPatienceSeconds = 10;
  constexpr int kFramesToDeliver = 3;
  Http::WaitUntilIdle(kPatienceSeconds);
  for (int frame = 0; frame < kFramesToDeliver && replies != state.iterations(); ++frame) Engine::Instance().Step();
  if (replies != state.iterations()) state.SkipWithError("not every request was answered");
  Engine::Instance().Reset();
}

// What Send costs the main thread.
void SendRequest(benchmark::State& state) { SendEachIteration(state, false); }
BENCHMARK(SendRequest)->Arg(1000)->Arg(1100)->Iterations(1000)->Unit(benchmark::kMicrosecond);

// All that a request costs the main thread, its answer and an empty frame included. Only the CPU time says so: the
// frame also waits for the server, which is no work.
void AnswerRequest(benchmark::State& state) { SendEachIteration(state, true); }
BENCHMARK(AnswerRequest)->Arg(1000)->Arg(1100)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
