/*
 * Deals a board from one stock of faces, counted by kind, that carries over from set to set.
 * GenMatch3Map decides which tiles form a set, DealSet walks through one set, and the dealer's
 * hooks decide where each face is drawn from. For a set the order is fixed: BeginSet, then
 * ChooseSource and Draw for the runs, then EndSet, which prepares what the next set shares.
 */
#include "game/tile/dealing/generators/gen_map_layer.h"

#include <algorithm>

#include "framework/utils/random_picks.h"

namespace velmora {

using namespace GenMapBase;

// Draws the faces of one set after another from the copies of each kind that are left.
class GenMapByLayers::SetDealer {
 public:
  SetDealer(const std::vector<int>& sequence, const GenDifficultyData& difficulty) : _difficulty(difficulty) {
    for (const int kind : sequence) ++_copiesLeft[kind];
  }
  virtual ~SetDealer() = default;

  // A preset face is shuffled in with the others, and may so move to another tile of the set.
  void DealSet(const M3ItemList& tiles, int lockedCount) {
    const int count = static_cast<int>(tiles.size());
    BeginSet(count);
    std::vector<int> faces;
    for (int run = 0; std::ssize(faces) < count;) {
      const int position = static_cast<int>(faces.size());
      if (!tiles[position]->IsEmpty()) {
        faces.push_back(tiles[position]->Type());
        continue;
      }
      ChooseSource(run++, position);
      // With five locked tiles and none preset, the runs come out as 3 at position 0, 2 at
      // position 3, and single faces from there on. The lower bound of 1 keeps the loop moving
      // past the locked part, and the cap by count keeps a run inside the set.
      const int length = std::clamp(std::min(lockedCount, count) - position, 1, M3Const::kM3MatchCount);
      for (int i = 0; i < length; ++i) faces.push_back(Draw(position));
    }
    ExtendMethods::Shuffle(faces);
    for (int i = 0; i < count; ++i) tiles[i]->SetType(faces[i]);
    EndSet(faces);
  }

 protected:
  virtual void BeginSet(int tileCount) = 0;
  // For a run of equal faces, counted from 0, that starts at that place in the set.
  virtual void ChooseSource(int run, int position) = 0;
  virtual int Draw(int position) = 0;
  virtual void EndSet(const std::vector<int>& faces) = 0;

  // A small set may get fewer kinds than it could hold.
  int DrawKindCount(int tileCount) const {
    constexpr int kFewKinds = 3;
    const int kinds = static_cast<int>(_copiesLeft.size());
    // With ten kinds and eight tiles, a limit of 4 gives exactly 4, while a limit of 3 gives 1, 2
    // or 3 at random. A limit of 0 still gives one kind.
    const int most = std::max(std::min({_difficulty.LayerOfElementCount(), kinds, tileCount}), 1);
    return most <= kFewKinds ? Random::Range(1, most + 1) : most;
  }

  const GenDifficultyData& _difficulty;
  // Copies not yet dealt, by kind. A kind that runs out stays in the map with a count of 0, so the
  // number of kinds does not shrink.
  OrderedMap<int, int> _copiesLeft;
};

namespace {

class PileDealer final : public GenMapByLayers::SetDealer {
 public:
  using SetDealer::SetDealer;

 private:
  void BeginSet(int tileCount) override {
    const int mostShared = _difficulty.SameNumOfElements();
    _pileCount = DrawKindCount(tileCount);
    std::vector<int> others = _copiesLeft.Keys();
    _piles.clear();
    for (int shared = Random::Range(0, std::min(_pileCount - 1, mostShared)); shared > 0 && !_previous.empty();
         --shared) {
      const int kind = IListExtensions::RandomPickOne(_previous);
      // Taken out of both lists, so that no kind starts two piles.
      std::erase(_previous, kind);
      std::erase(others, kind);
      _piles.emplace_back(_copiesLeft.at(kind), kind);
    }

    ExtendMethods::Shuffle(others);
    size_t next = 0;
    for (; std::ssize(_piles) < _pileCount; ++next) _piles.emplace_back(_copiesLeft.at(others[next]), others[next]);
    // Only the chosen kinds are evened out. The others are then laid behind them in turn, and come
    // up only once a pile has used its share of the chosen ones.
    GenMapLayer::AlignData(_piles);
    for (; next < others.size(); ++next) {
      GenMapLayer::Pile& pile = _piles[next % _pileCount];
      pile.insert(pile.end(), _copiesLeft.at(others[next]), others[next]);
    }
  }

  void ChooseSource(int run, int position) override {
    _inTurn = run < _pileCount;
    ChoosePile(position);
  }

  void ChoosePile(int position) {
    const int piles = static_cast<int>(_piles.size());
    _pile = _inTurn ? position % piles : Random::Range(0, piles);
  }

  int Draw(int position) override {
    while (_piles[_pile].empty()) {
      _piles.erase(_piles.begin() + _pile);
      ChoosePile(position);
    }
    const int kind = _piles[_pile].front();
    _piles[_pile].pop_front();
    --_copiesLeft.at(kind);
    return kind;
  }

