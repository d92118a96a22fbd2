#pragma once

#include <sqlite3.h>

#include <string>

#include "engine/core/files.h"
#include "engine/data/preferences.h"

namespace velmora {

inline std::filesystem::path StoreOnDisk() { return Files::DataFolder() / "preferences.db"; }

// Closes the preferences and runs statements on their store, as another program or a failing disk would change it.
inline bool ChangeOnTheDisk(const std::string& sql) {
  Preferences::Close();
  sqlite3* handle = nullptr;
  const bool opened = sqlite3_open(StoreOnDisk().c_str(), &handle) == SQLITE_OK;
  const bool ran = opened && sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(handle);
  return ran;
}

// The first column of the first row of a query on the closed store, or -1.
inline int64_t AskTheDisk(const std::string& sql) {
  sqlite3* handle = nullptr;
  sqlite3_open(StoreOnDisk().c_str(), &handle);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr);
  const int64_t answer = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
  sqlite3_finalize(statement);
  sqlite3_close(handle);
  return answer;
}

}  // namespace velmora
