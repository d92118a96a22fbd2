/*
 * Wraps one SQLite connection and runs SQL with bound values. Opening sets up the journal and then
 * tries a write transaction, so a file that cannot be written fails at the start and not at the
 * first save. Run() prepares, binds, steps and finalizes a statement within one call, which leaves
 * none open to hinder Close(). There is no lock here, and a transaction spans separate calls, so
 * callers must keep other work off the connection meanwhile.
 */
#include "server/database.h"

#include <sqlite3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/files.h"

namespace velmora::server {
namespace {

// Text is bound as a blob, and SQLite never finds a blob equal to a TEXT value, so a string
// written into the SQL itself will not match a column filled from here. SQLITE_STATIC makes no
// copy: the values must outlive the statement, as Run()'s arguments do.
void BindValue(sqlite3_stmt* statement, int index, const Database::Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    sqlite3_bind_blob64(statement, index, text->data(), text->size(), SQLITE_STATIC);
  } else {
    sqlite3_bind_int64(statement, index, std::get<int64_t>(value));
  }
}

Database::Value ReadValue(sqlite3_stmt* statement, int column) {
  if (sqlite3_column_type(statement, column) == SQLITE_INTEGER) return int64_t{sqlite3_column_int64(statement, column)};
  // NULL and an empty blob both come as a null pointer, so both read as an empty string;
  // Row::Number() throws on a column that was NULL.
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
  return bytes ? std::string(bytes, sqlite3_column_bytes(statement, column)) : std::string();
}

}  // namespace

Database::Database(const std::filesystem::path& file) : _file(file) { Open(); }

Database::~Database() { sqlite3_close(_connection); }

void Database::Open() {
  constexpr int kBusyMilliseconds = 5000;

  if (_connection) return;
  // The journal's files that a refused start on a database that this user could only read left read-only.
  if (!_file.empty()) Files::MendJournalsOf(_file);
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(_file.empty() ? ":memory:" : _file.c_str(), &_connection, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a connection even when opening fails, and it must be closed too.
    sqlite3_close(std::exchange(_connection, nullptr));
    throw std::runtime_error("cannot open " + _file.string());
  }
  sqlite3_busy_timeout(_connection, kBusyMilliseconds);
  sqlite3_exec(_connection, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  ProbeWrite();
}

void Database::ProbeWrite() {
  // SQLite opens a file that this user may only read for reading alone, and says nothing of it.
  const bool readOnly = sqlite3_db_readonly(_connection, "main") == 1;
  const int begun =
      readOnly ? SQLITE_READONLY : sqlite3_exec(_connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  // Another copy of the server that is writing at this moment holds the lock; that is no fault of the file.
  if ((begun & 0xFF) == SQLITE_BUSY) return;
  if (begun == SQLITE_OK && sqlite3_exec(_connection, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
  // The reason is copied before the close, which frees SQLite's own text.
  const std::string why = readOnly ? "it can only be read" : sqlite3_errmsg(_connection);
  sqlite3_close(std::exchange(_connection, nullptr));
  throw std::runtime_error("cannot write " + _file.string() + ": " + why);
}

void Database::RollBack() {
  if (_connection && !sqlite3_get_autocommit(_connection)) {
    sqlite3_exec(_connection, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

void Database::Close() {
  if (_file.empty()) throw std::logic_error("a database in memory cannot be closed and opened again");
  // A refused close leaves the connection usable, so the pointer is dropped only after success.
  if (sqlite3_close(_connection) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(_connection));
  _connection = nullptr;
}

std::vector<Database::Row> Database::Run(const char* sql, Values values) {
  sqlite3_stmt* statement = nullptr;
  // Only the first statement in the text is prepared and run; whatever follows it is ignored.
  if (sqlite3_prepare_v2(_connection, sql, -1, &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(_connection));
  }
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owner(statement, sqlite3_finalize);

  int index = 0;
  for (const Value& value : values) BindValue(statement, ++index, value);

  std::vector<Row> rows;
  int status = 0;
  while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
    Row& row = rows.emplace_back();
    for (int i = 0; i < sqlite3_column_count(statement); ++i) row.columns.push_back(ReadValue(statement, i));
  }
  if (status != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(_connection));
  return rows;
}

std::optional<Database::Row> Database::First(const char* sql, Values values) {
  std::vector<Row> rows = Run(sql, values);
  if (rows.empty()) return std::nullopt;
  return std::move(rows.front());
}

}  // namespace velmora::server
