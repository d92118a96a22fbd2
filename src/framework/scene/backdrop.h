#pragma once

#include "engine/render/sprite.h"

namespace velmora {

class Camera;
class SpriteRenderer;

// Shows a picture on a renderer that stands in front of an orthographic camera, scaled to cover the camera's whole
// view, with a plain opaque cover under it: the renderer then leaves out the cameras drawn before, which it hides.
void ShowBackdrop(SpriteRenderer& backdrop, const Camera& camera, SpritePtr picture);

}  // namespace velmora
