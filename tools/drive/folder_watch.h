#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

// What one program changes in a folder that another, already there, also writes in: the other is held still from the
// first look at the folder until the watch ends, so that a write it had under way, or one its threads begin while it
// waits, is not taken for the watched program's.
class FolderWatch {
 public:
  // Holds `other` still and notes the size and the time of each file in the folder but those named in `unwatched`.
  FolderWatch(std::filesystem::path folder, pid_t other, std::vector<std::string> unwatched = {});
  // Lets the other go on.
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // The files made, written or removed since the watch began.
  std::vector<std::string> Changed() const;

 private:
  using State = std::map<std::filesystem::path, std::pair<uintmax_t, std::filesystem::file_time_type>>;
  State StateNow() const;

  std::filesystem::path _folder;
  pid_t _other;
  bool _held = false;
  std::vector<std::string> _unwatched;
  State _was;
};

}  // namespace velmora
