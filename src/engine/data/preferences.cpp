#include "engine/data/preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <utility>
#include <variant>

#include "engine/core/faults.h"
#include "engine/core/files.h"
#include "engine/core/frame_notes.h"
#include "engine/core/log.h"
#include "engine/data/faulty_files.h"
#include "engine/data/preferences_batch.h"

namespace velmora::Preferences {
namespace {

// Shared with a write in progress rather than copied for it: the profile is a text of hundreds of kilobytes.
using Text = std::shared_ptr<const std::string>;
// No value stands for a deleted key.
using Value = std::variant<std::monostate, Text, int, float>;
using Values = std::map<std::string, Value, std::less<>>;

// What SQLite says of a store that it cannot use, with its result code.
class StoreError : public FileError {
 public:
  StoreError(const std::string& message, int code) : FileError(message), code(code) {}

  int code;
};

// What SQLite says of a file that is not a sound database: cut short, overwritten or another file altogether.
class DamagedFile : public StoreError {
 public:
  using StoreError::StoreError;
};

// The bytes of values whose checks failed, by key.
using Damaged = std::map<std::string, std::string, std::less<>>;

struct Rows {
  Values values;
  Damaged damaged;
};

// A write that the disk or the system refused.
class Unwritten : public StoreError {
 public:
  Unwritten(const std::string& message, int code, SaveProblem problem) : StoreError(message, code), problem(problem) {}
  SaveProblem problem;
};

SaveProblem ProblemOf(sqlite3* handle, int result) {
  switch (result & 0xFF) {
    case SQLITE_FULL: return SaveProblem::NoSpace;
    case SQLITE_READONLY: return SaveProblem::ReadOnly;
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN: return SaveProblem::NoPermission;
  }
  switch (sqlite3_system_errno(handle)) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return SaveProblem::NoSpace;
    case EROFS: return SaveProblem::ReadOnly;
    case EACCES:
    case EPERM: return SaveProblem::NoPermission;
    default: return SaveProblem::DiskError;
  }
}

std::atomic<SaveProblem> lastProblem = SaveProblem::None;

// Told once as it begins and once as it ends, not at every try.
void NoteOutcome(SaveProblem problem, const char* what) {
  const SaveProblem before = lastProblem.exchange(problem);
  if (problem != SaveProblem::None && before != problem) Log::Error("saves fail ({}): {}", EnumName(problem), what);
  if (problem == SaveProblem::None && before != SaveProblem::None) Log::Info("saves reach the disk again");
}

bool Same(const Value& a, const Value& b) {
  const auto *first = std::get_if<Text>(&a), *second = std::get_if<Text>(&b);
  return first && second ? **first == **second : a == b;
}

// A value's check: its length above, and below the CRC-32 of its key, its kind and its bytes, so that a row whose key,
// kind or value changed on the disk fails it.
int64_t CheckOf(std::string_view key, const Value& value) {
  char kind = 's';
  std::string_view bytes;
  char number[sizeof(int)];
  if (const auto* text = std::get_if<Text>(&value)) bytes = **text;
  if (const auto* whole = std::get_if<int>(&value)) {
    kind = 'i';
    std::memcpy(number, whole, sizeof number);
    bytes = {number, sizeof number};
  }
  if (const auto* fraction = std::get_if<float>(&value)) {
    kind = 'f';
    std::memcpy(number, fraction, sizeof number);
    bytes = {number, sizeof number};
  }
  uLong crc = crc32_z(0, nullptr, 0);
  crc = crc32_z(crc, reinterpret_cast<const Bytef*>(key.data()), key.size());
  crc = crc32_z(crc, reinterpret_cast<const Bytef*>(&kind), 1);
  crc = crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
  return static_cast<int64_t>(bytes.size()) << 32 | static_cast<int64_t>(crc & 0xFFFFFFFF);
}

class Database {
 public:
  // A store to salvage is only read: its journal is left as it is, and nothing is made.
  enum class Use { Normal, Salvage };

