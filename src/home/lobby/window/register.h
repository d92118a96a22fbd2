#pragma once

namespace velmora {

// The lobby, its decoration view, the room chooser, their popups and the player's profile.
void RegisterLobby();

}  // namespace velmora
