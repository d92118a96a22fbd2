/*
 * Rearranges the board by swapping contents between tiles, so what lies on it stays the same and
 * only the places change. Fixed tiles and those in the tray are left out first. An asked-for face
 * is then swapped into an open place, and the remaining tiles trade contents at random.
 */
#include "game/tile/dealing/shuffle_map_default.h"

#include <algorithm>

#include "engine/core/random.h"

namespace velmora::ShuffleMapDefault {
namespace {

bool IsFixed(const M3Item& tile) {
  return tile.TwinsM3Item() || tile.IsCurtain() || tile.IsGiftBox() || tile.CurCardEnum == CardEnum::Gold ||
         tile.CurCardEnum == CardEnum::Wrap || (tile.IsGiftChild && !tile.HasBornOut);
}

auto RandomPlace(M3ItemList& tiles) { return tiles.begin() + Random::Range(0, static_cast<int>(tiles.size())); }

void BringUp(int type, M3ItemList& movable, M3ItemList open) {
  std::erase_if(open, [](const M3ItemPtr& tile) { return !tile->CanSelect() || IsFixed(*tile); });
  const auto found = std::ranges::find(movable, type, &M3Item::Type);
  if (open.empty() || found == movable.end()) return;

  const M3ItemPtr source = *found;
  const M3ItemPtr target = *RandomPlace(open);
  target->SwapContent(*source);
  // Both ends leave the list, or the random pass could carry the wanted face away again.
  std::erase(movable, source);
  std::erase(movable, target);
}

}  // namespace

void Shuffle(int helpWithType, const M3ItemList& leftItemList, const M3ItemList& topItemList,
             const M3ItemList& trayItems) {
  M3ItemList movable = leftItemList;
  std::erase_if(movable, [&](const M3ItemPtr& tile) { return IsFixed(*tile) || std::ranges::count(trayItems, tile); });
  if (helpWithType >= 0) BringUp(helpWithType, movable, topItemList);

  M3ItemList sources = movable;
  for (const M3ItemPtr& target : movable) {
    const auto source = RandomPlace(sources);
    target->SwapContent(**source);
    // Each tile serves as a source once; drawing itself is allowed.
    sources.erase(source);
  }
}

}  // namespace velmora::ShuffleMapDefault
