#pragma once

#include "app/scenes/scene_fsm.h"

namespace velmora {

namespace Game {
struct EventData;
}

// Steps the tile board and opens the windows of its result. A second one serves the triple-match level, which plays
// its own music.
class SceneFsmGame : public IFsmState {
 public:
  explicit SceneFsmGame(bool playsTileMusic = true) : _playsTileMusic(playsTileMusic) {}
  StatusType Type() const override { return StatusType::Game; }
  void Enter(const Args& objs) override;
  void Update(float deltaTime) override;
  void Exit() override;
  // The level's victory: a dungeon's congratulations, or the victory window. The duel opens it after its own windows.
  static void ShowVictory();

 private:
  void OnEventGameVictory(const Game::EventData& event);
  void OnEventGameRevive(const Game::EventData& event);
  void OnEventGameFailed(const Game::EventData& event);
  void OnEventGamePause(const Game::EventData& event);

  bool _playsTileMusic;
  bool _isPause = false;
};

// The screw mode runs itself.
class SceneFsmSMGame : public IFsmState {
 public:
  StatusType Type() const override { return StatusType::SMGame; }
  void Enter(const Args&) override {}
  void Exit() override;
};

// Takes the level's config row.
class SceneFsmAsmr : public IFsmState {
 public:
  StatusType Type() const override { return StatusType::Asmr; }
  void Enter(const Args& objs) override;
  void Update(float deltaTime) override;
  void Exit() override;

 private:
  static Routine DelayHideLoading(float checkTime);
};

// The passage into or out of a level: it puts the old world away, prepares the new one, and asks for the state that is
// its first parameter.
class SceneFsmTransition : public IFsmState {
 public:
  StatusType Type() const override { return StatusType::Transition; }
  void Enter(const Args& objs) override;
  void Exit() override;

  // Asks for the remote config again, at most twice an hour.
  static void InitConfigHub();
};

}  // namespace velmora
