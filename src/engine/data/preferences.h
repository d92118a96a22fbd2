#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/enum_names.h"

// Small values kept between runs, in a database in the data folder. Main thread only.
//
// A change is seen at once and reaches the disk soon after the frame, at exit, or with an earlier Save.
// Everything changed between two saves is written in one transaction. A key that holds another type reads as absent.
// Each value is written with a check of its own, its length and a CRC of its key and bytes, so that bytes changed on
// the disk are found when the store is read rather than trusted; a value written before checks were kept has none, and
// reads as it stands until it is next written.
namespace velmora::Preferences {

// What keeps the store from being opened.
enum class Unusable {
  WrongKind,     // something other than a file is where the store or its journal goes, or a file where a folder goes
  NoPermission,  // the folder may not be written by this user
  // A file of the store may not be written by this user, though the folder may: the problem's `file` names it.
  FileNoPermission,
  ReadOnly,  // the folder lies on a disk that is mounted read-only
  DiskFull,
  InputOutput,  // the disk failed to read or write
  Other,
};

struct OpenProblem {
  Unusable cause;
  // The data folder.
  std::filesystem::path folder;
  // The system's own words, for the log.
  std::string detail;
  // The file in the way, when it is one file of the store rather than the folder.
  std::filesystem::path file = {};
};

// Holds the data folder and opens the store unless it is open, and checks that it can be written. Nothing when it can
// be used; otherwise what is in the way, and the store stays closed, so that a later call tries again. Throws
// FolderInUse when another program holds the folder. Any other call on a store that cannot be opened throws FileError.
std::optional<OpenProblem> TryOpen();

std::string GetString(std::string_view key, std::string_view fallback = {});
int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);

// A string may hold any bytes.
void SetString(std::string_view key, std::string value);
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);

bool HasKey(std::string_view key);
std::vector<std::string> Keys();
void DeleteKey(std::string_view key);
void DeleteAll();

// What kept the changes from the disk. ReadOnly is a disk or a folder that takes no writes; FileReadOnly the store's
// own file, which this user may only read.
NAMED_ENUM(SaveProblem, None, NoSpace, ReadOnly, NoPermission, DiskError, FileReadOnly);

// Returns once the changes, and those saved before them, would outlive a power cut: for a purchase and at exit. False,
// and logged, if they could not be written; they are then tried again with the next save.
bool Save();
// Returns once the changes would outlive the process, though not a power cut: for what must be on the disk before the
// game goes on, at less cost than Save. False, as Save, if they could not be written or a batch holds them back.
bool SaveNow();
// Off the main thread, and only as far as would outlive the process. The frame loop calls it after each frame; it costs
// nothing when nothing has changed.
void SaveInBackground();
// Why the last write did not reach the disk, from its failure until a write succeeds again; None while writes succeed.
// A save held back by a batch is no failure. Any thread.
SaveProblem LastSaveProblem();
// While true, what changes now may be lost with the game: nothing that cannot be had again should be given or spent.
inline bool SavesAreFailing() { return LastSaveProblem() != SaveProblem::None; }
// A store that is damaged (cut short, or overwritten in part) is moved aside, kept beside the new one that takes its
// place; this is where this run put it. Empty when the store was sound. Every value that a scan of its table still
// reaches, and whose check holds, is carried over to the new store first.
std::filesystem::path KeptDamagedStore();
// The bytes of a value whose check failed when the store was read. Such a key reads as absent; it is forgotten once it
// is set or deleted.
std::optional<std::string> GetDamaged(std::string_view key);
// Saves, and forgets what is in memory. The next use reads the data folder afresh.
void Close();

}  // namespace velmora::Preferences
