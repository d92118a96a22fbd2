#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace velmora::server {

// What the server remembers between runs. Values reach SQL only as bound parameters. Failures throw.
class Database {
 public:
  using Value = std::variant<int64_t, std::string>;
  using Values = std::initializer_list<Value>;

  struct Row {
    std::vector<Value> columns;

    int64_t Number(int column) const { return std::get<int64_t>(columns.at(column)); }
    const std::string& Text(int column) const { return std::get<std::string>(columns.at(column)); }
  };

  // An empty path gives a database in memory. A file that could not be written is refused, as Open() refuses it.
  explicit Database(const std::filesystem::path& file);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  std::vector<Row> Run(const char* sql, Values values = {});
  std::optional<Row> First(const char* sql, Values values = {});
  // Undoes the transaction under way, if one still is: SQLite undoes it itself where a write fails for want of space
  // or for the disk's fault.
  void RollBack();

  // Lets go of the file, all written, until Open(): a process forked meanwhile opens it as a file of its own. A
  // database in memory would lose everything. Open() throws where the file could not be written, as one that this
  // user may only read, rather than take what it could not keep.
  void Close();
  void Open();

 private:
  void ProbeWrite();

  std::filesystem::path _file;
  sqlite3* _connection = nullptr;
};

}  // namespace velmora::server
