/*
 * Sets a game up in the constructor and tears it down in the destructor, stepping the engine by
 * hand until the first-start check ends.
 */
#include "bench/started_game.h"

#include <fmt/format.h>
#include <unistd.h>

#include "assets/version/version_manager.h"
#include "engine/core/files.h"
#include "engine/scene/engine.h"
#include "engine/timing/clock.h"
#include "main/wiring.h"
#include "ui/interface.h"

namespace velmora {

// The process id keeps apart the folders of benchmarks that run at once in separate processes.
StartedGame::StartedGame(std::string_view name)
    : _data(std::filesystem::temp_directory_path() / fmt::format("velmora-{}-bench-{}", name, getpid())) {
  Engine& engine = Engine::Instance();
  WireGame();
  Clock::UseManual();
  engine.Reset();
  Files::SetDataFolder(_data);
  for (const auto exporting = StartGlobalRoutine(VersionManager::Instance().RunFirstStartCheck()); exporting;)
    engine.Step();
  StartInterface("en");
}

StartedGame::~StartedGame() {
  Engine::Instance().Reset();
  std::filesystem::remove_all(_data);
}

}  // namespace velmora
