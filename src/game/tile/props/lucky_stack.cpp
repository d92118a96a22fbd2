/*
 * Trades the face of a stack tile as it is uncovered for a buried one that the tray holds once or
 * twice. InitSlotControl must come before InitWithList, which files nothing unless the level's row
 * enabled the help. _buried groups the covered tiles by face, and OnM3ItemUpdate sorts the tray's
 * faces into the two lists that CheckOrSwapStack draws from.
 */
#include "game/tile/props/lucky_stack.h"

#include "engine/core/ordered_map.h"
#include "engine/core/random.h"

namespace velmora {
namespace {

bool IsInStack(const M3Item& tile) { return tile.itemInfo.AreaType == AreaEnum::Stack; }

}  // namespace

void LuckyStack::InitSlotControl(const std::vector<SlotConfig>& rows, int levelNumber) {
  _swaps = 0;
  _row.reset();
  for (const SlotConfig& row : rows) {
    // The last match wins: with rows from levels 1, 10 and 20, level 15 gets the row of 10.
    if (row.IsOpen && levelNumber >= row.LevelCount) _row = row;
  }
  _enabled = _row && _row->IsTriggerSlotControl();
}

void LuckyStack::InitWithList(const M3ItemList& tiles) {
  if (!_enabled) return;
  for (const M3ItemPtr& tile : tiles) {
    if (IsInStack(*tile) && tile->IsCanUpToTop()) SafeAdd(tile);
  }
}

void LuckyStack::OnM3ItemUpdate(int type, const M3ItemList& landed) {
  _heldOnce.clear();
  _heldTwice.clear();
  if (landed.empty()) return;

  OrderedMap<int, int> counts;
  // The flying tile counts as landed: a 7 flying to a tray of 5, 5, 7 puts both faces in
  // _heldTwice. A count of three or more goes in neither list.
  counts[type] = 1;
  for (const M3ItemPtr& tile : landed) ++counts[tile->Type()];
  for (const auto& [held, count] : counts) {
    if (count == 1) _heldOnce.push_back(held);
    if (count == 2) _heldTwice.push_back(held);
  }
}

void LuckyStack::CheckOrSwapStack(M3Item& tile) {
  if (!_enabled || !IsInStack(tile) || _buried.empty()) return;
  // The tile is no longer buried, so it leaves the index even when no swap follows.
  SafeRemove(tile.shared_from_this());
  if (!IsTriggerLucky()) return;

  std::optional<int> wanted = RandomSelectFromList(_heldTwice);
  if (!wanted) wanted = RandomSelectFromList(_heldOnce);
  if (!wanted) return;
  // Never empty: the chosen face is a key of _buried, and SafeRemove drops a face with its last
  // tile.
  const M3ItemList& candidates = _buried[*wanted];
  const M3ItemPtr other = candidates[Random::Range(0, static_cast<int>(candidates.size()))];
  if (tile.IsSameCard(other.get())) return;

  // Tiles are filed by face, so the other one must leave the index before its content changes and
  // return under its new face.
  SafeRemove(other);
  tile.SwapContent(*other);
  SafeAdd(other);
  ++_swaps;
}

bool LuckyStack::IsTriggerLucky() const {
  return _row->LuckyChance != 0 && _swaps < _row->MaxCount && _row->IsTriggerLucky();
}

std::optional<int> LuckyStack::RandomSelectFromList(const std::vector<int>& types) const {
  const int count = static_cast<int>(types.size());
  if (count == 0) return std::nullopt;
  // Starts at random and wraps round, so it misses no held face that has a buried tile: of three,
  // start 2 tries 2, 0, 1.
  const int start = Random::Range(0, count);
  for (int i = 0; i < count; ++i) {
    const int type = types[(start + i) % count];
    if (_buried.contains(type)) return type;
  }
  return std::nullopt;
}

void LuckyStack::SafeRemove(const M3ItemPtr& tile) {
  const auto found = _buried.find(tile->Type());
  if (found == _buried.end()) return;
  std::erase(found->second, tile);
  if (found->second.empty()) _buried.erase(found);
}

}  // namespace velmora
