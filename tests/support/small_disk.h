#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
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

}  // namespace velmora
