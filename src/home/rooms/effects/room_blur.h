#pragma once

#include "engine/render/bitmap.h"

namespace velmora {

class Room;

// A small, blurred picture of the room in the shape of the screen, as a backdrop for windows. It takes a camera of its
// own, so the player sees nothing of it, and the room may be hidden. The room must have its graphics.
Bitmap PhotographBlurred(const Room& room);

}  // namespace velmora