  void EndSet(const std::vector<int>& faces) override {
    _previous = OrderedSet<int>(faces.begin(), faces.end()).Items();
    // A preset face may be of a kind outside the sequence, and BeginSet would find no count for
    // it.
    std::erase_if(_previous, [&](int kind) { return !_copiesLeft.contains(kind); });
  }

  std::vector<int> _previous;
  std::vector<GenMapLayer::Pile> _piles;
  int _pileCount = 0;
  int _pile = 0;
  bool _inTurn = true;
};

class RingDealer final : public GenMapByLayers::SetDealer {
 public:
  RingDealer(const std::vector<int>& sequence, const GenDifficultyData& difficulty)
      : SetDealer(sequence, difficulty), _ring(_copiesLeft.Keys()) {
    _live = ExtendMethods::Shuffle(_ring);
    _offset = Random::Range(0, RingSize());
  }

 private:
  int RingSize() const { return static_cast<int>(_ring.size()); }

  void BeginSet(int tileCount) override { _width = DrawKindCount(tileCount); }

  void ChooseSource(int run, int position) override {
    _slot = (run < _width ? _offset + position : Random::Range(_offset, _offset + _width)) % RingSize();
  }

  int Draw(int) override {
    int& kind = _ring[_slot];
    // A spent kind gives up its slot on the ring to a random live one, for later sets as well, so
    // a kind may come to hold several slots.
    if (_copiesLeft.at(kind) == 0) kind = IListExtensions::RandomPickOne(_live);
    if (--_copiesLeft.at(kind) == 0) std::erase(_live, kind);
    return kind;
  }

  void EndSet(const std::vector<int>&) override {
    const int shared = std::min(_difficulty.SameNumOfElements(), RingSize());
    // On a ring of 10, a window of 4 from slot 8 covers 8, 9, 0 and 1. With 2 shared, (8 + 4 + 10
    // - 2) % 10 starts the next one at 0. Adding the ring's size keeps the sum from going negative
    // when more kinds are shared than the window is wide.
    _offset = (_offset + _width + RingSize() - shared) % RingSize();
  }

  std::vector<int> _ring;
  // The kinds of which copies are left.
  std::vector<int> _live;
  int _offset = 0;
  int _width = 0;
  int _slot = 0;
};

M3ItemList Filtered(M3ItemList tiles, bool (*keep)(const M3Item&)) {
  std::erase_if(tiles, [&](const M3ItemPtr& tile) { return !keep(*tile); });
  return tiles;
}

}  // namespace

DealResult GenMapByLayers::GenMatch3Map(const Deal& deal) const {
  const SortedTiles tiles = SortTiles(deal.layerList);
  const int count = static_cast<int>(tiles.faceless.size());
  const auto dealer = MakeDealer(KindSequence(deal.allTileType, count), deal.difficultyData);
  if (auto simplest = TrySimplestMap(deal, tiles)) return *simplest;

  const M3ItemList top = Filtered(deal.topItemList, [](const M3Item& tile) { return !tile.IsGiftBox(); });
  // Noted before the deal, because these tiles no longer need a face after it.
  const M3ItemList dealtOnTop = Filtered(top, NeedsFace);
  // With no faceless tile the sequence is empty, and the dealer would have no kind to draw.
  if (count > 0 && !top.empty()) dealer->DealSet(top, IsBonusLayer(top) ? 0 : LockedCount());

  Append(deal.leftItemList, Filtered(tiles.faceless, NeedsFace));
  for (auto layer = deal.layerList.rbegin(); layer != deal.layerList.rend(); ++layer) {
    if (const M3ItemList set = Filtered((*layer)->itemList, NeedsFace); !set.empty()) dealer->DealSet(set, 0);
  }
  Append(deal.leftItemList, dealtOnTop);
  Append(deal.leftItemList, tiles.preset);
  Append(deal.leftItemList, tiles.boxes);
  return {count};
}

void GenMapLayer::AlignData(std::vector<Pile>& piles) {
  if (piles.empty()) return;
  const size_t shortest = std::ranges::min_element(piles, {}, &Pile::size)->size();
  std::vector<int> surplus;
  for (Pile& pile : piles) {
    surplus.insert(surplus.end(), pile.begin() + shortest, pile.end());
    pile.resize(shortest);
  }
  // Piles of 5, 2 and 3 are cut to 2 each, and the 4 surplus faces go round to make 4, 3 and 3.
  for (size_t i = 0; i < surplus.size(); ++i) piles[i % piles.size()].push_back(surplus[i]);
}

auto GenMapLayer::MakeDealer(const std::vector<int>& sequence, const GenDifficultyData& difficulty) const
    -> std::unique_ptr<SetDealer> {
  return std::make_unique<PileDealer>(sequence, difficulty);
}

auto GenMapLayer2::MakeDealer(const std::vector<int>& sequence, const GenDifficultyData& difficulty) const
    -> std::unique_ptr<SetDealer> {
  return std::make_unique<RingDealer>(sequence, difficulty);
}

}  // namespace velmora
