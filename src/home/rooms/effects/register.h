#pragma once

namespace velmora {

// The rooms' videos, screen effects and blurred photographs, which stand on the rooms.
void RegisterRoomEffects();

}  // namespace velmora
