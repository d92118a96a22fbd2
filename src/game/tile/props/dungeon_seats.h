#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/level_enums.h"
#include "app/ports.h"
#include "configs/rows/level_rows.h"
#include "engine/core/ordered_map.h"
#include "engine/core/wiring.h"
#include "engine/scene/component.h"
#include "engine/tweens/tween.h"
#include "game/tile/tiles/m3_item.h"

namespace velmora {

class Image;
class SpriteRenderer;

enum class Dungeon { Flower, Paris };

// What a triple did for a dungeon's target.
enum class DungeonTargetResult { None, Advanced, Completed };

// Lists the faces that a dungeon level wants cleared.
class DungeonTargetPanel : public Component {
 public:
  virtual void SetData(const OrderedMap<int, int>& countsByFace) = 0;
  // Empty for a face that is no target.
  virtual Ref<Node> GetTargetIcon(int tileType) const = 0;
  virtual void PlayTargetEffect(int tileType) = 0;
};

// A face on its way from the tray to that panel.
class DungeonFlyingIcon : public Component {
 public:
  enum class ShowType { Flying, Arrived, Unlocking };

  virtual Ref<Image> Icon() const = 0;
  virtual void SetData(DungeonTargetResult result, bool isLast, int tileType) = 0;
  virtual void SetShowType(ShowType type) = 0;
  virtual void ResetShowType() = 0;
  // The burst on the lock.
  virtual void PlayBao() = 0;
};

// The levels of a dungeon, which its activity supplies.
struct DungeonLevelsPort {
  virtual ~DungeonLevelsPort() = default;

  virtual int CurLevelID() const { return 0; }
  virtual int CurLevelNum() const { return 0; }
  virtual RowPtr<TableLevelConfig> GetLevelConfigByLevelID(int levelId) const { return nullptr; }
  virtual RowPtr<TableDynamicDifficulty> GetDynamicDifficulty(int layout) const { return nullptr; }
  virtual int GetSettlementRewards() const { return 0; }
  virtual void LevelComplete() {}

  // The faces of the current level.
  virtual std::vector<int> GetTileCons() const { return {}; }
  // By face: how many must be cleared, largest first, and how many there are.
  virtual void SetTargetTileTypeNumInfo(const OrderedMap<int, int>& targets, const OrderedMap<int, int>& totals) {}
  virtual std::string GetTargetDebugInfoStr() const { return {}; }
};
inline Port<DungeonLevelsPort> flowerDungeonLevels{"FlowerDungeonLevels"};
inline Port<DungeonLevelsPort> parisDungeonLevels{"ParisDungeonLevels"};

// What the level's windows ask of a dungeon.
struct DungeonScreensPort {
  virtual ~DungeonScreensPort() = default;

  // Makes the panel under the parent.
  virtual Ref<DungeonTargetPanel> CheckShowDungeonPoint(Node* parent) { return nullptr; }
  // Of a layout whose root carries a DungeonFlyingIcon.
  virtual std::string FlyingIconPath() const { return {}; }
  virtual OrderedMap<int, int> GetTargetTileTypeNumUIDic() const { return {}; }
  virtual DungeonTargetResult UpdateTargetTileTypeNumDic(int tileType,
                                                         const std::vector<std::shared_ptr<M3Item>>& tiles) {
    return DungeonTargetResult::None;
  }
  virtual void SyncTargetTileTypeNumUIDic(int tileType, DungeonTargetResult result) {}
  virtual void SyncTargetTileTypeNumLockDic(int tileType) {}
  // The guide points at the panel where it stands, again after a resize.
  virtual void CheckLevelGuide(const Ref<Node>& panel) {}
  // The player has left one of its levels unfinished.
  virtual void SetBackHomeFromGame() {}
};
inline Port<DungeonScreensPort> flowerDungeonScreens{"FlowerDungeonScreens"};
inline Port<DungeonScreensPort> parisDungeonScreens{"ParisDungeonScreens"};

// What the board asks of a dungeon while one of its levels is played.
struct DungeonBoardPort {
  virtual ~DungeonBoardPort() = default;
  // How many of the tray's seats are still locked.
  virtual int GetCurLockCount() { return 0; }
  // Whether these tray tiles, all of one face, complete a target and so open a lock.
  virtual bool CheckThisM3ItemIsUnlock(int /*type*/, const M3ItemList& /*tiles*/) { return false; }
  virtual SpritePtr GetMapBg() { return nullptr; }
};

inline Port<DungeonBoardPort> flowerDungeonBoard{"FlowerDungeonBoard"};
inline Port<DungeonBoardPort> parisDungeonBoard{"ParisDungeonBoard"};

// What the tile level knows of a dungeon: the kind of its levels, its activity as the level's data, the board, the
// level's frame and the scenes around the level ask it, and the marker on a seat it locks.
struct DungeonDescription {
  Dungeon dungeon;
  LevelEnum levelKind;
  Port<DungeonLevelsPort>* levels;
  Port<DungeonBoardPort>* board;
  Port<DungeonScreensPort>* screens;
  Port<DungeonScenePort>* scene;
  const char* lockMarker;
};

// Both dungeons, in the order of Dungeon.
inline constexpr std::array<DungeonDescription, 2> kDungeons{{
    {Dungeon::Flower, LevelEnum::FlowerDungeon, &flowerDungeonLevels, &flowerDungeonBoard, &flowerDungeonScreens,
     &flowerDungeonScene, "UI/Activities/FlowerDungeon/Prefabs/e_FlowerDungeonM3LockItem"},
    {Dungeon::Paris, LevelEnum::ParisDungeon, &parisDungeonLevels, &parisDungeonBoard, &parisDungeonScreens,
     &parisDungeonScene, "UI/Activities/ParisDungeon/Prefabs/e_ParisDungeonM3LockItem"},
}};

inline const DungeonDescription& Describe(Dungeon dungeon) { return kDungeons[static_cast<size_t>(dungeon)]; }
// The dungeon whose levels are of that kind; none for a level of no dungeon.
std::optional<Dungeon> DungeonOfLevelKind(LevelEnum kind);
// The levels of the dungeon whose levels are of that kind; null for a kind that is no dungeon.
DungeonLevelsPort* DungeonLevelsOf(LevelEnum kind);
DungeonBoardPort& BoardPortOf(Dungeon dungeon);

// The markers on the seats that a dungeon has locked: the leftmost ones, which open from the right.
class DungeonSeatLocks {
 public:
  DungeonSeatLocks(Dungeon dungeon, Node* tray) : _dungeon(dungeon), _tray(tray) {}

  // Puts a marker on each seat that is locked now.
  void LayOut(const std::vector<Vec3>& seats);
  // Empty when nothing is locked.
  Ref<Node> NextToOpen() const;
  Vec3 NextToOpenPosition() const;
  const std::vector<Ref<Node>>& Markers() const { return _markers; }
  // Gives the markers back to their pool.
  void Clear();

  // The tray's garland fades with the markers. Showing waits for its own length first.
  void Show(float seconds);
  void Hide(float seconds);
  void KillFades();

 private:
  std::vector<Ref<SpriteRenderer>> FadedSprites() const;

  Dungeon _dungeon;
  Ref<Node> _tray;
  std::vector<Ref<Node>> _markers;
  std::vector<Tween> _fades;
};

}  // namespace velmora
