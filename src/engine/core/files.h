#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace velmora {

// The message names the file and gives the system's reason.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Another program holds the data folder: a second copy of the game there would write its own game over the first's.
// The message names the folder.
class FolderInUse : public FileError {
 public:
  using FileError::FileError;
};

namespace Files {

// Where the player's data lives: $XDG_DATA_HOME/velmora unless another folder was chosen. It is made on first use, for
// its owner alone. The first use of a folder in a process removes from it, and from the folders within it, what writes
// that were cut short left. Throws FileError if it cannot be written to.
std::filesystem::path DataFolder();
void SetDataFolder(std::filesystem::path folder);
// Counts the times that another data folder was chosen, so that what was read from the last one can tell that it is no
// longer the one in use. Cheap enough to ask before each use.
uint64_t DataFolderChanges();
// The folder that DataFolder answers, neither made nor checked. Throws FileError if there is none to choose.
std::filesystem::path ChosenDataFolder();
// Holds the data folder for this process, and for those that it forks, until the last of them ends, however it ends.
// Call it before anything reads or writes there: it makes the folder if need be and the lock's file in it, and touches
// nothing else, so that a program refused leaves the folder as it found it. Throws FolderInUse when another program
// holds the folder, and FileError when the lock cannot be taken.
void HoldDataFolder();
// The file in the data folder that holding it locks.
inline constexpr char kLockFileName[] = "velmora.lock";

std::filesystem::path ProgramFolder();
// The packed content that came with the program.
std::filesystem::path ContentFolder();

std::optional<std::string> TryRead(const std::filesystem::path& file);
// Throws FileError.
std::string Read(const std::filesystem::path& file);
// Writes aside and renames, so that a reader, a crash or a power cut finds the old bytes or the new, never a mixture
// nor an empty file. Returns once both are on the disk. The file aside is named FILE.unfinished-XXXXXX, the X's letters
// and digits. Makes the folders on the way; the file is for its owner
// alone. Throws FileError.
void Write(const std::filesystem::path& file, std::string_view bytes);
// Whether a copy of a file that is only ever replaced whole or removed, never written in place, may be a second name
// for the same bytes (a hard link) where both lie on one file system. Off unless the program turns it on: a test
// program, which gives each test a data folder of its own and in it an export of the whole content.
void SetCopiesShared(bool shared);
bool CopiesShared();
// Waits until what was written to a file, or the names in a folder, are on the disk. A file that is written elsewhere
// and renamed into place is flushed before the rename, and its folder after.
std::error_code Flush(const std::filesystem::path& path);
// The same for many at once, in far less time than one by one.
std::error_code Flush(std::span<const std::filesystem::path> paths);

// SQLite makes the journal and its index beside a database with the database's mode: made while the database could
// only be read, they stay read-only once it may be written again, and keep every later opening from writing it. Once
// the database may be written, those of them that are this user's own get back the right to be written: the ones
// given it back.
std::vector<std::filesystem::path> MendJournalsOf(const std::filesystem::path& database);

}  // namespace Files

}  // namespace velmora
