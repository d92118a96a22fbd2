#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace velmora {

// For a forked child of a test run as root: mounts a disk of a megabyte at `disk`, which only this process sees and
// which goes with it. False where no disk of its own can be made here.
inline bool MountASmallDiskOfItsOwn(const std::filesystem::path& disk) {
  return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") == 0;
}

// Fills what room the disk has left with `filler`, a new file on it.
inline void FillTheDisk(const std::filesystem::path& filler) {
  const int file = open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  const std::string block(4096, 'x');
  while (write(file, block.data(), block.size()) > 0) {
  }
  close(file);
}

// For a test run as root: the exit status of `body`, run in a forked child on a disk of its own made at `disk`, or
// nothing where no such disk can be made here. The child ends with what `body` returns, which is not to be 77.
inline std::optional<int> StatusOnASmallDiskOfItsOwn(const std::filesystem::path& disk,
                                                     const std::function<int()>& body) {
  constexpr int kNoMounts = 77;
  std::filesystem::create_directories(disk);
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) _exit(MountASmallDiskOfItsOwn(disk) ? body() : kNoMounts);
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == kNoMounts)
    return std::nullopt;
  return WEXITSTATUS(status);
}

}  // namespace velmora
