#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ports.h"
#include "engine/core/callback.h"
#include "engine/core/ordered_map.h"
#include "engine/core/ref.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "framework/events/game_events.h"
#include "modes/screw/core/level/jointed_pieces.h"
#include "modes/screw/core/level/level_data.h"
#include "modes/screw/core/level/screw_match_data.h"
#include "modes/screw/core/level/screw_match_game_manager_base.h"
#include "modes/screw/core/level/screw_views.h"

namespace velmora {
class ActivityEntityBase;
class Collider2D;
}  // namespace velmora

namespace velmora::ScrewScripts {

class ScrewItem;
class PanelItem;
class ScrewBoxItem;
class HoleItemBase;

// The one controller of a running screw level: enters and builds it, runs each turn and its box flow, and ends it.
class ScrewMatchGameManager : public ScrewMatchGameManagerBase {
 public:
  FIELDS(ScrewMatchGameManager);

  static ScrewMatchGameManager* Instance();

  // Enters the current level, a replay when isReplay.
  void EnterGame(bool isReplay) override;
  // Keeps ahead the backdrop of the level to be entered next as its camera will show it, so that its first frame
  // takes it from there rather than drawing it: the level's camera made and fitted as the level will fit it, out of
  // the frames (`Rendering::KeepBackdropAhead`). False where it only made the picture's room, to be called again in
  // a later frame.
  bool KeepNextBackdropAhead();
  void ExitGame(EGameBackToHomeType backToHomeType, bool isBI) override;
  void RePlay() override;
  // Back to the screw home through the scene flow, when the level's file is missing or broken.
  void HandleUnableEnterToGame(const std::string& path);
  void Dispose();
  void OnDestroyGameScreen() override;
  // The box row slides in; the game window asks for it when it opens.
  void PlayScrewBoxEnterAni() override;

  // Whether a duel battle runs, asked as a level is won; the duel answers it.
  static inline Callback<bool()> isDuelBattle;
  // The normal end of a won level: the victory window between the two victory events.
  void DisposeGameWin() override;

  int GetCurLevel() const override;
  int GetRealCurLevelId() const;
  // The activities that follow the level being played, taken as it starts; each hears of its end.
  void InitActivity() override;
  void LevelComplete() override;
  void LevelFail() override;
  int OnGetDynamicLevelId() const;
  std::string GetLevelJsonFilePath() const override;
  bool IsPushLevel() const override;
  void OnSaveLocalPlayTimes();
  void ClearLocalPlayTimes();
  int LocalPlayTimes() const;
  void OnGameOverSetNum();

  // The build, from a level record, under the game screen.
  bool InitGame(const LevelDataNew& level);
  void GenEmptyHole(bool initShow, const std::function<void(Node&)>& onSetPos);
  void GenScrewBox(const ScrewBoxData& box);
  void GenPanelAndScrew(const LevelDataNew& level, Node& root);
  bool CheckRandomColor() const;
  int GetScrewRandomColor(int color);
  int GetPanelRandomColor(int color);
  void OnUpdateShadowLayer(int layer);
  // Widens each layer's shadow to the camera's view, whatever the screen's shape.
  void SpanLayerShadows();
  // The scene piece of one obstacle of the screw, or none.
  // Besides the piece: the chain lock's rings, and the two joints that hold a rope's or a chain's ends.
  struct AdditionalPlayExtra {
    std::vector<Ref<Node>> pieces;
    Ref<HingeJoint2D> startJoint;
    Ref<HingeJoint2D> endJoint;
  };
  Ref<Node> GenAdditionalPlayItem(EAdditionalPlayType type, ScrewItem& screw, AdditionalPlayExtra& extra);
  bool IsSwapRopeMainScrew(int screwId) const override { return screwId2SwapRopeData.contains(screwId); }

  // For the obstacles.
  void PlayScrewSound(int soundId);
  // The level fails that long after a bomb bursts, unless it has been won, failed or left by then.
  void BombBurst(float seconds);
  // A key flies from there, the screw that carried it being on that board layer, to the lock on that screw, in front
  // of the whole board, and opens the lock as it lands.
  void FlyKey(Vec3 from, int keyLayer, int lockedScrewId, std::function<void()> onLand);
  // A swap pair has traded its obstacles: the keys, on a screw or in flight, the chain links and the ropes that led
  // to one of them lead to the other.
  void FollowTrade(int id, int partner);

  // The hand on level 1 that points at the first screw left on the board; a tap sends it away for five seconds.
  void ShowGuideHand(bool isShow) override;
  void OnCheckShowHand(const Game::EventData& data);
  Ref<Node> GuideHand() const { return handGo; }
  // Where the first screw left on the board shows, on a 768 x 1366 screen with its origin in the middle; the origin
  // itself without one.
  Vec2 OnGetScrewPos() const;
  // After that many seconds of game time, the board's panels stop moving in the flat world, or move again.
  Routine OnOpenPanelSimulated(bool isOpen, float seconds);

  // The turn.
  void OnScrewTap(ScrewItem& screw, bool force);
  void HandleAllAdditionalPlay() override;
  void ChangeAdditionalPlay(ScrewItemData& tapped) override;
  void ScrewMoveToScrewHole(const std::vector<ScrewItem*>& screws, const std::vector<HoleItemBase*>& holes,
                            std::function<void()> onComplete) override;
  void ScrewBoxMoveToTargetPos(const std::vector<ScrewBoxItem*>& boxes, const std::vector<Vec3>& targets,
                               std::function<void()> onComplete) override;
  void HandleScrewBox();
  bool CheckWin() const;
  bool CheckAndHandleFail(const std::vector<EGameFailReason>& reasons) override;
  void GameFail(EGameFailReason reason) override;
  void RemovePanelObj(PanelItemData* panel) override;

