/*
 * Gives a bench stored data of its own: the engine and preferences are cleared before the data
 * folder is switched, and the storage launches last, so it starts on the new folder.
 */
#include "bench/profile_folder.h"

#include <fmt/format.h>
#include <unistd.h>

#include "engine/core/files.h"
#include "engine/data/preferences.h"
#include "engine/scene/engine.h"
#include "engine/timing/clock.h"
#include "storage/storage_sub_system.h"

namespace velmora {

// The process id keeps runs in separate processes apart.
ProfileFolder::ProfileFolder(std::string_view name, ClockKind clock)
    : _data(std::filesystem::temp_directory_path() / fmt::format("velmora-{}-bench-{}", name, getpid())) {
  Engine::Instance().Reset();
  Preferences::Close();
  Files::SetDataFolder(_data);
  if (clock == ClockKind::Manual) Clock::UseManual();
  LaunchSubSystem<StorageSubSystem>();
}

ProfileFolder::~ProfileFolder() {
  Engine::Instance().Reset();
  Preferences::Close();
  std::filesystem::remove_all(_data);
}

}  // namespace velmora