  explicit Database(std::filesystem::path file, Use use = Use::Normal) : _file(std::move(file)) {
    // Made here so that it is for its owner alone; the journal inherits that.
    if (use == Use::Normal && !std::filesystem::exists(_file)) {
      close(open(_file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR));
    }
    if (use == Use::Normal) MendSideFiles();
    sqlite3* handle = nullptr;
    const int flags = use == Use::Normal ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READWRITE;
    const int opened = sqlite3_open_v2(_file.c_str(), &handle, flags, Faults::Armed() ? FaultyFiles::Name() : nullptr);
    _handle.reset(handle);
    Check(opened);
    _fileWasReadOnly = OpenedForReading() && !MayBeWrittenNow();
    sqlite3_busy_timeout(handle, kBusyMilliseconds);
    if (use == Use::Salvage) {
      // Lets SQLite read a file shorter than its header says, as a cut-off copy is.
      Run("PRAGMA writable_schema = ON");
      _checked = HasCheckColumn();
      return;
    }
    Run("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
        "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY, value, checksum INTEGER)");
    _checked = HasCheckColumn();
  }

  // Also looks through the pages that reading leaves alone, such as the keys' index, which the next write would meet.
  Rows ReadAll() {
    Rows rows;
    const Statement select =
        Prepare(_checked ? "SELECT key, value, checksum FROM preferences" : "SELECT key, value, NULL FROM preferences");
    while (Step(select)) Take(select, rows);
    const Statement check = Prepare("PRAGMA quick_check(1)");
    if (Step(check) && BytesOf(check, 0) != "ok") {
      throw DamagedFile(fmt::format("cannot use {}: {}", _file.string(), BytesOf(check, 0)), SQLITE_CORRUPT);
    }
    return rows;
  }

  // What a scan of the table still reaches in a store whose pages are damaged: the rows before a damaged page, and
  // those after it. Past a damaged page, a seek goes twice as far each time until the scan can go on, then back to the
  // first row from which it can, so that no row after the page is skipped.
  Rows Salvage() {
    constexpr int kMostGaps = 62;
    constexpr int kMostSeeks = 62;
    Rows rows;
    try {
      const Statement select =
          Prepare(_checked ? "SELECT rowid, key, value, checksum FROM preferences WHERE rowid >= ? ORDER BY rowid"
                           : "SELECT rowid, key, value, NULL FROM preferences WHERE rowid >= ? ORDER BY rowid");
      const Statement seek = Prepare("SELECT rowid FROM preferences WHERE rowid >= ? ORDER BY rowid LIMIT 1");
      const auto readsFrom = [&](int64_t first) {
        sqlite3_reset(seek.get());
        sqlite3_bind_int64(seek.get(), 1, first);
        const int result = sqlite3_step(seek.get());
        return result == SQLITE_ROW || result == SQLITE_DONE;
      };
      // Rowids of the store begin at 1.
      int64_t next = 1;
      for (int gap = 0; gap < kMostGaps; ++gap) {
        sqlite3_reset(select.get());
        sqlite3_bind_int64(select.get(), 1, next);
        int result = SQLITE_ROW;
        while ((result = sqlite3_step(select.get())) == SQLITE_ROW) {
          next = sqlite3_column_int64(select.get(), 0);
          Take(select, rows, 1);
          if (next == INT64_MAX) return rows;
          ++next;
        }
        if (result == SQLITE_DONE) break;
        // The scan cannot go on from `next`: find the first rowid from which it can.
        int64_t stuck = next;
        int64_t from = 0;
        for (int doubling = 0; doubling < kMostSeeks && from == 0; ++doubling) {
          const int64_t skip = int64_t{1} << doubling;
          if (skip > INT64_MAX - next) break;
          (readsFrom(next + skip) ? from : stuck) = next + skip;
        }
        if (from == 0) break;
        while (from - stuck > 1) {
          const int64_t middle = stuck + (from - stuck) / 2;
          (readsFrom(middle) ? from : stuck) = middle;
        }
        next = from;
      }
    } catch (const FileError& error) {
      Log::Error("nothing more can be read of {}: {}", _file.string(), error.what());
    }
    return rows;
  }

  // SQLite opens a store that this user may only read for reading alone, and writes nothing through it for as long as
  // it stays open: a new connection is needed once the file may be written.
  bool WantsOpeningAfresh() const { return _fileWasReadOnly && MayBeWrittenNow(); }

