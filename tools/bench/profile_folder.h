#pragma once

#include <filesystem>
#include <string_view>

namespace velmora {

// A player's saved profile alone, with no interface: the storage subsystem launched on a data folder of its own. On
// the way out the engine is emptied, the preferences closed and the folder deleted.
class ProfileFolder {
 public:
  enum class ClockKind { Real, Manual };

  ProfileFolder(std::string_view name, ClockKind clock);
  ~ProfileFolder();
  ProfileFolder(const ProfileFolder&) = delete;
  ProfileFolder& operator=(const ProfileFolder&) = delete;

 private:
  std::filesystem::path _data;
};

}  // namespace velmora
