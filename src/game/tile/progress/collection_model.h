#pragma once

#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/ordered_map.h"
#include "framework/core/manager.h"

namespace velmora {

class StorageM3Game;

// The faces and themes that the player has collected, from stage chests or, for a face, as a reward.
class CollectionModel : public Manager<CollectionModel> {
 public:
  // These two answer from the present count of levels; the lists below, from that of their last update.
  bool IsTileCollected(int tileId) const;
  bool IsThemeCollected(int themeId) const;
  // -1 for an unknown face.
  int GetTileGroupId(int tileId) const { return _groupOfTile.ValueOr(tileId, -1); }

  // In the order of the table.
  const std::vector<int>& UnlockTiles() const { return _unlockTiles; }
  // By group.
  const OrderedMap<int, std::vector<int>>& UnlockTileDict() const { return _unlockTileDataDict; }

  // Collects a face for good. An unknown one is ignored.
  void UnlockTile(int tileId);
  // Updates the lists if the level just won opens a stage chest.
  void CheckUnlockTileOrTheme();
  void UpdateUnlockTiles();

  static StorageM3Game& Storage();

 protected:
  void InitImmediately() override;

 private:
  // The count of levels that collects each.
  std::unordered_map<int, int> _tileUnlockDict;
  std::unordered_map<int, int> _themeUnlockDict;
  std::set<int> _milestones;

  OrderedMap<int, int> _groupOfTile;
  std::vector<int> _unlockTiles;
  OrderedMap<int, std::vector<int>> _unlockTileDataDict;
};

}  // namespace velmora