  // Succeeds only where a change could be written: the folder, the store and its journal take writes.
  void ProbeWrite() {
    const int begun = sqlite3_exec(_handle.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // Another copy of the game that is writing at this moment holds the lock; that is no fault of the store.
    if ((begun & 0xFF) == SQLITE_BUSY) return;
    Check(begun);
    Run("COMMIT");
  }

  // A durable write returns once the changes, and those written before them, would outlive a power cut; any other
  // once they would outlive the process.
  void Write(const Values& changes, bool durable) {
    if (changes.empty()) {
      if (durable && std::exchange(_unsynced, false)) Run("PRAGMA wal_checkpoint(PASSIVE)");
      return;
    }
    Faults::Reach(Faults::Step::Saving);
    Run(durable ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
    Run("BEGIN IMMEDIATE");
    try {
      // A store written before values had checks gets the column with its first write; its values have none until
      // they are written again.
      if (!_checked) Run("ALTER TABLE preferences ADD COLUMN checksum INTEGER");
      for (const auto& [key, value] : changes) Write(key, value);
      Run("COMMIT");
    } catch (const FileError&) {
      sqlite3_exec(_handle.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    _checked = true;
    _unsynced = !durable;
    Faults::Reach(Faults::Step::Saved);
  }

 private:
  static constexpr int kBusyMilliseconds = 2000;
  using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

  bool OpenedForReading() const { return sqlite3_db_readonly(_handle.get(), "main") == 1; }
  bool MayBeWrittenNow() const { return access(_file.c_str(), W_OK) == 0; }

  // The journal's files that a start on a store that this user could only read left read-only: nobody else uses them
  // while the data folder is held.
  void MendSideFiles() const {
    for (const std::filesystem::path& side : Files::MendJournalsOf(_file)) {
      Log::Info("{} may be written again, as its store may", side.string());
    }
  }

  static std::string BytesOf(const Statement& row, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row.get(), column));
    return bytes ? std::string(bytes, sqlite3_column_bytes(row.get(), column)) : std::string();
  }

  static Value ValueOf(const Statement& row, int column) {
    switch (sqlite3_column_type(row.get(), column)) {
      case SQLITE_INTEGER: return sqlite3_column_int(row.get(), column);
      case SQLITE_FLOAT: return static_cast<float>(sqlite3_column_double(row.get(), column));
      default: return std::make_shared<const std::string>(BytesOf(row, column));
    }
  }

  // A row of key, value and check from the column given on. A value without a check is taken as it stands.
  static void Take(const Statement& row, Rows& rows, int first = 0) {
    std::string key = BytesOf(row, first);
    Value value = ValueOf(row, first + 1);
    const bool unchecked = sqlite3_column_type(row.get(), first + 2) == SQLITE_NULL;
    if (unchecked || sqlite3_column_int64(row.get(), first + 2) == CheckOf(key, value)) {
      rows.values[std::move(key)] = std::move(value);
    } else {
      Log::Error("the preference {:?} fails its check, and reads as absent", key);
      rows.damaged[std::move(key)] = BytesOf(row, first + 1);
    }
  }

  bool HasCheckColumn() {
    const Statement columns = Prepare("PRAGMA table_info(preferences)");
    while (Step(columns)) {
      if (BytesOf(columns, 1) == "checksum") return true;
    }
    return false;
  }

  void Write(const std::string& key, const Value& value) {
    const bool deleted = std::holds_alternative<std::monostate>(value);
    const Statement statement = Prepare(deleted ? "DELETE FROM preferences WHERE key = ?"
                                                : "REPLACE INTO preferences (key, value, checksum) VALUES (?, ?, ?)");
    sqlite3_stmt* raw = statement.get();
    Check(sqlite3_bind_text64(raw, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8));
    if (const auto* text = std::get_if<Text>(&value)) {
      Check(sqlite3_bind_blob64(raw, 2, (*text)->data(), (*text)->size(), SQLITE_STATIC));
    }
    if (const auto* number = std::get_if<int>(&value)) Check(sqlite3_bind_int(raw, 2, *number));
    if (const auto* number = std::get_if<float>(&value)) Check(sqlite3_bind_double(raw, 2, *number));
    if (!deleted) Check(sqlite3_bind_int64(raw, 3, CheckOf(key, value)));
    Step(statement);
  }

  Statement Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(_handle.get(), sql, -1, &statement, nullptr));
    return {statement, sqlite3_finalize};
  }

  bool Step(const Statement& statement) { return Check(sqlite3_step(statement.get())) == SQLITE_ROW; }
  void Run(const char* sql) { Check(sqlite3_exec(_handle.get(), sql, nullptr, nullptr, nullptr)); }

  int Check(int result) const {
    if (result == SQLITE_OK || result == SQLITE_ROW || result == SQLITE_DONE) return result;
    const std::string message = fmt::format("cannot use {}: {}", _file.string(),
                                            _handle ? sqlite3_errmsg(_handle.get()) : sqlite3_errstr(result));
    if ((result & 0xFF) == SQLITE_CORRUPT || (result & 0xFF) == SQLITE_NOTADB) throw DamagedFile(message, result);
    const bool fileReadOnly = _fileWasReadOnly && (result & 0xFF) == SQLITE_READONLY;
    throw Unwritten(message, result, fileReadOnly ? SaveProblem::FileReadOnly : ProblemOf(_handle.get(), result));
  }

