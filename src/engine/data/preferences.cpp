#include "engine/data/preferences.h"

#include <errno.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <utility>
#include <variant>

#include "engine/core/faults.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/faulty_files.h"
#include "engine/data/preferences_batch.h"
#include "engine/scene/frame_notes.h"

namespace velmora::Preferences {
namespace {

// Shared with a write in progress rather than copied for it: the profile is a text of hundreds of kilobytes.
using Text = std::shared_ptr<const std::string>;
// No value stands for a deleted key.
using Value = std::variant<std::monostate, Text, int, float>;
using Values = std::map<std::string, Value, std::less<>>;

// What SQLite says of a file that is not a sound database: cut short, overwritten or another file altogether.
class DamagedFile : public FileError {
 public:
  using FileError::FileError;
};

// A write that the disk or the system refused.
class Unwritten : public FileError {
 public:
  Unwritten(const std::string& message, SaveProblem problem) : FileError(message), problem(problem) {}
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

class Database {
 public:
  explicit Database(std::filesystem::path file) : _file(std::move(file)) {
    // Made here so that it is for its owner alone; the journal inherits that.
    if (!std::filesystem::exists(_file)) close(open(_file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR));
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2(_file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                       Faults::Armed() ? FaultyFiles::Name() : nullptr);
    _handle.reset(handle);
    Check(opened);
    sqlite3_busy_timeout(handle, kBusyMilliseconds);
    Run("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
        "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY, value)");
  }

  // Also looks through the pages that reading leaves alone, such as the keys' index, which the next write would meet.
  Values ReadAll() {
    Values values;
    const Statement select = Prepare("SELECT key, value FROM preferences");
    while (Step(select)) values[BytesOf(select, 0)] = ValueOf(select, 1);
    const Statement check = Prepare("PRAGMA quick_check(1)");
    if (Step(check) && BytesOf(check, 0) != "ok") {
      throw DamagedFile(fmt::format("cannot use {}: {}", _file.string(), BytesOf(check, 0)));
    }
    return values;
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
      for (const auto& [key, value] : changes) Write(key, value);
      Run("COMMIT");
    } catch (const FileError&) {
      sqlite3_exec(_handle.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      throw;
    }
    _unsynced = !durable;
    Faults::Reach(Faults::Step::Saved);
  }

 private:
  static constexpr int kBusyMilliseconds = 2000;
  using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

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

  void Write(const std::string& key, const Value& value) {
    const Statement statement =
        Prepare(std::holds_alternative<std::monostate>(value) ? "DELETE FROM preferences WHERE key = ?"
                                                              : "REPLACE INTO preferences VALUES (?, ?)");
    sqlite3_stmt* raw = statement.get();
    Check(sqlite3_bind_text64(raw, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8));
    if (const auto* text = std::get_if<Text>(&value)) {
      Check(sqlite3_bind_blob64(raw, 2, (*text)->data(), (*text)->size(), SQLITE_STATIC));
    }
    if (const auto* number = std::get_if<int>(&value)) Check(sqlite3_bind_int(raw, 2, *number));
    if (const auto* number = std::get_if<float>(&value)) Check(sqlite3_bind_double(raw, 2, *number));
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
    const std::string message = fmt::format("cannot use {}: {}", _file.string(), sqlite3_errmsg(_handle.get()));
    if ((result & 0xFF) == SQLITE_CORRUPT || (result & 0xFF) == SQLITE_NOTADB) throw DamagedFile(message);
    throw Unwritten(message, ProblemOf(_handle.get(), result));
  }

  std::filesystem::path _file;
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> _handle{nullptr, sqlite3_close};
  // Committed, but perhaps only as far as the system's cache.
  bool _unsynced = false;
};

std::filesystem::path keptDamaged;

// The kept copy takes its journal with it, so that it opens as it was.
void SetAside(const std::filesystem::path& file) {
  std::filesystem::path kept;
  for (int number = 1; kept.empty() || std::filesystem::exists(kept); ++number) {
    kept = file.parent_path() / fmt::format("{}.damaged{}{}", file.stem().string(),
                                            number == 1 ? "" : fmt::format("-{}", number), file.extension().string());
  }
  std::filesystem::rename(file, kept);
  for (const char* journal : {"-wal", "-shm"}) {
    std::filesystem::path beside = file;
    beside += journal;
    std::filesystem::path keptBeside = kept;
    keptBeside += journal;
    std::error_code absent;
    std::filesystem::rename(beside, keptBeside, absent);
  }
  keptDamaged = kept;
}

// A store that cannot be read is set aside for whoever can mend it, and the game goes on with a new one: else every
// start would meet the same damage.
struct Opened {
  std::unique_ptr<Database> database;
  Values values;
};

Opened Open(const std::filesystem::path& file) {
  try {
    auto database = std::make_unique<Database>(file);
    Values values = database->ReadAll();
    return {std::move(database), std::move(values)};
  } catch (const DamagedFile& error) {
    Log::Error("{}; it is kept aside, and a new store is begun", error.what());
  }
  SetAside(file);
  auto database = std::make_unique<Database>(file);
  Values values = database->ReadAll();
  return {std::move(database), std::move(values)};
}

class Store {
 public:
  Store() : Store(Open(Files::DataFolder() / "preferences.db")) {}

  const Values& All() const { return _values; }

  template <class T>
  const T* Find(std::string_view key) const {
    const auto found = _values.find(key);
    return found == _values.end() ? nullptr : std::get_if<T>(&found->second);
  }

  void Set(const std::string& key, Value value) {
    const auto found = _values.find(key);
    if (Same(value, found == _values.end() ? kAbsent : found->second)) return;
    _unsaved[key] = value;
    _changedSinceLastTry = true;
    if (value == kAbsent) {
      _values.erase(found);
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
      _database->Write(changes, durable);
      if (!changes.empty()) NoteOutcome(SaveProblem::None, "");
      return {};
    } catch (const FileError& error) {
      const auto* unwritten = dynamic_cast<const Unwritten*>(&error);
      NoteOutcome(unwritten ? unwritten->problem : SaveProblem::DiskError, error.what());
      return changes;
    }
  }

  explicit Store(Opened opened) : _database(std::move(opened.database)), _values(std::move(opened.values)) {}

  // Where a key has changed again meanwhile, the newer value stays.
  void FinishWriting() {
    if (_writing.valid()) _unsaved.merge(_writing.get());
  }

  std::unique_ptr<Database> _database;
  Values _values;
  Values _unsaved;
  bool _changedSinceLastTry = false;
  std::future<Values> _writing;
};

Store* openStore = nullptr;
int openBatches = 0;

Store& TheStore() {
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
  for (const std::string& key : Keys()) DeleteKey(key);
}

Batch::Batch() { ++openBatches; }
Batch::~Batch() { --openBatches; }

bool Save() { return openBatches == 0 && (!openStore || openStore->Save(/*durable=*/true)); }

bool SaveNow() { return openBatches == 0 && (!openStore || openStore->Save(/*durable=*/false)); }

void SaveInBackground() {
  if (openStore && openBatches == 0) openStore->SaveInBackground();
}

SaveProblem LastSaveProblem() { return lastProblem; }

std::filesystem::path KeptDamagedStore() {
  TheStore();
  return keptDamaged;
}

void Close() {
  Save();
  delete std::exchange(openStore, nullptr);
}

}  // namespace velmora::Preferences
