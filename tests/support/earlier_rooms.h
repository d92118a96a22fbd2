#pragma once

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/gpu_device.h"
#include "engine/render/rendering.h"

namespace velmora {

// The rooms that the renderer keeps for a scene, its ground's, its backdrops' and its windows' layer, stay a while
// after it for the next, and a box of the ground let go is raised again only a while after: frames of nothing that
// stands, seen by `camera` before the case stages its scene, let those of an earlier case's scene go, as they go after
// a scene left, so that a case that weighs what the device holds, or needs a room made or a box raised for it, sees
// only its own. Frames are drawn only where they change from then on.
inline void LetTheRoomsOfEarlierScenesGo(Camera& camera) {
  constexpr int kFramesTheyOutlast = 121;
  const Color background = camera.BackgroundColor();
  Rendering::SetDrawsOnlyChanges(true);
  for (int frame = 0; frame < kFramesTheyOutlast; ++frame) {
    camera.SetBackgroundColor(frame % 2 ? Color(0.1f, 0.1f, 0.1f, 1) : Color::Black());
    Rendering::Screenshot();
  }
  camera.SetBackgroundColor(background);
  GpuDevice::LetLayerRoomOfTheSceneLeftGo();
}

}  // namespace velmora