  std::filesystem::path _file;
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> _handle{nullptr, sqlite3_close};
  // Whether the table has the column of the values' checks.
  bool _checked = false;
  // Committed, but perhaps only as far as the system's cache.
  bool _unsynced = false;
  // Opened for reading alone, as its file was one that this user could only read.
  bool _fileWasReadOnly = false;
};

std::filesystem::path keptDamaged;

// Moves the store and its journal to another name beside them, the journal with it so that it opens as it was.
void MoveStore(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::rename(from, to);
  for (const char* journal : {"-wal", "-shm"}) {
    std::error_code absent;
    std::filesystem::rename(from.string() + journal, to.string() + journal, absent);
  }
}

void SetAside(const std::filesystem::path& file) {
  std::filesystem::path kept;
  for (int number = 1; kept.empty() || std::filesystem::exists(kept); ++number) {
    kept = file.parent_path() / fmt::format("{}.damaged{}{}", file.stem().string(),
                                            number == 1 ? "" : fmt::format("-{}", number), file.extension().string());
  }
  MoveStore(file, kept);
  keptDamaged = kept;
}

// A new store that could not be made leaves the damaged one where it was, to be read again at the next try: else a
// full disk at that moment would lose what could still be read of it.
void PutBack(const std::filesystem::path& file) {
  std::error_code absent;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix, absent);
  MoveStore(std::exchange(keptDamaged, {}), file);
}

struct Opened {
  std::unique_ptr<Database> database;
  Rows rows;
};

// What can still be read of a damaged store, by a connection of its own that is closed before the store is moved.
Rows SalvageFrom(const std::filesystem::path& file) {
  try {
    return Database(file, Database::Use::Salvage).Salvage();
  } catch (const FileError& error) {
    Log::Error("nothing can be read of {}: {}", file.string(), error.what());
    return {};
  }
}

// A damaged store is set aside for whoever can mend it, and the game goes on with a new one that holds whatever could
// still be read of it: else every start would meet the same damage.
Opened Open(const std::filesystem::path& file) {
  try {
    auto database = std::make_unique<Database>(file);
    Rows rows = database->ReadAll();
    database->ProbeWrite();
    return {std::move(database), std::move(rows)};
  } catch (const DamagedFile& error) {
    Log::Error("{}; it is kept aside, and a new store begun with what can still be read of it", error.what());
  }
  Rows salvaged = SalvageFrom(file);
  SetAside(file);
  std::unique_ptr<Database> database;
  Rows fresh;
  try {
    database = std::make_unique<Database>(file);
    fresh = database->ReadAll();
    database->Write(salvaged.values, /*durable=*/true);
  } catch (const FileError&) {
    database.reset();
    PutBack(file);
    throw;
  }
  Log::Info("{} values were carried over from the damaged store; {} failed their checks and stay behind",
            salvaged.values.size(), salvaged.damaged.size());
  fresh.values.merge(salvaged.values);
  fresh.damaged.merge(salvaged.damaged);
  return {std::move(database), std::move(fresh)};
}

class Store {
 public:
  Store() : Store(Files::DataFolder() / "preferences.db") {}

  const Values& All() const { return _values; }
  const Damaged& DamagedValues() const { return _damaged; }

  template <class T>
  const T* Find(std::string_view key) const {
    const auto found = _values.find(key);
    return found == _values.end() ? nullptr : std::get_if<T>(&found->second);
  }

  void Set(const std::string& key, Value value) {
    const auto found = _values.find(key);
    // A damaged row is replaced or deleted on the disk too.
    const bool wasDamaged = _damaged.erase(key) > 0;
    if (!wasDamaged && Same(value, found == _values.end() ? kAbsent : found->second)) return;
    _unsaved[key] = value;
    _changedSinceLastTry = true;
    if (value == kAbsent) {
      if (found != _values.end()) _values.erase(found);
    } else {
      _values[key] = std::move(value);
    }
  }

  bool Save(bool durable) {
    FinishWriting();
    _unsaved = Write(TakeUnsaved(), durable);
    return _unsaved.empty();
  }

