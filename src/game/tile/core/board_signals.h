#pragma once

#include <string_view>

#include "framework/events/game_events.h"

namespace velmora {

// Rows of the sound table.
enum class BoardSound {
  Take = 1,
  Match = 2,
  Shuffle = 4,
  Back = 5,
  SuperBack = 6,
  CurtainBlocked = 21,
  CurtainFlip = 22,
  Unwrap = 23,
  GlueBreak = 24,
  GiftBox = 25,
};

void PlayBoardSound(BoardSound sound);

// Both on the tile-match dispatcher.
void SendBoardEvent(std::string_view name, const Game::EventData& data = {});
Game::EventDispatcher& BoardEvents();

}  // namespace velmora
