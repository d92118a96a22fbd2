#pragma once

namespace velmora {

void RegisterRooms();

}  // namespace velmora
