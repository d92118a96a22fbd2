/*
 * Deals a board from fixed numbers of tiles per kind and picks up to three kinds as targets. Each
 * count becomes a pool of copies; tile groups take theirs first, one pool to a group, and the free
 * tiles share what remains at random. Fits checks beforehand that the numbers add up, and a deal
 * that fails goes to GenMapRandom instead.
 */
#include "game/tile/dealing/generators/gen_map_flower_dungeon.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "engine/core/random.h"
#include "game/tile/dealing/generators/gen_map_random.h"

namespace velmora {
namespace {

using namespace GenMapBase;
using M3Const::kM3MatchCount;

constexpr size_t kTargetCount = 3;

struct Pool {
  int kind = 0;
  int copies = 0;
};

// Group 0 means free. Existing faces are not looked at, so a preset tile is counted and dealt like
// the others.
struct GroupedTiles {
  explicit GroupedTiles(const M3LayerList& layerList) {
    for (const auto& layer : layerList) {
      for (const M3ItemPtr& tile : layer->itemList) {
        if (tile->IsGiftBox()) {
          boxes.push_back(tile);
          continue;
        }
        (tile->TileTypeGroupID == 0 ? free : groups[tile->TileTypeGroupID]).push_back(tile);
        ++faceCount;
      }
    }
  }

  // Ordered by id, because Fits and the deal both match groups to pools by position and must walk
  // them in the same order.
  std::map<int, M3ItemList> groups;
  M3ItemList free;
  M3ItemList boxes;
  int faceCount = 0;
};

// Counts of 9, 6 and 6 suit groups of 4 and 5 tiles if the board has 21 tiles besides its boxes.
// The exact total ensures that the leftover faces match the free tiles one for one.
bool Fits(const GenDifficultyData& difficulty, const GroupedTiles& tiles) {
  const std::vector<int>& counts = difficulty.GenStrategyData;
  if (std::ssize(counts) != difficulty.NumberOfCards || tiles.groups.size() > counts.size()) return false;
  if (std::ranges::any_of(counts, [](int count) { return count < 0; })) return false;
  auto count = counts.begin();
  for (const auto& [id, group] : tiles.groups) {
    if (std::ssize(group) > *count++) return false;
  }
  return std::accumulate(counts.begin(), counts.end(), 0) == tiles.faceCount;
}

// The first target asks for fewer triples than there are, the second for any number, the third for all.
int DrawTargetCount(size_t target, int copies) {
  const int triples = copies / kM3MatchCount;
  // A single triple leaves the first target no smaller number to draw. With 12 copies, the first
  // target asks for 3 to 9, the second for 3 to 12 and the third for 12.
  if (triples == 1 || target == kTargetCount - 1) return triples * kM3MatchCount;
  return Random::Range(1, target == 0 ? triples : triples + 1) * kM3MatchCount;
}

DungeonTargets ChooseTargets(const std::vector<Pool>& pools) {
  DungeonTargets chosen;
  if (pools.size() < kTargetCount) return chosen;

  std::set<int> candidates;
  for (const Pool& pool : pools) {
    if (pool.copies >= kM3MatchCount) candidates.insert(pool.kind);
  }
  std::vector<Pool> targets;
  while (targets.size() < kTargetCount && !candidates.empty()) {
    const Pool& pool = pools[Random::Range(0, static_cast<int>(pools.size()))];
    // Misses are drawn again; the loop ends because every candidate has a pool with at least a
    // triple. Erasing the kind keeps it from being chosen twice when the counts outnumber the
    // kinds and two pools share one.
    if (pool.copies < kM3MatchCount || candidates.erase(pool.kind) == 0) continue;
    targets.push_back({pool.kind, DrawTargetCount(targets.size(), pool.copies)});
    chosen.totals[pool.kind] = pool.copies;
  }
  // Stable, so targets of equal size keep the order in which they were drawn.
  std::ranges::stable_sort(targets, std::greater(), &Pool::copies);
  for (const Pool& target : targets) chosen.targets[target.kind] = target.copies;
  return chosen;
}

}  // namespace

DealResult GenMapFlowerDungeon::GenMatch3Map(const Deal& deal) const {
  const GroupedTiles tiles(deal.layerList);
  const std::vector<int>& kinds = deal.allTileType;
  // Decided before any draw or change to the board, so the other generator starts from an
  // untouched deal.
  if (kinds.empty() || !Fits(deal.difficultyData, tiles)) return GenMapRandom().GenMatch3Map(deal);

  std::vector<Pool> pools;
  size_t nextKind = Random::Range(0, static_cast<int>(kinds.size()));
  for (const int copies : deal.difficultyData.GenStrategyData)
    pools.push_back({kinds[nextKind++ % kinds.size()], copies});
  // Must precede the dealing of the groups, which lowers the pools' copies; the totals need the
  // full numbers.
  DealResult result{.dungeon = ChooseTargets(pools)};

  Append(deal.leftItemList, tiles.free);
  auto pool = pools.begin();
  for (const auto& [id, group] : tiles.groups) {
    for (const M3ItemPtr& tile : group) tile->SetType(pool->kind);
    // A pool of 9 whose group has 4 tiles keeps 5 copies for the free tiles. Pools beyond the last
    // group stay whole.
    pool++->copies -= static_cast<int>(group.size());
    Append(deal.leftItemList, group);
  }
  std::vector<int> leftover;
  for (const auto& [kind, copies] : pools) leftover.insert(leftover.end(), copies, kind);
  for (const M3ItemPtr& tile : tiles.free) tile->SetType(TakeRandom(leftover));

  Append(deal.leftItemList, tiles.boxes);
  // Taken after the boxes are added, so they count here.
  result.tileCount = static_cast<int>(deal.leftItemList.size());
  return result;
}

}  // namespace velmora
