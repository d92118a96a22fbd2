#include "engine/core/files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

namespace velmora::Files {
namespace {

namespace fs = std::filesystem;

fs::path& GivenFolder() {
  static auto* folder = new fs::path;  // Still needed by the save at exit.
  return *folder;
}

// A write puts its bytes in a file of this name beside the one it writes, the file's own name before it and characters
// that make it unique after it, and holds a lock on it until it is renamed or removed. A process killed in between
// leaves it behind, unlocked.
constexpr std::string_view kUnfinished = ".unfinished-";
constexpr size_t kUniqueCharacters = 6;

bool IsUnfinishedName(std::string_view name) {
  const size_t mark = name.rfind(kUnfinished);
  if (mark == std::string_view::npos || mark == 0) return false;
  const std::string_view unique = name.substr(mark + kUnfinished.size());
  return unique.size() == kUniqueCharacters && std::ranges::all_of(unique, [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}

// Removes the file if it is one that a write left and no write holds any more.
void RemoveIfAbandoned(const fs::path& file) {
  const int descriptor = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return;
  struct stat held{}, named{};
  // Compared under the lock with what the name leads to: a write that has just renamed its file away unlocks it.
  if (fstat(descriptor, &held) == 0 && S_ISREG(held.st_mode) && flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
      lstat(file.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
    unlink(file.c_str());
  }
  close(descriptor);
}

// The files that writes killed on their way left in the folder and the folders within it.
void RemoveUnfinishedWrites(const fs::path& folder) {
  std::error_code error;
  for (fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error), end;
       !error && entry != end; entry.increment(error)) {
    std::error_code unreadable;
    if (IsUnfinishedName(entry->path().filename().native()) && entry->is_regular_file(unreadable)) {
      RemoveIfAbandoned(entry->path());
    }
  }
}

// The folder whose unfinished writes were last removed, so that each folder is swept once when it is taken up.
struct SweptFolder {
  std::mutex mutex;
  fs::path folder;
};

SweptFolder& Swept() {
  static auto* swept = new SweptFolder;
  return *swept;
}

fs::path DefaultDataFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && fs::path(dataHome).is_absolute()) return fs::path(dataHome) / "velmora";
  const char* home = std::getenv("HOME");
  if (!home) throw FileError("there is no folder to save in: neither XDG_DATA_HOME nor HOME is set");
  return fs::path(home) / ".local/share/velmora";
}

[[noreturn]] void Fail(std::string_view action, const fs::path& path, int error) {
  throw FileError(fmt::format("cannot {} {}: {}", action, path.string(), std::strerror(error)));
}

bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno != EINTR) return false;
    if (written > 0) bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

std::error_code Flush(std::span<const fs::path> paths) {
  std::vector<int> descriptors;
  int error = 0;
  for (const fs::path& path : paths) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
      error = errno;
      break;
    }
    descriptors.push_back(descriptor);
    // Each file's blocks are placed and on their way before the first wait, so that the file system records all of
    // them at once rather than once for each file.
    sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
  }
  for (const int descriptor : descriptors) {
    // A file system that cannot flush a folder keeps its names safe by other means.
    if (error == 0 && fsync(descriptor) != 0 && errno != EINVAL) error = errno;
    close(descriptor);
  }
  return {error, std::generic_category()};
}

std::error_code Flush(const fs::path& path) { return Flush(std::span(&path, 1)); }

fs::path ChosenDataFolder() { return GivenFolder().empty() ? DefaultDataFolder() : GivenFolder(); }

fs::path DataFolder() {
  const fs::path folder = ChosenDataFolder();
  std::error_code error;
  if (fs::create_directories(folder, error)) fs::permissions(folder, fs::perms::owner_all, error);
  if (error) Fail("make the data folder", folder, error.value());
  if (access(folder.c_str(), W_OK | X_OK) != 0) Fail("write to the data folder", folder, errno);
  SweptFolder& swept = Swept();
  const std::lock_guard lock(swept.mutex);
  if (swept.folder != folder) {
    RemoveUnfinishedWrites(folder);
    swept.folder = folder;
  }
  return folder;
}

namespace {
std::atomic<uint64_t> folderChanges = 0;
}  // namespace

void SetDataFolder(fs::path folder) {
  if (folder == GivenFolder()) return;
  GivenFolder() = std::move(folder);
  ++folderChanges;
}

uint64_t DataFolderChanges() { return folderChanges; }

namespace {

// The folders that this process holds. A process forked from one that holds a folder shares its lock.
struct HeldFolders {
  std::mutex mutex;
  std::set<fs::path> folders;
};
HeldFolders& Held() {
  static auto* held = new HeldFolders;  // Held until the process ends.
  return *held;
}

}  // namespace

