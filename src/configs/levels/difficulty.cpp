/*
 * Reads a level's easing rule from text, and files the difficulty rows by layout in rising order,
 * ready for the binary search in M3ConfigManager.
 */
#include "configs/levels/difficulty.h"

#include <algorithm>

#include "engine/core/strings.h"
#include "framework/utils/string_utils.h"

namespace velmora {

std::optional<LevelDiffLow> LevelDiffLow::Create(std::string_view text) {
  using StringExtension::ToInt;
  const std::vector<std::string> parts = Strings::Split(Strings::Trim(text), ';');
  // "3;10;2" gives 3, 10 and 2, while two or four parts give nothing, on which
  // GetDynamicLevelDiffLow falls back to another rule.
  if (parts.size() != 3) return std::nullopt;
  return LevelDiffLow{ToInt(parts[0]), ToInt(parts[1]), ToInt(parts[2])};
}

DifficultyTable::DifficultyTable(const Rows<TableDynamicDifficulty>& rows) {
  for (const auto& row : rows) _stepsByLayout[row->layout].push_back(row);
  for (auto& [layout, steps] : _stepsByLayout) {
    // Stable, so that among rows of equal level the search lands on the file's first.
    std::ranges::stable_sort(steps, {}, &TableDynamicDifficulty::difficultyLevel);
  }
}

const Rows<TableDynamicDifficulty>& DifficultyTable::StepsOf(int layout) const {
  // The returned reference must outlive the call, hence one static empty list.
  static const Rows<TableDynamicDifficulty> kNone;
  const auto found = _stepsByLayout.find(layout);
  return found == _stepsByLayout.end() ? kNone : found->second;
}

}  // namespace velmora