  void SaveInBackground() {
    if (!_changedSinceLastTry) return;
    if (_writing.valid() && _writing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    FinishWriting();
    FrameNotes::Note("profile saved");
    _writing = std::async(std::launch::async, &Store::Write, this, TakeUnsaved(), /*durable=*/false);
  }

 private:
  static inline const Value kAbsent;

  Values TakeUnsaved() {
    _changedSinceLastTry = false;
    return std::exchange(_unsaved, {});
  }

  // Returns what could not be written.
  Values Write(Values changes, bool durable) {
    try {
      // A store opened for reading alone takes no writes for as long as it stays open: once its file may be written,
      // the next write goes through a new connection. The old one goes first, as SQLite shares the journal's index
      // among the connections of a process, read-only as the first opened it.
      if (_database && _database->WantsOpeningAfresh()) _database.reset();
      if (!_database) _database = std::make_unique<Database>(_file);
      _database->Write(changes, durable);
      if (!changes.empty()) NoteOutcome(SaveProblem::None, "");
      return {};
    } catch (const FileError& error) {
      const auto* unwritten = dynamic_cast<const Unwritten*>(&error);
      NoteOutcome(unwritten ? unwritten->problem : SaveProblem::DiskError, error.what());
      return changes;
    }
  }

  explicit Store(const std::filesystem::path& file) : Store(file, Open(file)) {}

  Store(std::filesystem::path file, Opened opened)
      : _file(std::move(file)),
        _database(std::move(opened.database)),
        _values(std::move(opened.rows.values)),
        _damaged(std::move(opened.rows.damaged)) {}

  // Where a key has changed again meanwhile, the newer value stays.
  void FinishWriting() {
    if (_writing.valid()) _unsaved.merge(_writing.get());
  }

  std::filesystem::path _file;
  std::unique_ptr<Database> _database;
  Values _values;
  Damaged _damaged;
  Values _unsaved;
  bool _changedSinceLastTry = false;
  std::future<Values> _writing;
};

Store* openStore = nullptr;
int openBatches = 0;

constexpr std::string_view kStoreName = "preferences.db";

Unusable CauseOfErrno(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return Unusable::NoPermission;
    case EROFS: return Unusable::ReadOnly;
    case ENOSPC:
    case EDQUOT: return Unusable::DiskFull;
    case EIO: return Unusable::InputOutput;
    case ENOTDIR:
    case EISDIR: return Unusable::WrongKind;
    default: return Unusable::Other;
  }
}

// Why the store in this folder could not be opened: what the files in the way are, and what the system says of them,
// before what SQLite said, which is the same for many causes. A file of the store that may not be written goes into
// `file`.
Unusable CauseOf(const std::filesystem::path& folder, int sqliteCode, std::filesystem::path& file) {
  namespace fs = std::filesystem;
  if (folder.empty()) return Unusable::Other;
  std::error_code error;
  // The nearest folder that exists on the way to the data folder, which is where a folder would have to be made.
  fs::path existing = folder;
  while (!fs::exists(fs::symlink_status(existing, error)) && existing.has_relative_path()) {
    // A folder on the way that this user may not look into.
    if (error == std::errc::permission_denied) return Unusable::NoPermission;
    existing = existing.parent_path();
  }
  if (!fs::is_directory(existing, error)) return Unusable::WrongKind;
  if (access(existing.c_str(), W_OK | X_OK) != 0) return CauseOfErrno(errno);
  const fs::path lock = folder / Files::kLockFileName;
  if (fs::exists(fs::symlink_status(lock, error)) && !fs::is_regular_file(fs::symlink_status(lock, error)))
    return Unusable::WrongKind;
  const fs::path store = folder / kStoreName;
  for (const fs::path& part : {store, fs::path(store.string() + "-wal"), fs::path(store.string() + "-shm")}) {
    const fs::file_status status = fs::status(part, error);
    if (!fs::exists(status)) continue;
    if (!fs::is_regular_file(status)) return Unusable::WrongKind;
    if (access(part.c_str(), R_OK | W_OK) == 0) continue;
    const Unusable cause = CauseOfErrno(errno);
    if (cause != Unusable::NoPermission) return cause;
    file = part;
    return Unusable::FileNoPermission;
  }
  switch (sqliteCode & 0xFF) {
    case SQLITE_FULL: return Unusable::DiskFull;
    case SQLITE_IOERR: return Unusable::InputOutput;
    case SQLITE_READONLY: return Unusable::ReadOnly;
    case SQLITE_PERM:
    case SQLITE_AUTH: return Unusable::NoPermission;
    default: return Unusable::Other;
  }
}

