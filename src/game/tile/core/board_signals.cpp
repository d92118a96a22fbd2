/*
 * Sounds go to the audio manager by their number in the enum, and events go through the dispatcher
 * that BoardEvents returns.
 */
#include "game/tile/core/board_signals.h"

#include "ui/audio/audio_manager.h"

namespace velmora {

void PlayBoardSound(BoardSound sound) { AudioManager::Instance().PlaySound(static_cast<int>(sound)); }

void SendBoardEvent(std::string_view name, const Game::EventData& data) { BoardEvents().DispatchEvent(name, data); }

Game::EventDispatcher& BoardEvents() { return Game::EventManager::Instance().M3GameDispatcher(); }

}  // namespace velmora
