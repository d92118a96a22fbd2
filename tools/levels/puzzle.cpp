/*
 * Turns the game's tile objects into numbered tiles, bit sets and counters, so that a program can
 * try many taps cheaply. The constructor numbers tiles and kinds and puts what is already in the
 * tray into the start position; LinkTiles then works out which tile holds back which. After that
 * the puzzle itself stays unchanged: ListMoves and Take work on a Position that the caller owns
 * and may copy to branch.
 */
#include "levels/puzzle.h"

#include <map>
#include <stdexcept>

namespace velmora::levels {
namespace {

using M3Const::kCheckLength;

bool IsHeld(const M3Item& tile) {
  return tile.state == M3ItemState::InCollection || tile.state == M3ItemState::InCollectionOverlap;
}

bool IsInTray(const M3Item& tile) { return tile.state == M3ItemState::InBanner || tile.state == M3ItemState::Dropping; }

// The cells that a tile takes up: a box's child needs the box's own and the place below it.
struct Footprint {
  explicit Footprint(const M3Item& tile) {
    const M3ItemPtr box = tile.ParentGiftItem();
    cell = (box ? *box : tile).PosInSpace();
    lowestRow = cell.y - (box ? kCheckLength : 0);
  }

  bool Covers(const Footprint& other) const {
    // Both spans run from lowestRow up to cell.y. They clash when the gap is below kCheckLength,
    // so tiles exactly that far apart do not cover one another.
    return cell.z > other.cell.z && std::abs(cell.x - other.cell.x) < kCheckLength &&
           lowestRow - other.cell.y < kCheckLength && other.lowestRow - cell.y < kCheckLength;
  }

  Vec3Int cell;
  int lowestRow;
};

// Tiles in the holding area wait for the top of their column, and a box's children come out from the last to the first.
bool Precedes(const M3Item& first, const M3Item& second) {
  // Once either tile is held, the order depends on the holding area alone, and the gift order
  // below is not asked.
  if (IsHeld(first) || IsHeld(second)) {
    return first.state == M3ItemState::InCollection && second.state == M3ItemState::InCollectionOverlap &&
           first.itemInfo.inCollectionIndex == second.itemInfo.inCollectionIndex;
  }
  return first.IsGiftChild && first.GiftChildIndex > second.GiftChildIndex &&
         first.ParentGiftItem() == second.ParentGiftItem();
}

}  // namespace

Puzzle::Puzzle(const M3ItemList& allItems, int seats) : _seats(seats) {
  std::map<int, int> kindOfFace;
  for (const M3ItemPtr& item : allItems) {
    const bool isLeft = item->CanAutoMatch() || IsHeld(*item);
    if (item->IsGiftBox() || !(isLeft || IsInTray(*item))) continue;
    // A new face gets the number of kinds so far and a known one keeps its own: faces 7, 3, 7
    // become kinds 0, 1, 0.
    const int kind = kindOfFace.try_emplace(item->Type(), KindCount()).first->second;
    const int tile = static_cast<int>(_tiles.size());
    // Tested before anything is stored, since both numbers index containers of fixed size.
    if (kind == kMostKinds || tile == kMostTiles) throw std::length_error("the board is too large to solve");
    _tilesOfKind.resize(kindOfFace.size());
    if (!isLeft) {
      Seat(_start, kind);
      continue;
    }
    _tiles.push_back({item, kind});
    _tilesOfKind[kind].push_back(tile);
    _start.left.set(tile);
    _curtains[tile] = item->IsCurtain() && !IsHeld(*item);
    _start.closedCurtains[tile] = _curtains[tile] && item->CurCardEnum == CardEnum::Curtain_Close;
  }
  LinkTiles();
}

void Puzzle::LinkTiles() {
  const int count = static_cast<int>(_tiles.size());
  std::vector<Footprint> footprints;
  for (const Tile& tile : _tiles) footprints.emplace_back(*tile.item);

  for (int lower = 0; lower < count; ++lower) {
    const M3Item& item = *Item(lower);
    const M3ItemPtr twin = item.TwinsM3Item();
    for (int upper = 0; upper < count; ++upper) {
      const M3Item& other = *Item(upper);
      if (&other == twin.get()) _tiles[lower].twin = upper;
      // Tiles in the holding area neither cover nor are covered; Precedes alone orders them.
      const bool covers = !IsHeld(item) && !IsHeld(other) && footprints[upper].Covers(footprints[lower]);
      if (!covers && !Precedes(other, item)) continue;
      _tiles[lower].blockers.set(upper);
      _tiles[upper].blocked.push_back(lower);
    }
    _awkward[lower] = _curtains[lower] || _tiles[lower].twin >= 0;
    _start.uncovered[lower] = _tiles[lower].blockers.none();
  }
  // Has to wait for the loop above, because a path follows the blockers and twins of other tiles.
  for (int tile = 0; tile < count; ++tile) TracePath(tile);
}

// Fills the path on the first call and reuses it later. The tile is entered before the recursion,
// so a non-empty path marks it as visited and a way back through a twin ends there.
const Puzzle::TileSet& Puzzle::TracePath(int tile) {
  TileSet& path = _tiles[tile].path;
  if (path.any()) return path;
  for (const int member : {tile, _tiles[tile].twin}) {
    if (member < 0) continue;
    path.set(member);
    for (int upper = 0; upper < std::ssize(_tiles); ++upper) {
      if (_tiles[member].blockers[upper]) path |= TracePath(upper);
    }
  }
  return path;
}

void Puzzle::ListMoves(const Position& position, std::vector<int>& moves) const {
  moves.clear();
  const TileSet open = position.uncovered & ~position.closedCurtains;
  for (int tile = 0; tile < std::ssize(_tiles); ++tile) {
    if (!open[tile]) continue;
    const int twin = _tiles[tile].twin;
    // A twin leaves together with its partner, so both must be uncovered and two seats free: with
    // 7 seats and 6 taken, a single tile can still go but a pair cannot.
    const bool canMove = twin < 0 || position.uncovered[twin];
    if (canMove && position.trayCount + (twin < 0 ? 1 : 2) <= _seats) moves.push_back(tile);
  }
}

// A curtain that this tap uncovers keeps its state until the next.
void Puzzle::Take(Position& position, int tile) const {
  // Flips the curtains that were uncovered before the tap, so it must come before Lift changes
  // that set.
  position.closedCurtains ^= position.uncovered & _curtains;
  Lift(position, tile);
  if (_tiles[tile].twin >= 0) Lift(position, _tiles[tile].twin);
}

void Puzzle::Lift(Position& position, int tile) const {
  position.left.reset(tile);
  position.uncovered.reset(tile);
  position.closedCurtains.reset(tile);
  for (const int lower : _tiles[tile].blocked) {
    // The tile has already been reset in left, so it no longer counts as a blocker here.
    if ((_tiles[lower].blockers & position.left).none()) position.uncovered.set(lower);
  }
  Seat(position, KindOf(tile));
}

void Puzzle::Seat(Position& position, int kind) const {
  ++position.trayCount;
  // A full match leaves the tray at once, which keeps the count of a kind below kM3MatchCount
  // between taps.
  if (++position.tray[kind] < M3Const::kM3MatchCount) return;
  position.tray[kind] = 0;
  position.trayCount -= M3Const::kM3MatchCount;
}

}  // namespace velmora::levels
