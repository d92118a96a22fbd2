/*
 * Looks up chest and win-streak rewards in the sheets' rows. The chest getters share InCycle,
 * which wraps the index, while the streak getter picks a row by threshold.
 */
#include "modes/triplematch/core/config/chest_config.h"

#include <stdexcept>

namespace velmora {
namespace {

template <class Row>
RowPtr<Row> InCycle(const Rows<Row>& rows, int index) {
  // No rows give no chest, rather than a division by zero.
  if (rows.empty() || index < 0) return nullptr;
  // The index counts from zero: with 3 rows, index 4 gives the second row.
  return rows[static_cast<size_t>(index) % rows.size()];
}

}  // namespace

void RcChestConfigManager::TryLoad(std::string_view subModule) {
  if (subModule == "yellowhat") return void(_yellowHat.All());
  if (subModule == "levelchest") return void(_levelChest.All());
  if (subModule == "starchest") return void(_starChest.All());
  throw std::out_of_range("subModule");
}

RowPtr<Rc::StarChest> RcChestConfigManager::GetStarChestReward(int curIndex) {
  return InCycle(StarChestList(), curIndex);
}

RowPtr<Rc::LevelChest> RcChestConfigManager::GetLevelChestReward(int curIndex) {
  return InCycle(LevelChestList(), curIndex);
}

RowPtr<Rc::YellowHat> RcChestConfigManager::GetYellowHatByTimes(int times) {
  const auto& rows = YellowHatList();
  // Walking from the end finds the largest Times only if the rows ascend: with 1, 3 and 5, a
  // streak of 4 gives 3.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    if ((*row)->Times <= times) return *row;
  }
  return nullptr;
}

}  // namespace velmora
