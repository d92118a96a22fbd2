#include "engine/data/preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <future>
#include <map>
#include <memory>
#include <utility>
#include <variant>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/data/preferences_batch.h"

namespace velmora::Preferences {
namespace {

// Shared with a write in progress rather than copied for it: the profile is a text of hundreds of kilobytes.
using Text = std::shared_ptr<const std::string>;
// No value stands for a deleted key.
using Value = std::variant<std::monostate, Text, int, float>;
using Values = std::map<std::string, Value, std::less<>>;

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
    const int opened = sqlite3_open(_file.c_str(), &handle);
    _handle.reset(handle);
    Check(opened);
    sqlite3_busy_timeout(handle, kBusyMilliseconds);
    Run("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
        "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY, value)");
  }

  Values ReadAll() {
    Values values;
    const Statement select = Prepare("SELECT key, value FROM preferences");
    while (Step(select)) values[BytesOf(select, 0)] = ValueOf(select, 1);
    return values;
  }

  // A durable write returns once the changes, and those written before them, would outlive a power cut; any other
  // once they would outlive the process.
  void Write(const Values& changes, bool durable) {
    if (changes.empty()) {
      if (durable && std::exchange(_unsynced, false)) Run("PRAGMA wal_checkpoint(PASSIVE)");
      return;
    }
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
    throw FileError(fmt::format("cannot use {}: {}", _file.string(), sqlite3_errmsg(_handle.get())));
  }

  std::filesystem::path _file;
  std::unique_ptr<sqlite3, decltype(&sqlite3_close)> _handle{nullptr, sqlite3_close};
  // Committed, but perhaps only as far as the system's cache.
  bool _unsynced = false;
};

class Store {
 public:
  Store() : _database(Files::DataFolder() / "preferences.db"), _values(_database.ReadAll()) {}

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

  bool Save() {
    FinishWriting();
    _unsaved = Write(TakeUnsaved(), /*durable=*/true);
    return _unsaved.empty();
  }

  void SaveInBackground() {
    if (!_changedSinceLastTry) return;
    if (_writing.valid() && _writing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    FinishWriting();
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
      _database.Write(changes, durable);
      return {};
    } catch (const FileError& error) {
      Log::Error(error.what());
      return changes;
    }
  }

  // Where a key has changed again meanwhile, the newer value stays.
  void FinishWriting() {
    if (_writing.valid()) _unsaved.merge(_writing.get());
  }

  Database _database;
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

bool Save() { return openBatches == 0 && (!openStore || openStore->Save()); }

void SaveInBackground() {
  if (openStore && openBatches == 0) openStore->SaveInBackground();
}

void Close() {
  Save();
  delete std::exchange(openStore, nullptr);
}

}  // namespace velmora::Preferences
