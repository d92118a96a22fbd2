#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/events/game_events.h"
#include "game/tile/screens/hud/dungeon_hud.h"
#include "ui/windows/ui_window.h"

namespace velmora {

class Animator;
class Layout;
class Slider;
class Text;
class UIGameTargetController;

// Frames a tile level: its name, targets and clock above the board, the tray's place and the props below. It stays open
// through replays, second layouts and next levels.
class UIGameMainController : public UIWindow {
 public:
  static constexpr auto kPath = "UIGame/UIGameMain";

  // The left and right x and the top and bottom y of the room that the board has, in the board's world.
  std::array<float, 4> GetAreaPos() const;
  // The y of the foot of the dungeon's target panel, in the board's world. On a tablet the panel fills its place.
  float DungeonPanelFoot() const;
  // The room between the bars, in the board's world: across between the side margins, and from the foot of the top
  // bar, or of a dungeon's target panel where it hangs lower, down to the tray's middle.
  Rect BoardBand() const;
  Ref<UIGameTargetController> GetColectTargetController() const { return _targetController; }
  Ref<UIGameTargetController> GetColectKeyTargetController() const { return _targetKeyController; }
  Ref<UIGameTargetController> GetColectCoinTargetController() const { return _targetCoinController; }

  // Where the board puts its tray.
  Ref<Node> collectBannerTr;
  // The parent of all that flies over the level.
  Ref<Node> effectParent;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const Args& args) override;
  void OnCloseWindow(bool destroy) override;

 private:
  using Data = Game::EventData;

  void Update() override;
  void MakeRoomForCoinBar();
  void TickClock();
  void SetUpPropButtons();
  void LowerBottomGroup();
  void SetListening(bool listening);

  void OnEventLevelStart(const Data& data);
  void OnEventLevelBottomShow();
  void OnEventLevelBottomHide();
  void OnEventGAMELASTM3ITEM(const Data& data) { _canPause = data.Boolean; }
  void OnEventM3ITEMCRASHFLOWERDUNGEON(const Data& data);
  void OnBtnPause();
  float PlayBars(std::string_view state);
  // How long the bars take to come in or leave.
  float BarsSeconds() const;
  // Null on a level that is no dungeon's.
  DungeonHud* DungeonInPlay();

  void InitTime();
  void OnEventAddTime();
  void StartClock(int64_t milliseconds);
  void ShowTime();

  // game_main_counters.cpp
  void InitFlyEffect();
  void InitCounters();
  void ShowGold(int collected);
  void OnEventCollectGold(const Data& data);
  void OnEventActivityCollect(const Data& data);
  void OnEventNoramlCollect(const Data& data);
  void OnEventActivityTileCollect(const Data& data);
  Ref<Node> SpawnOverTile(const Layout& layout, const Data& data);
  void FlyTrail(const Data& data, int resourceId, Node& target, Action<> finish);

  Ref<Node> _topGroup;
  Ref<Node> _propRow;
  Ref<Slider> _topSlider;
  bool _canPause = true;
  bool _coinBarIsUp = false;
  // How far the bottom group stands below its place, and the screen's size that it was set for.
  float _bottomDrop = 0;
  Vec2 _bottomDroppedFor{0};

  Ref<Node> _clock;
  Ref<Text> _timeText;
  int64_t _remainingTime = 0;
  float _secondsToTick = 1;

  Ref<Node> _goldGroup;
  Ref<UIGameTargetController> _targetController;
  Ref<UIGameTargetController> _targetKeyController;
  Ref<UIGameTargetController> _targetCoinController;
  std::shared_ptr<Layout> _goldFlyItem;
  std::shared_ptr<Layout> _collectFlyItem;

  Ref<Node> _dungeonPoint;
  DungeonHuds _dungeonTargets = MakeDungeonHuds();
  RoutineHandle _dungeonGuide;
};

}  // namespace velmora
