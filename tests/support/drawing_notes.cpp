/*
 * Gathers a scene's draws into a list that is then thrown away, for the notes this leaves.
 */
#include "support/drawing_notes.h"

#include "engine/core/frame_notes.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/rendering.h"

namespace velmora {

std::vector<std::string> DrawingNotes() {
  // Empties out earlier notes, which would otherwise be returned with these.
  FrameNotes::Take();
  DrawList list;
  for (Camera* camera : Camera::All()) Rendering::Collect(camera, list);
  // No camera stands for the overlay.
  Rendering::Collect(nullptr, list);
  return FrameNotes::Take();
}

}  // namespace velmora
