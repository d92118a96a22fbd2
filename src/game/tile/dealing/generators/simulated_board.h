#pragma once

#include <set>
#include <unordered_map>
#include <vector>

#include "game/tile/board/m3_layer.h"
#include "game/tile/dealing/generators/gen_difficulty_data.h"

namespace velmora {

// The board as a generator plays it before it has faces: it knows which tiles could be taken, and picks among them.
// The special tiles are only roughly played: a box's children are never covered, and a curtain, once closed, stays so
// until nothing else is left.
class SimulatedBoard {
 public:
  SimulatedBoard(const M3LayerList& layerList, const GenDifficultyData& difficulty, bool pairsTwins);

  // In the layout's order, with the gift boxes.
  const M3ItemList& Tiles() const { return _tiles; }
  // Those that need a face.
  int FaceCount() const;

  // Takes a tile that has not been taken before. Not more often than there are faces.
  M3ItemPtr TakeNext();

 private:
  void FindCovers();
  void RefreshTopLevelItems();
  bool IsTwinsCanSelect(const M3Item& tile) const;
  int CalculateWitchItemToChoose();
  // The tile itself, or for a gift box its next child.
  int Open(int tile);
  void Remove(int tile);

  const GenDifficultyData& _difficulty;
  const bool _pairsTwins;
  M3ItemList _tiles;
  std::unordered_map<const M3Item*, int> _indexOf;
  // By tile: those that it covers, how many still cover it, and whether TakeNext has given it.
  std::vector<std::vector<int>> _beneath;
  std::vector<int> _coverCount;
  std::vector<bool> _given;
  std::set<int> _uncovered;
  std::vector<int> _takeable;
  M3ItemPtr _twinToFollow;
  float _topmostChance;
};

}  // namespace velmora
