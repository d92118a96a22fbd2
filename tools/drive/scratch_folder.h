#pragma once

#include <filesystem>
#include <string_view>

namespace velmora {

// The data folder of a run that is given none: a new one in the temporary folder, under a name that no other run has
// or had, removed with all it holds when the run ends. So the run starts afresh and leaves nothing behind, also when it
// ends on a failure that nothing catches, which takes nothing down on its way out.
class ScratchFolder {
 public:
  // `name` begins the folder's name.
  explicit ScratchFolder(std::string_view name = "velmora-drive");
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace velmora