  // Revives and boosters. A paid revive removes the cause of its reason; the free one every cause it finds.
  void Revive(EGameFailReason reason) override;
  void FreeRevive(EGameFailReason reason) override;
  // Buffer holes; the hole booster's are drilled in.
  void AddEmptyHole(int count, bool isUseItem) override;
  // The second box booster: the next box stands beside the front one, and both take screws.
  void AddCanPlaceScrewBox() override;
  // The hammer booster's press, at a screen point: breaks the panel there, or taps the screw there.
  void HammerPress(Vec2 screenPoint);
  bool IsItemUnlock(int resourceId) const override;
  int GetEmptyHoleNum() const override;
  // The levels that teach an obstacle, after and up to the given one; -1 for none.
  int GetNextNewAdditionalPlayLevelId(int curLevel) const override;
  int GetLastNewAdditionalPlayLevelId(int curLevel) const override;

  // For the tester's panel: a title, and what it does with the text typed.
  struct DebugCfg {
    std::string TitleStr;
    std::function<void(const std::string&, const std::string&)> ClickCallBack;
  };
  std::vector<DebugCfg> GetDebugCfg();

  ScrewMatchData* InGameData() const { return inGameData.get(); }
  ScrewMatchDataBase* GetInGameData() const override { return inGameData.get(); }
  // How often each level has been entered.
  void AddLevelEnterTime(int levelID) override;
  int GetLevelEnterTime(int levelID) const override;
  Ref<Node> GameScreen() const { return gameScreen; }
  bool AddCanPlaceScrewBoxAniComplete() const { return addCanPlaceScrewBoxAniComplete; }

  // Where the level's pieces come from, and the profile's current level; the tests may set them.
  static inline std::function<std::optional<LevelDataNew>(int fileId)> levelSource;
  static inline std::function<Ref<Node>()> gameRoot;

 private:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void InitData();
  void InitEvent();
  void OnGameWin(const Game::EventData&);
  void PayVictoryAhead();
  void OnGameFail(const Game::EventData&);
  bool IsTopScrew(ScrewItemData& screw);
  bool IsFreeScrew(const ScrewItemData& screw) const;
  bool EmptyHoleIsFull() const;
  // The screws left on the board, as the rules of the level's end see them.
  std::vector<ScrewRules::OnBoard> ScrewsOnBoard();
  bool AllFreeze();
  bool AllLockSwitch();
  Ref<Node> NewFromLayout(std::string_view path, Node* parent);
  Routine Burst(int attempt, float seconds);
  void OnScrewArrived(ScrewItemData& screw, ScrewItemData* partner);
  Routine LeaveEndedLevel(int attempt, EGameBackToHomeType backToHomeType);
  void TakeFirstReviveStatistics();
  // Completes and removes that obstacle on every uncovered screw of the board.
  void StripAdditionalPlay(EAdditionalPlayType type);
  bool AnyTopScrew(const std::function<bool(ScrewItemData&)>& test);
  void BreakPanel(PanelItem& panel, Vec3 clickPoint);
  // The board's pieces under a screen point, and the point in the world.
  std::vector<Ref<Collider2D>> PiecesPressed(Vec2 screenPoint, Vec3& world) const;
  void FeelForCoveredScrew(Vec2 screenPoint);
  // The screw that a press at a screen point meets within a touch target's reach, when it meets none itself: the
  // nearest on the board, so that a finger a little wide of a small head still takes it.
  std::optional<int> ScrewWithinReach(Vec2 screenPoint) const;
  void ShowBreak(Node& panelNode, const PanelItemData& panel, Vec3 clickPoint);

  std::unique_ptr<ScrewMatchData> inGameData;
  bool isGameOverSetNum = false;
  std::map<int, std::vector<Ref<Node>>> dicPanelGos;
  std::map<int, Ref<Node>> dicShadowLayer;
  std::map<int, JointedPiece> screwId2ropeData;
  std::map<int, Ref<Node>> screwId2SwapRopeData;
  std::map<int, int> Dic_RandomColor;
  std::map<int, int> Dic_PanelRandomColor;
  std::vector<int> screwColorList;
  std::vector<int> panelColorList;
  int _playTimesAtEntry = 0;
  // The server's copies that had replaced the profile when the level began.
  int _copiesTakenAtEntry = 0;
  bool _pressTakenByHammer = false;
  // The screw that the finger went down within reach of, which it takes if it lifts within reach of it too.
  std::optional<int> _pressReached;
  // Counts the attempts, so that what an attempt started ends with it.
  int _attempt = 0;
  Mover _boxRowMover;
  Game::EventAction _onWin;
  Game::EventAction _onFail;
  Game::EventAction _onCheckShowHand;
  float handShowTime = 0;
  float handShowTimeMax = 5;
  bool isCheckHandShow = false;
  Ref<Node> handGo;
  // The screws' ids in the order the build made them.
  std::vector<int> screwIdsInOrder;
  // The screw whose lock each key in flight is bound for.
  std::vector<std::shared_ptr<int>> _flyingKeys;
};

}  // namespace velmora::ScrewScripts
