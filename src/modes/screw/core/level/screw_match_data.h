#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "modes/screw/core/configs/screw_rows.h"
#include "modes/screw/core/level/level_data.h"
#include "modes/screw/core/rules/screw_rules.h"

namespace velmora {
class Camera;
class CircleCollider2D;
class Collider2D;
class Node;
class StorageScrewMatch;
}  // namespace velmora

namespace velmora::ScrewScripts {

class ScrewItem;
class PanelItem;
class ScrewBoxItem;
class HoleItemBase;
class AdditionalPlayBase;
class ScrewItemData;

enum class EGameState { Perpare = 0, InGame = 1, Fail = 2, Win = 3, Pause = 4 };
enum class EItemPlayType { None = 1, AddEmptyHole = 2, Broken = 4, AddCanPlaceScrewBox = 8 };
enum class EScrewHoleBelongType { None = 0, EmptyHole = 1, ScrewBoxHole = 2 };
enum class EScrewPlaceType { Panel = 0, EmptyHole = 1, ScrewBoxHole = 2 };
enum class ScrewMatchGameType { MainGame = 0, MiniGame = 1 };

// The three boosters, by their wallet ids.
namespace ScrewBooster {
inline constexpr int kAddEmptyHole = 601;
inline constexpr int kHammer = 602;
inline constexpr int kAddCanPlaceScrewBox = 603;
}  // namespace ScrewBooster

namespace ScrewMatchConst {
inline constexpr float EmptyHoleSpace = 1.5f;
inline constexpr float ScrewBoxCenterOffset = 3.5f;
inline constexpr int AddEmptyHoleCountLimit = 2;
inline constexpr int FlyKeyPathCount = 20;
inline constexpr float FlyKeyControlPosOffsetY = 3;
inline constexpr float FlyKeyDurationTime = 1;
inline constexpr float ScrewBoxMoveTime = 0.5f;
inline constexpr int EmptyHoleInitCount = 5;
inline constexpr int ZDisPerLayer = 20;
inline constexpr int ZOffset_Panel = 0;
inline constexpr int ZOffset_Screw = 1;
inline constexpr float GameCameraSize = 13.6f;
// The level's HUD covers this much of the screen's top and bottom, in interface units: the title row, and the booster
// bar with the badges on its buttons, counted from the HUD's foot. The board, the box row and the buffer lie between
// them on a 768 x 1366 screen with no banner, at the camera size above.
inline constexpr float HudTopUnits = 220;
inline constexpr float HudBottomUnits = 250;
// With no banner the HUD's foot stands this far above the screen's bottom edge.
inline constexpr float BannerlessFootUnits = 35;
// How far above the screen's bottom edge the HUD's foot stands: the banner's room when a banner may show, else the
// bannerless margin. The HUD's root sits there, and the board is fitted above it.
float HudFootUnits();
// A teaching level's notice sits under the title row; the board and the box row move down by this much to leave it
// room, and by the hard-level badge's height more when that badge shows too.
inline constexpr float TeachNoticeUnits = 60;
inline constexpr float HardBadgeUnits = 40;
// How much smaller than the interface's own scale the HUD's bars are drawn: on a screen wider than the design's they
// keep the share of its height that they have there, and leave the rest to the board.
float HudScale();
// What a fit of the level's view and of the HUD's bars goes by: the screen, and the interface's scale on it. A resized
// window gives the interface its new scale only once the frame's updates are over, so a fit made in an update of that
// frame goes by the old one and is made again a frame later.
struct FitBasis {
  Vec2 screen{0};
  Vec2 canvasScale{0};
  static FitBasis Now();
  bool operator==(const FitBasis&) const = default;
};
inline constexpr int OrderInLayerNumberPer = 50;
inline constexpr int NameIndexDisPerLayer = 1000;
inline constexpr float ScrewMoveTime = 0.2f;
inline constexpr float PanelHoleRadius = 0.29755196f;
// Collision layer of board layer L is L + this.
inline constexpr int FirstBoardLayer = 17;

inline constexpr const char* Tag_ScrewItem = "ScrewItem";
inline constexpr const char* Tag_PanelItem = "PanelItem";
inline constexpr const char* SortingLayer_HammerTrigger = "HammerTrigger";
inline constexpr const char* SortingLayer_ScrewTrigger = "ScrewTrigger";
inline constexpr const char* SortingLayer_Top = "Top";
inline constexpr const char* Name_GameCamera = "GameCamera";
inline constexpr const char* Name_GameBg = "GameBg";
inline constexpr const char* Name_LayerRoot = "LayerRoot";
inline constexpr const char* Name_PanelRoot = "PanelRoot";
inline constexpr const char* Name_ScrewRoot = "ScrewRoot";
}  // namespace ScrewMatchConst

namespace ScrewMatchEventConst {
inline constexpr const char* ChangeGameState = "ChangeGameState";
inline constexpr const char* ChangeItemPlayType = "ChangeItemPlayType";
inline constexpr const char* HoleChange = "HoleChange";
inline constexpr const char* GameWin = "GameWin";
inline constexpr const char* GameFail = "GameFail";
inline constexpr const char* GroupScrewBoxMoveComplete = "GroupScrewBoxMoveComplete";
inline constexpr const char* UnlockItemAni = "UnlockItemAni";
inline constexpr const char* CheckShowHand = "CheckShowHand";
}  // namespace ScrewMatchEventConst

// The colliders of a piece's node and of its children, switched on and off together.
class PieceColliders {
 public:
  void Take(Node& node);
  void SetActive(bool active) const;