void HoldDataFolder() {
  fs::path folder = ChosenDataFolder();
  std::error_code error;
  if (fs::create_directories(folder, error)) fs::permissions(folder, fs::perms::owner_all, error);
  if (error) Fail("make the data folder", folder, error.value());
  folder = fs::canonical(folder, error);
  if (error) Fail("find the data folder", folder, error.value());

  HeldFolders& held = Held();
  const std::lock_guard lock(held.mutex);
  if (held.folders.contains(folder)) return;
  const fs::path file = folder / kLockFileName;
  int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  // A folder that can only be read still holds the lock's file from an earlier start. Where it holds none, the cause
  // is that the folder cannot be written, not that the file is missing.
  if (descriptor < 0 && (errno == EACCES || errno == EROFS)) {
    const int refused = errno;
    descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0 && errno == ENOENT) errno = refused;
  }
  if (descriptor < 0) Fail("open", file, errno);
  // The system lets go of the lock when the last process that shares it ends.
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    close(descriptor);
    if (why == EWOULDBLOCK) {
      throw FolderInUse(fmt::format("another copy of the game is open on the saved game in {}", folder.string()));
    }
    Fail("lock", file, why);
  }
  held.folders.insert(folder);
}

namespace {
std::atomic<bool> copiesShared = false;
}  // namespace

void SetCopiesShared(bool shared) { copiesShared = shared; }
bool CopiesShared() { return copiesShared; }

fs::path ProgramFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

fs::path ContentFolder() { return ProgramFolder().parent_path() / "content"; }

std::optional<std::string> TryRead(const fs::path& file) {
  const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  std::string bytes;
  char buffer[1 << 16];
  ssize_t count = 0;
  do {
    count = read(descriptor, buffer, sizeof buffer);
    if (count > 0) bytes.append(buffer, count);
  } while (count > 0 || (count < 0 && errno == EINTR));
  close(descriptor);
  return count == 0 ? std::optional(std::move(bytes)) : std::nullopt;
}

std::string Read(const fs::path& file) {
  auto bytes = TryRead(file);
  if (!bytes) Fail("read", file, errno);
  return std::move(*bytes);
}

void Write(const fs::path& file, std::string_view bytes) {
  std::error_code ignored;  // Making the file fails for the same reason, and says so.
  fs::create_directories(file.parent_path(), ignored);
  std::string aside;
  int descriptor = -1;
  // A sweep of the folder, in another process or on another thread, may remove the file between its making and its
  // lock: another is made then. A busy machine can let a sweep that runs again and again win that race a few times in
  // a row, so the write gives up only when the folder loses its files far more often than any sweep could take them.
  constexpr int kTries = 64;
  for (int tries = 0; descriptor < 0; ++tries) {
    aside = fmt::format("{}{}{}", file.string(), kUnfinished, std::string(kUniqueCharacters, 'X'));
    descriptor = mkostemp(aside.data(), O_CLOEXEC);
    if (descriptor < 0) Fail("write", file, errno);
    struct stat made{};
    // Where the file system has no locks, the file is not swept either.
    flock(descriptor, LOCK_EX);
    if (fstat(descriptor, &made) == 0 && made.st_nlink == 0 && tries < kTries) {
      close(descriptor);
      descriptor = -1;
    }
  }
  // The bytes reach the disk before the new name does, and the name before this returns. The file is closed, and its
  // lock let go, only once it has the new name: a sweep would otherwise take it for one that a killed write left.
  if (WriteAll(descriptor, bytes) && fsync(descriptor) == 0 && rename(aside.c_str(), file.c_str()) == 0) {
    // With the bytes flushed, closing has nothing left to report.
    close(descriptor);
    if (const std::error_code error = Flush(file.parent_path())) Fail("write", file, error.value());
    return;
  }
  const int error = errno;
  unlink(aside.c_str());
  close(descriptor);
  Fail("write", file, error);
}

std::vector<fs::path> MendJournalsOf(const fs::path& database) {
  std::vector<fs::path> mended;
  if (access(database.c_str(), W_OK) != 0) return mended;
  for (const char* suffix : {"-wal", "-shm"}) {
    const fs::path side = database.string() + suffix;
    struct stat status{};
    if (lstat(side.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != geteuid() ||
        (status.st_mode & S_IWUSR) != 0) {
      continue;
    }
    if (chmod(side.c_str(), (status.st_mode & 07777) | S_IRUSR | S_IWUSR) == 0) mended.push_back(side);
  }
  return mended;
}

}  // namespace velmora::Files
