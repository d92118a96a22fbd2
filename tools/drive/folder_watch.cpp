/*
 * Finds what changed in a folder by comparing two listings of file sizes and write times, not of
 * contents. The constructor stops the other process and only then takes the first listing; each
 * call of Changed() takes a new one to set against it. The destructor lets the process go on, so
 * Changed() has to be called while the object lives.
 */
#include "drive/folder_watch.h"

#include <sys/wait.h>

#include <algorithm>
#include <csignal>

namespace velmora {

namespace fs = std::filesystem;

FolderWatch::FolderWatch(fs::path folder, pid_t other, std::vector<std::string> unwatched)
    : _folder(std::move(folder)), _other(other), _unwatched(std::move(unwatched)) {
  // Once it is seen stopped, no write of its own is under way: one begun before the signal ends first.
  if (_other > 0 && kill(_other, SIGSTOP) == 0) {
    int status = 0;
    // WUNTRACED makes waitpid report a stop as well as an end. If the process had ended instead,
    // _held stays false and no SIGCONT is sent.
    _held = waitpid(_other, &status, WUNTRACED) == _other && WIFSTOPPED(status);
  }
  _was = StateNow();
}

FolderWatch::~FolderWatch() {
  if (_held) kill(_other, SIGCONT);
}

FolderWatch::State FolderWatch::StateNow() const {
  State state;
  std::error_code error;
  for (auto entry = fs::recursive_directory_iterator(_folder, error); !error && entry != fs::end(entry);
       entry.increment(error)) {
    // Kept apart from `error`, so that a file that vanishes during the walk is skipped and the
    // walk goes on.
    std::error_code gone;
    if (!entry->is_regular_file(gone) ||
        std::ranges::find(_unwatched, entry->path().filename().string()) != _unwatched.end())
      continue;
    const uintmax_t size = entry->file_size(gone);
    const fs::file_time_type time = entry->last_write_time(gone);
    if (!gone) state[entry->path()] = {size, time};
  }
  return state;
}

std::vector<std::string> FolderWatch::Changed() const {
  const State is = StateNow();
  std::vector<std::string> changed;
  for (const auto& [file, stamp] : is) {
    if (!_was.contains(file) || _was.at(file) != stamp) changed.push_back(file.string());
  }
  for (const auto& [file, stamp] : _was) {
    if (!is.contains(file)) changed.push_back(file.string());
  }
  return changed;
}

}  // namespace velmora