// The data folder whose store is open, as counted by its changes.
uint64_t openFolder = 0;

// A store is its data folder's. Once another folder is chosen, as a game started anew in the process on another one
// does, the store open is saved to its own folder and closed, and the next use reads the new folder's: what the last
// folder's store held, and the damaged store that it set aside, are nothing of the new one's.
void LeaveAnotherFoldersStore() {
  const uint64_t inUse = Files::DataFolderChanges();
  if (openFolder == inUse) return;
  if (openStore) Close();
  keptDamaged.clear();
  openFolder = inUse;
}

Store& TheStore() {
  LeaveAnotherFoldersStore();
  if (!openStore) {
    openStore = new Store;
    [[maybe_unused]] static const int kCloseAtExit = std::atexit(Close);
  }
  return *openStore;
}

}  // namespace

std::string GetString(std::string_view key, std::string_view fallback) {
  const auto* value = TheStore().Find<Text>(key);
  return value ? **value : std::string(fallback);
}

int GetInt(std::string_view key, int fallback) {
  const auto* value = TheStore().Find<int>(key);
  return value ? *value : fallback;
}

float GetFloat(std::string_view key, float fallback) {
  const auto* value = TheStore().Find<float>(key);
  return value ? *value : fallback;
}

void SetString(std::string_view key, std::string value) {
  TheStore().Set(std::string(key), std::make_shared<const std::string>(std::move(value)));
}
void SetInt(std::string_view key, int value) { TheStore().Set(std::string(key), value); }
void SetFloat(std::string_view key, float value) { TheStore().Set(std::string(key), value); }
bool HasKey(std::string_view key) { return TheStore().All().contains(key); }
void DeleteKey(std::string_view key) { TheStore().Set(std::string(key), {}); }

std::vector<std::string> Keys() {
  std::vector<std::string> keys;
  for (const auto& entry : TheStore().All()) keys.push_back(entry.first);
  return keys;
}

void DeleteAll() {
  std::vector<std::string> keys = Keys();
  for (const auto& entry : TheStore().DamagedValues()) keys.push_back(entry.first);
  for (const std::string& key : keys) DeleteKey(key);
}

Batch::Batch() { ++openBatches; }
Batch::~Batch() { --openBatches; }

bool Save() { return openBatches == 0 && (!openStore || openStore->Save(/*durable=*/true)); }

bool SaveNow() { return openBatches == 0 && (!openStore || openStore->Save(/*durable=*/false)); }

void SaveInBackground() {
  if (openStore && openBatches == 0) openStore->SaveInBackground();
}

SaveProblem LastSaveProblem() { return lastProblem; }

std::optional<OpenProblem> TryOpen() {
  LeaveAnotherFoldersStore();
  if (openStore) return std::nullopt;
  std::filesystem::path folder;
  try {
    folder = Files::ChosenDataFolder();
    // A folder that cannot be held is not opened either: another copy of the game could open it too.
    Files::HoldDataFolder();
    TheStore();
    return std::nullopt;
  } catch (const FolderInUse&) {
    throw;
  } catch (const StoreError& error) {
    Log::Error(error.what());
    OpenProblem problem{Unusable::Other, folder, error.what()};
    problem.cause = CauseOf(folder, error.code, problem.file);
    // SQLite calls a disk with no room to grow the journal's index a disk that failed: the system said why.
    const auto* unwritten = dynamic_cast<const Unwritten*>(&error);
    if (problem.cause == Unusable::InputOutput && unwritten && unwritten->problem == SaveProblem::NoSpace)
      problem.cause = Unusable::DiskFull;
    return problem;
  } catch (const std::filesystem::filesystem_error& error) {
    Log::Error(error.what());
    return OpenProblem{CauseOfErrno(error.code().value()), folder, error.what()};
  } catch (const FileError& error) {
    Log::Error(error.what());
    OpenProblem problem{Unusable::Other, folder, error.what()};
    problem.cause = CauseOf(folder, SQLITE_OK, problem.file);
    return problem;
  }
}

std::filesystem::path KeptDamagedStore() {
  TheStore();
  return keptDamaged;
}

std::optional<std::string> GetDamaged(std::string_view key) {
  const auto& damaged = TheStore().DamagedValues();
  const auto found = damaged.find(key);
  return found == damaged.end() ? std::nullopt : std::optional(found->second);
}

void Close() {
  Save();
  delete std::exchange(openStore, nullptr);
}

}  // namespace velmora::Preferences