 private:
  std::vector<Ref<Collider2D>> _colliders;
};

// A hole: in the buffer row or in a box.
class ScrewHoleItemData {
 public:
  void Init(HoleItemBase* view, EScrewShape allowed, EScrewHoleBelongType kind);
  // Sends "HoleChange" every time, emptying included.
  void SetPlaceScrew(ScrewItemData* screw);
  bool HasPlaceScrew() const { return curPlaceScrew != nullptr; }
  // The hole as the rules see it: taken while it holds a screw or is held for one.
  ScrewRules::Hole AsRulesHole() const;

  HoleItemBase* HoldScrewHoldItem() const { return holdScrewHoldItem; }
  ScrewItemData* CurPlaceScrew() const { return curPlaceScrew; }
  EScrewShape AllowPlaceScrewHoleType() const { return allowPlaceScrewHoleType; }
  EScrewHoleBelongType ScrewHoleBelongType() const { return screwHoleBelongType; }

  // Held while a rope pair's holes are chosen, so that the partner passes over the first one's.
  bool tempPlace = false;

 private:
  HoleItemBase* holdScrewHoldItem = nullptr;
  ScrewItemData* curPlaceScrew = nullptr;
  EScrewShape allowPlaceScrewHoleType = EScrewShape::Normal;
  EScrewHoleBelongType screwHoleBelongType = EScrewHoleBelongType::None;
};

class ScrewItemData {
 public:
  ScrewItemData(ScrewItem* view, ScrewData data, EScrewPlaceType placeType);

  // The entries of the kinds listed in the level record, each empty until the build makes its obstacle.
  using AdditionalPlays = std::vector<std::pair<EAdditionalPlayType, std::shared_ptr<AdditionalPlayBase>>>;

  bool Place(ScrewHoleItemData& hole);
  void SetColliderActive(bool active) { collider2Ds.SetActive(active); }
  void AddAdditionalPlay(EAdditionalPlayType kind, std::shared_ptr<AdditionalPlayBase> play);
  void RemoveAdditionPlay(EAdditionalPlayType kind);
  void ClearAdditionalPlayList();
  // One half of a swap-rope pair's exchange: this screw takes the obstacles that its partner had, except that each
  // keeps its own swap rope. The first half keeps both lists aside for the second.
  void SetAdditionalPlayList(const std::map<EAdditionalPlayType, std::shared_ptr<AdditionalPlayBase>>& list);
  AdditionalPlayBase* GetAdditionPlay(EAdditionalPlayType kind) const;
  template <class T>
  T* GetAdditionPlay(EAdditionalPlayType kind) const {
    return dynamic_cast<T*>(GetAdditionPlay(kind));
  }
  bool IsAllAdditionalPlayUnlock(const std::vector<EAdditionalPlayType>& excludeType = {}) const;
  // Its obstacles as they stand, as the rules see them.
  ScrewRules::Obstacles Obstacles() const;
  void HandleAllAdditonalPlay();
  void UnlockCompleteAllAdditianalPlay(bool force);
  // The topmost piece over the screw's touch circle: its own node when nothing of a higher layer covers it.
  Ref<Node> FindTheTopSceneObject();
  // No piece, or the screw's own.
  bool IsUncovered();

  CircleCollider2D* ClickTrigger() const { return clickTrigger; }
  ScrewItem* HoldScrewItem() const { return holdScrewItem.Get(); }
  ScrewData& GetScrewData() { return screwData; }
  const ScrewData& GetScrewData() const { return screwData; }
  EScrewPlaceType ScrewPlaceType() const { return screwPlaceType; }
  AdditionalPlays& AdditionalPlayList() { return additionalPlayList; }
  const AdditionalPlays& AdditionalPlayList() const { return additionalPlayList; }

  EScrewHoleBelongType movingToScrewHoleType = EScrewHoleBelongType::None;
  float triggerRadius = 0;

