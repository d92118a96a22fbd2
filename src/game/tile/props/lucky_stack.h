#pragma once

#include <map>
#include <optional>
#include <vector>

#include "configs/levels/slot_config.h"
#include "game/tile/tiles/m3_item.h"

namespace velmora {

// Quietly helps a struggling player: a tile of a stack that comes to light may trade its face for that of a buried one
// which the tray is waiting for.
class LuckyStack {
 public:
  // Chooses the level's row among rows of rising LevelCount, and gives it a fresh allowance of swaps.
  void InitSlotControl(const std::vector<SlotConfig>& rows, int levelNumber);
  // Files the covered stack tiles among these.
  void InitWithList(const M3ItemList& tiles);
  void Clear() { _buried.clear(); }
  bool IsControlSlotEnable() const { return _enabled; }

  // A tile of that face is flying to a tray in which these have landed.
  void OnM3ItemUpdate(int type, const M3ItemList& landed);
  void CheckOrSwapStack(M3Item& tile);

 private:
  bool IsTriggerLucky() const;
  std::optional<int> RandomSelectFromList(const std::vector<int>& types) const;
  void SafeAdd(const M3ItemPtr& tile) { _buried[tile->Type()].push_back(tile); }
  void SafeRemove(const M3ItemPtr& tile);

  std::optional<SlotConfig> _row;
  bool _enabled = false;
  int _swaps = 0;
  std::map<int, M3ItemList> _buried;
  std::vector<int> _heldTwice;
  std::vector<int> _heldOnce;
};

}  // namespace velmora
