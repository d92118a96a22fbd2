#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include "drive/decorating.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/rendering.h"
#include "engine/scene/engine.h"
#include "home/rooms/room_manager.h"
#include "ui/windows/ui_root.h"

namespace velmora {
namespace {

// A furnished room behind the lobby, up to both cameras' finished draw lists. The budget is 1 ms and 50 draw calls.
void LobbyFrame(benchmark::State& state) {
  const auto data = std::filesystem::temp_directory_path() / fmt::format("velmora-lobby-bench-{}", getpid());
  Engine::Instance().Reset();
  {
    Driver game({.data = data, .offline = true});
    game.EnterLobby();
    Furnish(kLivingRoom, 1);
    Revisit(game, kLivingRoom);
    game.Wait(2);

    DrawList room;
    DrawList interface;
    for (auto _ : state) {
      game.Step();
      Rendering::Collect(RoomManager::Instance().CurrentInRoom()->GetCamera(), room);
      Rendering::Collect(UIRoot::Instance().mUICamera, interface);
    }
    state.counters["draw_calls"] = static_cast<double>(room.Batches().size() + interface.Batches().size());
  }
  Engine::Instance().Reset();
  std::filesystem::remove_all(data);
}
// The app starts once in a process, so the number of frames is not searched for.
BENCHMARK(LobbyFrame)->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