 private:
  // Null once the screw's node is gone: a tap can take the level's nodes before its data lets go of them.
  Ref<ScrewItem> holdScrewItem;
  ScrewData screwData;
  EScrewPlaceType screwPlaceType = EScrewPlaceType::Panel;
  PieceColliders collider2Ds;
  CircleCollider2D* clickTrigger = nullptr;
  AdditionalPlays additionalPlayList;
  std::vector<Ref<Collider2D>> allCollidersCache;
};

class PanelItemData {
 public:
  void Init(PanelItem* view, PanelData data);
  void SetColliderActive(bool active) { collider2Ds.SetActive(active); }

  PanelItem* HoldPanelItem() const { return holdPanelItem.Get(); }
  const PanelData& GetPanelData() const { return panelData; }
  Ref<Node> BodyTrans() const { return bodyTrans; }
  Ref<Node> ShadowTrans() const { return shadowTrans; }

 private:
  Ref<PanelItem> holdPanelItem;
  PanelData panelData;
  PieceColliders collider2Ds;
  Ref<Node> bodyTrans;
  Ref<Node> shadowTrans;
};

class ScrewBoxItemData {
 public:
  void Init(ScrewBoxItem* view, int color, std::vector<ScrewHoleItemData*> holes);
  int HoleCount() const { return static_cast<int>(screwHoles.size()); }
  bool IsFull() const;
  ScrewHoleItemData* FindCanPlaceScrewHole(const ScrewItemData& screw) const;
  // Arrived, and every hole holds a screw that has landed.
  bool CanMove() const;

  ScrewBoxItem* HoldScrewBoxItem() const { return holdScrewBoxItem.Get(); }
  int ColorType() const { return colorType; }
  const std::vector<ScrewHoleItemData*>& ScrewHoles() const { return screwHoles; }

  bool MoveAniComplete = false;

 private:
  Ref<ScrewBoxItem> holdScrewBoxItem;
  int colorType = 0;
  std::vector<ScrewHoleItemData*> screwHoles;
};

// One attempt at a level: its pieces, its state, its boosters and its counters.
// What a won level's victory pays: its coins, and the level's screws, which the weekly hunt may book.
struct VictoryPaid {
  int coins = 0;
  bool huntBooked = false;
  int screws = 0;
};

class ScrewMatchDataBase {
 public:
  virtual ~ScrewMatchDataBase();

  virtual void Init(Node& gameScene, StorageScrewMatch* storage, const TableLevelConfig& levelConfig) {}
  virtual void Update() {}
  virtual void AddUseItemCount(int itemId) {}
  virtual void ChangeItemPlayType(EItemPlayType type, bool isAdd) {}
  virtual void SetGameState(EGameState state) {}
  virtual bool HasItemPlayType(EItemPlayType type) const;
  virtual bool UseItemCountLimit(int itemId) const;
  virtual int GetUseItemCount(int itemId) const;
  virtual ScrewHoleItemData* FindCanPlaceScrewHoleInScrewBox(const ScrewItemData& screw) const;
  virtual ScrewHoleItemData* FindCanPlaceScrewHoleInEmptyHole(const ScrewItemData& screw) const;
  virtual int FindEmptyHoleScrewCount() const;
  virtual bool HasMovingScrewBox() const;
  virtual bool HasMovingScrew() const;

  void SetItemEnable(int itemId, bool enable) { itemEnableDict[itemId] = enable; }
  bool ItemEnable(int itemId) const;
  std::vector<int> FindCanMoveScrewBoxIndexList() const;
  bool IsLastCanPlaceScrewBox() const;
  bool HasOnPanelScrew() const;
  // Won or lost already, or won for sure: every screw is in a box or on its way into one, and only the full boxes'
  // leaving is still to come.
  bool IsResultDecided() const;
  int FindFinishScrewCount() const;
  void AddReviveCount(EGameFailReason reason) { ++failReason2ReviveCount[reason]; }
  int GetReviveCount(EGameFailReason reason) const;
  std::string GetEmptyHoleScrewCountWhenfinishScrewBoxStr() const;
  void Dispose();

  // Records made by the build and owned here; the lists below point into them.
  ScrewHoleItemData& NewHole();
  ScrewBoxItemData& NewBox();
  PanelItemData& NewPanel();

  int LevelId() const { return levelId; }
  StorageScrewMatch* GetStorageScrewMatch() const { return storageScrewMatch; }
  int CurItemPlayType() const { return curItemPlayType; }
  EGameState CurGameState() const { return curGameState; }
  EGameMode CurGameMode() const { return curGameMode; }
  EGameDifficulty CurGameDifficulty() const { return curGameDifficulty; }
  float ScrewBoxSpace() const { return screwBoxSpace; }
  // Null once the level's scene, which holds the camera, is gone.
  Camera* GameCamera() const { return gameCamera.Get(); }
  Ref<Node> Root() const { return root; }
  Ref<Node> ScrewBoxRoot() const { return screwBoxRoot; }
  Ref<Node> EmptyHoleRoot() const { return emptyHoleRoot; }

