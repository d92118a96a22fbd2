/*
 * Plays through a faceless layout to find an order in which its tiles can be taken. FindCovers
 * works out once which tiles lie over which, and from then on Remove keeps the cover counts and
 * the set of uncovered tiles in step. TakeNext returns one new tile a call, either the twin of the
 * one before or a fresh choice. Tiles are known by their index in layout order.
 */
#include "game/tile/dealing/generators/simulated_board.h"

#include <algorithm>
#include <map>

#include "engine/core/random.h"

namespace velmora {

SimulatedBoard::SimulatedBoard(const M3LayerList& layerList, const GenDifficultyData& difficulty, bool pairsTwins)
    : _difficulty(difficulty), _pairsTwins(pairsTwins), _topmostChance(difficulty.LowestTileRatio) {
  for (const auto& layer : layerList) {
    for (const M3ItemPtr& tile : layer->itemList) {
      _indexOf[tile.get()] = static_cast<int>(_tiles.size());
      _tiles.push_back(tile);
      // A box that is already empty is marked done here, so it neither covers a tile nor counts as
      // uncovered.
      if (tile->IsGiftBox() && tile->GiftChildItems.empty()) tile->SelectedDone();
    }
  }
  _beneath.resize(_tiles.size());
  _coverCount.resize(_tiles.size());
  _given.resize(_tiles.size());
  FindCovers();
}

int SimulatedBoard::FaceCount() const {
  return static_cast<int>(std::ranges::count_if(_tiles, [](const M3ItemPtr& tile) { return !tile->IsGiftBox(); }));
}

// Tiles are filed in squares of their own size, so each need only be compared with those of nine squares.
void SimulatedBoard::FindCovers() {
  using M3Const::kCheckLength;

  std::map<std::pair<int, int>, std::vector<int>> squares;
  for (int upper = 0; upper < std::ssize(_tiles); ++upper) {
    if (_tiles[upper]->selectedDone || _tiles[upper]->IsGiftChild) continue;
    const Vec3Int at = _tiles[upper]->PosInSpace();
    const int column = at.x / kCheckLength;
    const int row = at.y / kCheckLength;
    for (int near = 0; near < 9; ++near) {
      for (const int lower : squares[{column + near % 3 - 1, row + near / 3 - 1}]) {
        const Vec3Int gap = at - _tiles[lower]->PosInSpace();
        // Tiles a full kCheckLength apart only touch at the edge and do not cover each other.
        if (gap.z <= 0 || std::abs(gap.x) >= kCheckLength || std::abs(gap.y) >= kCheckLength) continue;
        _beneath[upper].push_back(lower);
        ++_coverCount[lower];
      }
    }
    // A tile is filed only after its own search, so it is compared just with those earlier in the
    // layout. Covers are found only if lower tiles are listed first.
    squares[{column, row}].push_back(upper);
  }
  for (int tile = 0; tile < std::ssize(_tiles); ++tile) {
    if (_coverCount[tile] == 0 && !_tiles[tile]->selectedDone) _uncovered.insert(tile);
  }
}

M3ItemPtr SimulatedBoard::TakeNext() {
  for (;;) {
    const M3ItemPtr follower = std::exchange(_twinToFollow, nullptr);
    const int tile = follower ? _indexOf.at(follower.get()) : CalculateWitchItemToChoose();
    if (follower) Remove(tile);
    // A child can be taken by itself, and then come out of its box.
    if (_given[tile]) continue;
    _given[tile] = true;
    // Only a freshly chosen tile brings its twin along, so a pair never grows into a chain.
    const M3ItemPtr twin = _pairsTwins && !follower ? _tiles[tile]->TwinsM3Item() : nullptr;
    if (twin && !twin->IsGiftBox()) _twinToFollow = twin;
    return _tiles[tile];
  }
}

bool SimulatedBoard::IsTwinsCanSelect(const M3Item& tile) const {
  const M3ItemPtr twin = _pairsTwins ? tile.TwinsM3Item() : nullptr;
  return !twin || _uncovered.contains(_indexOf.at(twin.get()));
}

void SimulatedBoard::RefreshTopLevelItems() {
  const auto gather = [&](auto fits) {
    // The set runs in index order, so _takeable does too, and its last entry is the latest in the
    // layout.
    for (const int tile : _uncovered) {
      if (fits(*_tiles[tile])) _takeable.push_back(tile);
    }
    return !_takeable.empty();
  };
  _takeable.clear();
  if (gather([&](const M3Item& tile) { return !tile.CurtainAndClose && IsTwinsCanSelect(tile); })) return;
  if (gather([&](const M3Item& tile) { return IsTwinsCanSelect(tile); })) return;
  // Only a twin whose partner was glued to another is left.
  gather([](const M3Item&) { return true; });
}

int SimulatedBoard::CalculateWitchItemToChoose() {
  constexpr int kPercent = 100;

  RefreshTopLevelItems();
  int chosen = 0;
  // With a ratio of 0.2 and a weight of 0.1, the chance goes 0.2, 0.3, 0.4 over random picks and
  // falls back to 0.2 after a topmost one.
  if (Random::Range(0, kPercent + 1) < static_cast<int>(_topmostChance * kPercent)) {
    // The last is the topmost, and every gift box on the way to it gives up a child.
    for (const int tile : _takeable) chosen = Open(tile);
    _topmostChance = _difficulty.LowestTileRatio;
  } else {
    chosen = Open(_takeable[Random::Range(0, static_cast<int>(_takeable.size()))]);
    _topmostChance = std::min(_topmostChance + _difficulty.LowestTileWeight, 1.0f);
    for (const int tile : _takeable) _tiles[tile]->GenSimpleSetCurtain();
  }
  Remove(chosen);
  return chosen;
}

int SimulatedBoard::Open(int tile) {
  M3Item& box = *_tiles[tile];
  if (!box.IsGiftBox()) return tile;
  const int child = _indexOf.at(box.PopOneChildItem().get());
  if (box.selectedDone) Remove(tile);
  return child;
}

void SimulatedBoard::Remove(int tile) {
  _tiles[tile]->SelectedDone();
  _uncovered.erase(tile);
  // The list is emptied as it is read, so removing a tile again lowers no cover count twice.
  for (const int lower : std::exchange(_beneath[tile], {})) {
    if (--_coverCount[lower] == 0 && !_tiles[lower]->selectedDone) _uncovered.insert(lower);
  }
}

}  // namespace velmora
