#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "configs/levels/level_layout.h"
#include "configs/rows/level_rows.h"
#include "levels/shape.h"

namespace velmora::levels {

// What the game reads of the levels.
struct LevelTables {
  std::vector<TableLevelConfig> levels;
  std::vector<TableDynamicDifficulty> difficulties;
  std::map<int, M3LevelLayout> layouts;
};

// Makes, validates and adds the levels of a list, whose format is in docs/levels.md. Throws SourceError.
void ReadLevels(std::string_view text, const Shapes& shapes, LevelTables& tables);

}  // namespace velmora::levels
