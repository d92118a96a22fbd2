#pragma once

#include <set>
#include <vector>

#include "engine/core/ordered_map.h"
#include "game/tile/props/dungeon_seats.h"
#include "game/tile/tiles/m3_item.h"

namespace velmora {

class M3GameManager;

// Where in a tray a tile of that face is seated: after the last of its kind, or else at the end.
int TrayIndexFor(const M3ItemList& tray, int type);

// The tray: the row of seats into which taken tiles fly, and from which three of a kind vanish.
class M3GameCollectionBanner {
 public:
  M3GameCollectionBanner(M3GameManager& board, Node* trayNode);

  // Seats are world positions, with some to spare beyond the capacity.
  void Init(std::vector<Vec3> seats, float totalHideTime);
  void ResetSeats(std::vector<Vec3> seats);
  void Clear();

  // `automatic` is a take of the automatic solve; `isTwins` marks the second tile of a glued pair.
  void Add(const M3ItemPtr& tile, bool automatic = false, bool isTwins = false);
  // Offers a revive, once, when the tray is full and all its tiles have landed.
  void CheckIfFullCollectionBanner();
  // Returns the tile or the glued pair taken last to where it came from.
  void Back();
  // Moves the last landed tiles to the holding area, and answers them.
  M3ItemList SuperBack(int count);

  // Slides every tile to its seat.
  void RefreshCollectionBanner();
  // Redraws every tile.
  void Refresh();
  void OnShuffleStart(Node* root);
  void OnShuffleFinished();
  void ClearOperationList() { _operations.clear(); }

  int Capacity() const;
  // In seat order, with those still flying in or vanishing.
  const M3ItemList& Items() const { return _tiles; }
  int M3ItemCount() const { return static_cast<int>(_tiles.size()); }
  bool IsExistItem() const { return !_tiles.empty(); }
  bool IsExistFlyingItem() const { return !_flying.empty(); }
  bool Contains(const M3ItemPtr& tile) const;
  M3ItemList InBannerM3Items() const;
  // What the back prop can undo, the latest last.
  const M3ItemList& OperationList() const { return _operations; }
  OrderedMap<int, M3ItemList> GroupByType() const;
  std::set<int> TypesHashSet() const;
  // How many faces it holds at least that many times.
  int SameTypeGroupCount(int count) const;
  bool HasPendingTriple() const { return SameTypeGroupCount(M3Const::kM3MatchCount) > 0; }
  // The face that a helpful shuffle brings up; -1 for an empty tray.
  int ExpectType() const;

  DungeonSeatLocks& Locks(Dungeon dungeon) { return _locks[static_cast<size_t>(dungeon)]; }
  const std::vector<Vec3>& Seats() const { return _seats; }

  // The last landing left three or more landed tiles and no triple: a moment to teach the super back.
  bool M3ItemCountExcludeFlying = false;

 private:
  int PostProcessingCollectBannerSeatIndex(int index) const;
  Vec3 SeatOf(int index) const;
  M3ItemList OfType(int type) const;
  std::vector<int> TypesHeld(int atLeast) const;
  void NoteDungeonUnlock(int type);
  void Darken();

  void OnItemDropFinished(const M3ItemPtr& tile);
  void BeginTriple(const M3ItemList& triple);
  void CollectBonus(M3Item& tile);
  Routine RemoveColletionItems(M3ItemList triple);

  void SendBack(const M3ItemPtr& tile);
  void BackM3Item(const M3ItemPtr& tile);
  void BackSuccess(const M3ItemPtr& tile);

  M3GameManager& _board;
  std::vector<Vec3> _seats;
  float _totalHideTime = 0;
  M3ItemList _tiles;
  // Into the tray, or out of it.
  M3ItemList _flying;
  M3ItemList _operations;
  int _matchCount = 0;
  // The full tray has offered its revive, and has not been relieved since.
  bool _alreadyFailed = false;
  // By dungeon.
  std::vector<DungeonSeatLocks> _locks;
};

}  // namespace velmora
