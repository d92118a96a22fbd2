#pragma once

#include <optional>

#include "engine/core/callback.h"
#include "engine/core/ref.h"
#include "engine/render/bitmap.h"
#include "engine/routines/routine.h"

namespace velmora {

class Room;

// A small, blurred picture of the room in the shape of the screen, as a backdrop for windows. It takes a camera of its
// own, so the player sees nothing of it, and the room may be hidden. The room must have its graphics. The drawing waits
// for the busy frames that follow a change of scene and is then spread over several, a band of the room in each,
// because on a software renderer it would take most of one. `done` gets nothing when the room goes meanwhile.
Routine PhotographBlurred(Ref<Room> room, Action<std::optional<Bitmap>> done);

}  // namespace velmora