  int levelId = 0;
  StorageScrewMatch* storageScrewMatch = nullptr;
  std::vector<PanelItemData*> panels;
  std::map<int, std::unique_ptr<ScrewItemData>> screws;
  std::vector<ScrewHoleItemData*> emptyHoles;
  std::vector<ScrewBoxItemData*> screwBoxes;
  std::vector<int> curCanPlaceScrewBoxIndexList;
  int curItemPlayType = 0;
  EGameState curGameState = EGameState::Perpare;
  EGameMode curGameMode = EGameMode::Normal;
  EGameDifficulty curGameDifficulty = EGameDifficulty::Normal;
  std::map<int, int> itemUseCountDict;
  std::map<int, bool> itemEnableDict;
  float screwBoxSpace = 0;
  // What the view was last fitted to.
  ScrewMatchConst::FitBasis fittedTo;
  float fittedBoardHalfWidth = 0;
  float fittedBoardFoot = 0;
  Ref<Camera> gameCamera;
  Ref<Node> root;
  Ref<Node> screwBoxRoot;
  Vec3 ScrewBoxRootInitPos{0};
  Ref<Node> emptyHoleRoot;
  Vec3 EmptyHoleRootInitPos{0};
  float remainTime = 0;
  bool initFinish = false;
  bool beginTimer = false;
  int CollectScrewNum = 0;
  float totalTime = 0;
  int buyItemCount = 0;
  int buyItem1Count = 0;
  int buyItem2Count = 0;
  int buyItem3Count = 0;
  int buyItemCostCoinCount = 0;
  int originPanelCount = 0;
  int reviveCount = 0;
  int reviveCostCoinCount = 0;
  std::map<EGameFailReason, int> failReason2ReviveCount;
  bool isFirstRevive = true;
  int finishScrewCountAtFirstRevive = 0;
  int finishScrewBoxCountAtFirstRevive = 0;
  int finishPanelCountAtFirstRevive = 0;
  int failCount = 0;
  std::vector<int> emptyHoleScrewCountWhenfinishScrewBox;
  // What the win's victory paid, once it has. A win whose victory shows behind the duel's windows is paid as it is
  // won, and its victory pays nothing.
  std::optional<VictoryPaid> victoryPaid;

 private:
  std::vector<std::unique_ptr<ScrewHoleItemData>> _holes;
  std::vector<std::unique_ptr<ScrewBoxItemData>> _boxes;
  std::vector<std::unique_ptr<PanelItemData>> _panels;
};

class ScrewMatchData : public ScrewMatchDataBase {
 public:
  // Asked for the level being played, and called with the time-out; set by the game manager.
  std::function<int()> currentLevel;
  std::function<void(EGameFailReason)> onFail;

  void Init(Node& gameScene, StorageScrewMatch* storage, const TableLevelConfig& levelConfig) override;
  // Fits the level's camera between the HUD's bars, wide enough for a board whose panels reach that far from the
  // middle, down to its foot on a wide screen, and sets the box row's slots to the view's width.
  void FitView(float boardHalfWidth, float boardFoot);
  // Whether the screen, or the interface's scale on it, has changed since the view was fitted.
  bool ScreenResized() const;
  // Fits the view to the screen again, and stands the boxes in their slots for the new width: the front one in the
  // column, those queued beyond the left edge and those gone beyond the right. For a row at rest.
  void RefitView();
  void Update() override;
  void AddUseItemCount(int itemId) override { ++itemUseCountDict[itemId]; }
  void ChangeItemPlayType(EItemPlayType type, bool isAdd) override;
  void SetGameState(EGameState state) override;

  const TableLevelConfig& LevelConfig() const { return levelConfig; }

 private:
  TableLevelConfig levelConfig;
  // The room the teaching notice takes under the title row, in interface units.
  float noticeUnits = 0;
};

namespace ScrewMatchDataFactory {
std::unique_ptr<ScrewMatchData> CreatScrewMatchData(ScrewMatchGameType type);
}

// The room that a level's teaching notice takes under the title row, in interface units: none but in a teaching level.
float NoticeUnits(const TableLevelConfig& config);
// Fits a level's camera between the HUD's bars, its band's top `extraTopUnits` lower for the notice, to a board that
// reaches `boardHalfWidth` from the middle and down to `boardFoot`.
void FitGameCamera(Camera& camera, float extraTopUnits, float boardHalfWidth, float boardFoot);

// Sends a screw-match event.
void SendScrewEvent(std::string_view name, int integer = 0, bool boolean = false);

}  // namespace velmora::ScrewScripts
