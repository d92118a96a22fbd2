/*
 * Runs the tile, screw and care levels as states of SceneFsm, which calls Enter, then Update while
 * the state is current, then Exit. The tile state subscribes to the board's events on its way in,
 * steps the board with the level's data, and answers the results with windows. On the way out the
 * tile and care states ask SceneFsm which state was requested last: if it is the transition, they
 * leave their world standing, and the passage takes it down later.
 */
#include "app/scenes/level_states.h"

#include <optional>

#include "app/modes.h"
#include "app/ports.h"
#include "app/scenes/tile_windows.h"
#include "engine/input/input.h"
#include "engine/timing/time.h"
#include "engine/tweens/tween.h"
#include "framework/core/coroutine_manager.h"
#include "framework/events/game_event_names.h"
#include "framework/events/game_events.h"
#include "game/tile/board/m3_game_manager.h"
#include "game/tile/progress/level_data_helper.h"
#include "game/tile/progress/level_data_model.h"
#include "game/tile/props/dungeon_seats.h"
#include "ui/audio/audio_manager.h"
#include "ui/windows/ui_manager.h"

namespace velmora {

using namespace Game::M3GameEvent;

void SceneFsmGame::Enter(const Args&) {
  auto& events = Game::EventManager::Instance().M3GameDispatcher();
  events.AddEvent(M3_GAME_FAILED_CAN_REVIVE, Bind(this, &SceneFsmGame::OnEventGameRevive));
  events.AddEvent(M3_GAME_FAILED, Bind(this, &SceneFsmGame::OnEventGameFailed));
  events.AddEvent(M3_GAME_VICTORY, Bind(this, &SceneFsmGame::OnEventGameVictory));
  events.AddEvent(M3_GAME_PAUSE, Bind(this, &SceneFsmGame::OnEventGamePause));
  if (_playsTileMusic) AudioManager::Instance().PlayMusic(LevelDataModel::Instance().GetMusicId(), /*loop=*/true);
  // The state object is kept between visits, so a level left while paused would otherwise hand its
  // pause to the next one.
  _isPause = false;
}

// A pause event or an open popup stops the board and the level's data together, so that neither
// runs on without the other.
void SceneFsmGame::Update(float deltaTime) {
  if (_isPause || !M3GameManager::HasInstance() || UIManager::Instance().HavePopUpWindow()) return;
  M3GameManager::Instance().GameUpdate();
  LevelDataModel::Instance().Update(deltaTime);
}

// SceneFsm records a request's status when it accepts it, before Exit runs, so the status read
// below is where the player is going, not the level being left.
void SceneFsmGame::Exit() {
  auto& events = Game::EventManager::Instance().M3GameDispatcher();
  events.RemoveEvent(M3_GAME_FAILED_CAN_REVIVE, Bind(this, &SceneFsmGame::OnEventGameRevive));
  events.RemoveEvent(M3_GAME_FAILED, Bind(this, &SceneFsmGame::OnEventGameFailed));
  events.RemoveEvent(M3_GAME_VICTORY, Bind(this, &SceneFsmGame::OnEventGameVictory));
  events.RemoveEvent(M3_GAME_PAUSE, Bind(this, &SceneFsmGame::OnEventGamePause));
  Tweens::KillAll(/*complete=*/true);
  if (!M3GameManager::HasInstance()) return;
  // Through the passage the board stays on the screen with the rest of the level until the next world is prepared,
  // which clears it.
  if (SceneFsm::Instance().GetCurStatusTypeNewFunc() == StatusType::Transition) {
    M3GameManager::Instance().Halt();
  } else {
    M3GameManager::Instance().Clear();
  }
}

// A win whose duel's windows show first is counted now, and its victory opens after them.
void SceneFsmGame::OnEventGameVictory(const Game::EventData& event) {
  if (!event.Boolean) ShowVictory();
}

// The triple-match level runs this class too and reports Game as its type, but it is requested as
// TM, so the check on the requested status opens nothing for it.
void SceneFsmGame::ShowVictory() {
  if (SceneFsm::Instance().GetCurStatusTypeNewFunc() != StatusType::Game) return;
  const LevelDataModel& level = LevelDataModel::Instance();
  if (const std::optional<Dungeon> dungeon = DungeonOfLevelKind(level.levelEnum)) {
    return (**Describe(*dungeon).scene).ShowCongratulations();
  }
  UIManager::Instance().OpenWindow(TileWindows::kVictory);
}

void SceneFsmGame::OnEventGameRevive(const Game::EventData& event) {
  constexpr float kOfferDelay = 0.5f;
  // The flag is copied into the call, since the event is held only by reference and the call runs
  // half a second later.
  Tweens::DelayedCall(kOfferDelay, [isTime = event.Boolean] {
    // Leaving the level completes this call early, when there is nothing left to revive.
    if (SceneFsm::Instance().GetCurStatusTypeNewFunc() != StatusType::Game) return;
    UIManager::Instance().OpenWindow(TileWindows::kRevive, /*isPop=*/true, {isTime});
  });
}

void SceneFsmGame::OnEventGameFailed(const Game::EventData& event) {
  LevelDataHelper::ShowGameFailedUI(QuitEnum::FailedQuit, FailUIEnum::Normal, event.Boolean);
}

void SceneFsmGame::OnEventGamePause(const Game::EventData& event) { _isPause = event.Boolean; }

// The screw board is not taken down here: PrepareScrewLobby and SceneFsmBackLogin call the mode's
// Leave.
void SceneFsmSMGame::Exit() { Tweens::KillAll(/*complete=*/true); }

void SceneFsmAsmr::Enter(const Args& objs) {
  ModeOf(GameMode::Asmr).Enter(objs.Empty() ? Arg() : objs[0]);
  // The old music must stop before the mode starts its own, or the stop would silence both.
  AudioManager::Instance().StopAllMusic();
  ModeOf(GameMode::Asmr).PlayMusic("sfx_ASMR_bg");
  Input::SetMultiTouchEnabled(true);
}

void SceneFsmAsmr::Update(float) { ModeOf(GameMode::Asmr).Update(); }

void SceneFsmAsmr::Exit() {
  constexpr float kLongestLoadingScreen = 10;
  // Through the passage the level stays on the screen until what comes next is prepared, which takes it down.
  if (SceneFsm::Instance().GetCurStatusTypeNewFunc() != StatusType::Transition) ModeOf(GameMode::Asmr).Leave();
  AudioManager::Instance().StopAllMusic();
  Input::SetMultiTouchEnabled(false);
  CoroutineManager::Run(DelayHideLoading(kLongestLoadingScreen));
  Tweens::KillAll(/*complete=*/true);
}

// Waits at least one frame, then until the mode has left or the time is up: begun at 100 s with 10
// s allowed, it gives up at about 110 s and closes the loading screen anyway.
Routine SceneFsmAsmr::DelayHideLoading(float checkTime) {
  const float deadline = Time::Now() + checkTime;
  do {
    co_await NextFrame();
  } while (Time::Now() < deadline && !ModeOf(GameMode::Asmr).HasLeft());
  ModeOf(GameMode::Asmr).CloseLoading();
}

}  // namespace velmora
