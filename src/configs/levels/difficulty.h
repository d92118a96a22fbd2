#pragma once

#include <optional>
#include <string_view>
#include <unordered_map>

#include "configs/rows/level_rows.h"

namespace velmora {

// How a level eases: after each `failNum` failures its difficulty drops by `perValue`, at most `maxTimes` times.
struct LevelDiffLow {
  int failNum = 0;
  int perValue = 0;
  int maxTimes = 0;

  // From "failNum;perValue;maxTimes".
  static std::optional<LevelDiffLow> Create(std::string_view text);

  bool operator==(const LevelDiffLow&) const = default;
};

// The rows of a difficulty table, by layout.
class DifficultyTable {
 public:
  DifficultyTable() = default;
  explicit DifficultyTable(const Rows<TableDynamicDifficulty>& rows);

  // From the easiest up; rows of one level keep the file's order. Empty for an unknown layout.
  const Rows<TableDynamicDifficulty>& StepsOf(int layout) const;

 private:
  std::unordered_map<int, Rows<TableDynamicDifficulty>> _stepsByLayout;
};

}  // namespace velmora
