#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/tweens/tween.h"
#include "framework/events/game_events.h"
#include "game/tile/board/board_model.h"
#include "game/tile/board/m3_game_collection_banner.h"
#include "game/tile/props/lucky_stack.h"
#include "game/tile/props/m3_game_back_collection.h"

namespace velmora {

class Camera;
class SpriteRenderer;

using GameStartEnum = EventReplayData::Start;

// The board of the tile game. It lives from entering a level until going home, builds each level of that visit, turns
// taps into takes and carries out the props.
class M3GameManager : public Component {
 public:
  static void DescribeFields(FieldBuilder<M3GameManager> fields);

  // Throws MissingObject while there is no board.
  static M3GameManager& Instance();
  static bool HasInstance();
  static void CreateGameScreen(Node* parent);
  static inline Ref<Node> gameScreen;
  // The device's back key opens the pause window.
  static void BackButtonQuickApp();

  // Reads the player's tap. The scene calls it every frame while the level runs.
  void GameUpdate();
  // A layout that is missing or malformed is refused with a line in the log, and costs no life.
  void CreateLevel(GameStartEnum startEnum);
  void CleanLevel();
  void Clear();
  // The level is over but its board stays in sight, still, until Clear: nothing on it moves on.
  void Halt();

  // Tiles

  BoardModel& Model() { return _model; }
  const M3LayerList& LayersData() const { return _model.layerList; }
  M3ItemList& LeftItemList() { return _model.leftItemList; }
  M3ItemList& TopItemList() { return _model.topItemList; }
  // Those in play that lie on the board.
  M3ItemList LeftSelectableItemList() const;
  // The uncovered ones that can be taken now.
  M3ItemList SelectableItemList() const;
  // Empty gift boxes are not counted.
  int TilesLeftToMatch() const;
  // The triples on their way in the tray meet the level's coin, key or collect targets: the level is won once they
  // have cleared, though tiles are left on the board.
  bool TargetsMetOnceTrayClears() const;
  M3ItemPtr GetRandomTopWhiteCard() const;
  M3ItemPtr GetItemBySpacePos(int column, int row, int layer) const;
  // Whether a tile stands where the gift box would put its next child.
  bool IsExistDown(const M3Item& box) const;
  // Whether a tap on a tile would be heard now.
  bool AcceptsTaps() const;

  // Both are null until the end of the board's first frame.
  M3GameCollectionBanner* CollectionBanner() const { return _tray.get(); }
  M3GameBackCollection* BackCollection() const { return _holdingArea.get(); }
  bool WillOverflowCollectionBanner() const;
  void RefreshCollectionBanner();
  void ShowCollection(float duration);
  void HideCollection(float duration);

  // After a take: the curtains flip, and the gift boxes give.
  void DealAllItemsSpBlockState();
  void RefreshAllGiftBox();

  // The shuffle's animation calls these two.
  void Shuffle();
  void OnShuffleFinished();
  void ResetExtSeat();

  float GetLayoutRootScale() const { return _rootScale; }
  // Keeps the tiles in the tray at their size however the board is scaled.
  float GetCollectionM3ItemScale() const { return 1 / _rootScale; }

  // The automatic solve

  // A generator hands over the order in which it took the tiles.
  void GenSimpleOver(M3ItemList order);
  bool InitDone() const { return _initDone; }
  bool AutoPassing() const { return _autoPassing; }
  bool HandPassing() const { return _handPassing; }
  void OnEventPlayerPassing();
  M3ItemList FinalPushCardsList;
  // The debug tools allow it only for a board dealt by the simple generator.
  static inline bool isSimpleGen = false;
  float PassSpeed = 1;
  int GenSimpleReachedEightTime = 0;
  int GenSimpleReachedNineTime = 0;

  // The first-time steps that analytics follows

  static void SendBeganLevelBi();
  static void SendMatchBi(int matchCount);
  static void SendClickBi(int clickNum);
  static void SendGameVictoryBI();
  static void SendBackHomeBi();
  static void SendContinueBi();

  // The dungeons' locked seats

  void CheckDungeonLockItem(Dungeon dungeon);
  Ref<Node> GetCurDungeonUnlockObj(Dungeon dungeon) const;
  Vec3 GetDungeonCurLockObjScreenPos(Dungeon dungeon) const;
  Vec3 GetDungeonLockItemGuidePos() const;
  void ShowDungeonLockItem(Dungeon dungeon, float duration);
  void HideDungeonLockItem(Dungeon dungeon, float duration);
  void KillDungeonAni(Dungeon dungeon);
  // A seat is being unlocked, and taps wait for it.
  bool& IsDungeonUnlock(Dungeon dungeon) { return _dungeonUnlocking[static_cast<size_t>(dungeon)]; }
  bool AnyDungeonUnlock() const { return std::ranges::find(_dungeonUnlocking, true) != _dungeonUnlocking.end(); }

  // The level's targets, and what has been gathered of them

  int GetGoldenTileCountNewFunc() const;
  int ActivityCollectCount() const { return ActivityCollectTotalCount - CurCollectCount; }
  void AddCollectKey(int count) { CurCollectCount += count; }
  int GoldenCount = 0;
  int CoinCount = 0;
  int KeyCount = 0;
  int CurCoinCount = 0;
  int CurKeyCount = 0;
  int ActivityCollectTotalCount = 0;
  int CurCollectCount = 0;
  SpritePtr TargetCollectIcon;
  SpritePtr TargetUICollectIcon;

  // The course of this attempt

