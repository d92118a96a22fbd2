#pragma once

#include <memory>
#include <string>
#include <vector>

#include "configs/levels/level_layout.h"
#include "engine/core/callback.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "game/tile/core/m3_const.h"

namespace velmora {

class M3Item;
class M3ItemView;
class Node;

using M3ItemPtr = std::shared_ptr<M3Item>;
using M3ItemList = std::vector<M3ItemPtr>;

NAMED_ENUM(M3ItemState, Overlap, Black, Normal, InCollection, InCollectionOverlap, Dropping, InBanner, TweeningHide,
           Hided, Failed);

// What a tile has from the layout, its face, and the places that follow from them.
struct M3ItemInfo {
  M3ItemInfo() = default;
  M3ItemInfo(int x, int y, CardEnum cardEnum, int giftCount, int tileTypeGroupID, AreaEnum areaEnum,
             AreaEnumNew areaEnumNew, int layerId);

  void UpdateBornPos(float x, float y) { OriginPos = {x, y, _originZ}; }
  void SetOriginPos(Vec3 position) { OriginPos = position; }
  // The tile's place at the depth of the tray, where a flight back to it ends.
  Vec3 OriginPosXY() const { return WithZ(OriginPos, M3Const::kM3CollectionBannerZOffset); }
  void SwapContent(M3ItemInfo& other);

  // In hundredths of a tile.
  int posX = 0;
  int posY = 0;
  // Column, row and layer in the board's grid.
  int spaceX = 0;
  int spaceY = 0;
  int spaceZ = 0;
  // The face; below 1 until it is dealt.
  int type = -1;
  // It has been in the holding area, in that column.
  bool joinCollection = false;
  int inCollectionIndex = -1;
  float _originZ = 0;
  // In its layer's space; in the world once it has been in the holding area.
  Vec3 OriginPos{0};
  // Counted from 1.
  int LayerId = 0;
  int GiftCount = 0;
  // As laid out, or Gold for as long as the gold lasts.
  CardEnum CardType = CardEnum::Normal;
  int TileTypeGroupID = 0;
  AreaEnum AreaType = AreaEnum::Normal;
  AreaEnumNew AreaTypeNew = AreaEnumNew::Normal;
};

// One tile of a level. Only its flights and its vanishing need a view; covering and dealing work without.
class M3Item : public std::enable_shared_from_this<M3Item> {
 public:
  using Arrival = Action<const M3ItemPtr&>;

  M3Item(int id, const M3ItemInfo& info);

  bool CanSelect() const { return IsLight() && !isLocked; }
  // It lies on the board.
  bool CanAutoMatch() const { return IsCanUpToTop() || state == M3ItemState::Normal; }
  bool IsLight() const { return state == M3ItemState::Normal || state == M3ItemState::InCollection; }
  bool IsCanUpToTop() const { return state == M3ItemState::Overlap || IsBlack(); }
  bool IsBlack() const { return state == M3ItemState::Black; }
  bool IsGiftBox() const { return CurCardEnum == CardEnum::Gift; }
  bool IsCurtain() const { return CurCardEnum == CardEnum::Curtain_Open || CurCardEnum == CardEnum::Curtain_Close; }

  int Type() const { return itemInfo.type; }
  bool IsEmpty() const { return Type() < 1; }
  bool IsCoin() const { return Type() == M3Const::kCoinFace; }
  bool IsKey() const { return Type() == M3Const::kKeyFace; }
  bool IsSameCard(const M3Item* other) const { return other && other->Type() == Type(); }
  void SetType(int type, bool refreshIcon = false);
  // Exchanges the faces, and the gold with them.
  void SwapContent(M3Item& other);
  void AddGoldCard(int goldType);
  void AddCollectCard(const SpritePtr& sprite);

  // Column, row and layer.
  Vec3Int PosInSpace() const { return {itemInfo.spaceX, itemInfo.spaceY, itemInfo.spaceZ}; }
  // "[row,column,layer]"
  std::string Match3Space() const;

  // Null for a tile that is not glued, or no longer.
  M3ItemPtr TwinsM3Item() const { return _twin.lock(); }
  void SetTwinsM3Item(const M3ItemPtr& twin) { _twin = twin; }
  M3ItemPtr ParentGiftItem() const { return _box.lock(); }
  void SetGiftBoxChildTiles(const M3ItemPtr& child);

  // For the generators' simulated play.

  // The last child still inside, or null for a box without any. A box is done with its last child.
  M3ItemPtr PopOneChildItem();
  void SelectedDone() { selectedDone = true; }
  void GenSimpleSetCurtain();

  // States and their looks

  void InitView(Node* viewObject, bool isLevelSecond, bool isTop);
  void RefreshView(bool useAction = false);
  void SetAsTop(bool refreshView);
  void SetAsBottom(bool refreshView);
  void SetAsBlack(bool refreshView);
  void ForceGray();
  void ForceBright();
  // The tile has settled after dropping in.
  void StartSlotAction();
  void TweenHide();
  // An emptied gift box has vanished.
  void GiftBoxZero();

  // Flights, all to world positions

  // Into the tray, at the tray's scale. The tray takes a tile of the back collection out of it first.
  void Drop(Vec3 seat, float trayScale, Arrival callback);
  void BackToBirthPosition(Arrival callback);
  void BackToBackCollection(Vec3 position, Arrival callback);
  void MoveTo(Vec3 position, Action<> finishCallback = {});
  void AdjustPos(Vec3 position);
  // Asks the board to cover again what lies under the tile.
  void SendBackFinished() const;

  // Its layer's number times 1000, plus its place in the layer from 1.
  int ID = 0;
  M3ItemInfo itemInfo;
  Ref<M3ItemView> itemView;
  M3ItemState state = M3ItemState::Overlap;
  // It is still dropping in.
  bool isLocked = false;
  bool IsCollectCard = false;
  CardEnum CurCardEnum = CardEnum::Normal;
  int TileTypeGroupID = 0;

  // Of a gift box: how many children it had, how many are inside now, and the one that stands below it.
  int GiftCounts = 0;
  int giftBoxCurCount = 0;
  M3ItemList GiftChildItems;
  M3ItemPtr CurBelowGiftChildItem;
  // Of a box's child. The index counts from 1.
  bool IsGiftChild = false;
  bool HasBornOut = false;
  int GiftChildIndex = 0;

  // The state of the generators' simulated play.
  bool selectedDone = false;
  bool CurtainAndClose = false;
  int CurGiftCounts = 0;

 private:
  // Column and row of where it is seen: a box's child stands one tile below its box.
  std::vector<int> ShownCell() const;
  void SendDropStarted() const;

  std::weak_ptr<M3Item> _twin;
  std::weak_ptr<M3Item> _box;
};

}  // namespace velmora
