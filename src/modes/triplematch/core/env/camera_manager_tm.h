#pragma once

#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "ui/windows/ui_root.h"

namespace velmora {

// The camera that draws the interface over a 3D level: the level's effects, bar and guides meet the screen through it.
struct CameraManager_TM {
  static Ref<Camera> UICamera() { return UIRoot::HasInstance() ? UIRoot::Instance().mUICamera : nullptr; }
};

}  // namespace velmora
