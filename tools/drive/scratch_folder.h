#pragma once

#include <filesystem>

namespace velmora {

// The data folder of a run that is given none: a new one in the temporary folder, under a name that no other run has
// or had, removed with all it holds when the run ends. So the run starts afresh and leaves nothing behind.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace velmora