  void SetFirstUseReviveDisTileCount() { curUsedTileCount = curLevelDisTileCount; }
  // Tiles dealt, matched so far, and matched before the first revive.
  int curLevelInfoTileCount = 0;
  int curLevelDisTileCount = 0;
  int curUsedTileCount = 0;
  int curRoundReviveTimes = 0;
  // The tray is full; only closed curtains are left to tap.
  bool GameOverByNoPos = false;
  bool FailByCurtainBlock = false;
  // The glued pair, if the last take was one.
  M3ItemPtr TwinsLeft;
  M3ItemPtr TwinsRight;
  // 1 while the extra seat is bought.
  int ExtSeat = 0;
  // The running shuffle was earned by a video; was granted by a revive.
  bool isRvShuffle = false;
  bool shuffling = false;

  Ref<Camera> sceneCameras;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  using Data = Game::EventData;

  void Update() override;
  void Listen();
  Routine SetUp();
  void OnPlayNextLevel();
  void OnReplayLevel(const Data& data);
  void OnPlayTargetLevel();
  void OnPlaySecondLayout();
  void OnRevive();
  // Null when the level is refused.
  std::shared_ptr<const M3LevelLayout> BuildModel();
  void InitModel(const M3LevelLayout& layout);
  void InitView(bool isLevelSecond);
  void RecycleViews();
  void ClearAllGameList();

  // m3_game_manager_stage.cpp
  void FitCamera();
  void InitBackground(bool changed);
  // The backdrop's picture, and what moves over it.
  void ShowBackdrop(bool changed);
  void AddBackdropEffect(bool changed);
  void FitBackground();
  void DisposeRootScale(const M3LevelLayout& layout);
  // The board's scale and place for a layout whose tiles' centres lie in that box, at the screen's shape now.
  void FitRoot(const Rect& tiles);
  void FitUnder(float ceiling, const Rect& tiles);
  void FillBand(const Rect& band, const Rect& tiles);
  void PlaceTray(Vec3 anchor);
  // After the window has changed its shape.
  Routine FollowTrayAnchor();
  Routine RefitBoard();
  // No tile flies, and no shuffle or path runs.
  bool IsAtRest() const;
  std::vector<Vec3> TraySeats() const;
  std::vector<Vec3> HoldingAreaSeats() const;
  void OnCollectionEffectShow(const Data& data);
  void RefreshTheme();

  // m3_game_manager_intro.cpp
  Routine DropTilesIn(bool retry);
  Routine SlideBoardIn(bool retry);
  Routine Teach();
  void FindItemsTryToRegisterTarget();
  void TryToFinishTeachSpBlock();
  void OnClickGuide();

  // m3_game_manager_input.cpp
  M3ItemPtr CheckTouchItem() const;
  void SelectItem(const M3ItemPtr& tile);
  Routine WaitForGlueEnd(M3ItemPtr tile, M3ItemPtr partner);
  void OnAutoPassLevel();
  Routine AutoPass();

  // m3_game_manager_rules.cpp
  void GenGoldenTile(GameStartEnum startEnum);
  void GenActivityCollectTile(GameStartEnum startEnum);
  void GenCollect();
  void OnM3ItemDropStarted(const Data& data);
  void OnM3ItemCrash(const Data& data);
  bool AreTargetsMet() const;
  bool TargetsMetWith(int coins, int keys, int collected) const;
  Routine RerFlashIfOnlyCurtainCanClick();
  void OnEventCurtainDestroyAll();
  void ShowBlocks(bool show);
  void InitStack();
  void OnM3ItemUpdate(const Data& data);

  // m3_game_manager_props.cpp
  void OnEventBackStep();
  void OnM3ItemBackFinished(const Data& data);
  void OnEventSuperBackStep(const Data& data);
  void OnM3ItemSuperBackFinished();
  void OnEventRefreshCurrLevel(const Data& data);
  void OnAddASeat();
  Routine WidenTray();
  void SetTrayWidth();

  BoardModel _model;
  std::unique_ptr<M3GameCollectionBanner> _tray;
  // By dungeon: a seat is being unlocked.
  std::array<bool, kDungeons.size()> _dungeonUnlocking{};
  std::unique_ptr<M3GameBackCollection> _holdingArea;
  LuckyStack _luckyStack;
  std::vector<SlotConfig> _luckyRows;
  RoutineHandle _stuckCheck;
  bool _initDone = false;
  bool _autoPassing = false;
  bool _handPassing = false;
  // The running super back was earned by a video, and a shuffle follows it.
  bool _isRv = false;

  // The root slides, its child is scaled, and the offset node below that holds the layers.
  Ref<Node> _layerRoot;
  Ref<Node> _layerRootChild;
  Ref<Node> _layerRootOffset;
  // Holds the tray's tiles during a shuffle.
  Ref<Node> _tempLayerRootChild;
  Vec3 _restingPlace{0};
  float _rootScale = 1;
  // Around the centres of the tiles of the layout in play, which the board is fitted to.
  std::optional<Rect> _tilesBox;
  RoutineHandle _refit;

  Ref<SpriteRenderer> _background;
  Ref<Node> _trayNode;
  Ref<Node> _trayCenter;
  Ref<SpriteRenderer> _traySprite;
  Ref<Node> _addSeatIcon;
  Ref<Node> _collectionEffect;
  Tween _trayFade;
  // Switched off while the board's own camera shows the world.
  Ref<Camera> _homeCamera;
  float _aspect = 0;
};

}  // namespace velmora
