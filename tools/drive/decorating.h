#pragma once

#include "drive/driver.h"

namespace velmora {

// The first two rooms of the chapter, which scripted play passes through.
inline constexpr int kLivingRoom = 79008;
inline constexpr int kKitchen = 70004;

// From the lobby, until the bubbles have popped in.
void OpenRoomView(Driver& game);
// Taps a piece's bubble, and waits for the style panel.
void TapBubble(Driver& game, int nodeId);
// Confirms the style panel, and waits until the player may touch again.
void ConfirmStyle(Driver& game);
// Gives the player the pieces of a room in their first style, all but the last `leftOver` that cost keys, and shows it
// at its next entry. The room counts as open and, when nothing is left over, as celebrated.
void Furnish(int roomId, int leftOver = 0);
// Builds the room anew behind the lobby.
void Revisit(Driver& game, int roomId);

}  // namespace velmora
